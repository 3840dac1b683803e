// The phase-margin warning box: the chip's rich-text explanation and its web page.
#include "wizard/PLLWizPhaseMarginWarning.h"

#include "app/InformationBox.h"
#include "design/PLLChipData.h"
#include "design/PLLContext.h"

std::unique_ptr<InformationBox> MakePhaseMarginWarning(const PLLContext& design, QWidget* parent) {
  auto box = std::make_unique<InformationBox>(parent);
  box->title = "Warning";
  box->fileName = "5371PhaseMargin.rtf";
  box->webCaption = "Visit KSX5371 webpage";
  // The box opens the address only as an http or https link.
  if (const PLLChipData* chip = design.GetLibraryChip()) box->webAddress = chip->OnlineDatasheet;
  return box;
}

void AcceptPhaseMarginWarning(PLLContext& design) { design.loopFilter.phaseMargin = 45; }
