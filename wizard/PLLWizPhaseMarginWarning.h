// The setup page's warning for KSX5371 and KSX5372 designs re-configured away from a 45-degree phase margin.
#pragma once

#include <memory>

class InformationBox;
class PLLContext;
class QWidget;

// The "Warning" box with its rich-text page and the link to the chip's online data sheet.
std::unique_ptr<InformationBox> MakePhaseMarginWarning(const PLLContext& design, QWidget* parent = nullptr);
// What OK does: the phase margin goes back to 45 degrees.
void AcceptPhaseMarginWarning(PLLContext& design);
