// Editing the font of one role: the role chosen by name, then the font dialog.
#pragma once

#include <functional>

class QDialog;
class QWidget;
class YAFontManager;

// Offers the role names in "Choose Name", then the font dialog started from
// that role's font at screen size; true, after "Font Changed", when the face,
// height, weight or slant changed. `hook` is called with each dialog before
// it runs (tests press its buttons from there).
bool EditFonts(YAFontManager& fonts, QWidget* parent, const std::function<void(QDialog&)>& hook = {});
