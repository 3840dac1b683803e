// The wizard's pages in their fixed order, the run, and what a finished design is warned about.
#include "wizard/DesignWizard.h"

#include <algorithm>
#include <cctype>

#include "app/CYAApp.h"
#include "design/ChipType.h"
#include "design/PLLChipData.h"
#include "design/PLLContext.h"
#include "platform/core/MessageSink.h"
#include "wizard/PLLWizBasics.h"
#include "wizard/PLLWizChipPage.h"
#include "wizard/PLLWizFreqReqtsPage.h"
#include "wizard/PLLWizLocalOscPage.h"
#include "wizard/PLLWizLoopFilterPage.h"
#include "wizard/PLLWizPrescalerPage.h"
#include "wizard/PLLWizReferencePage.h"
#include "wizard/PLLWizSetupKSX510X.h"
#include "wizard/PLLWizSetupPage.h"
#include "wizard/PLLWizStartChipOption.h"
#include "wizard/PLLWizTranslationLoopOptions.h"
#include "wizard/PLLWizVCOPage.h"
#include "wizard/PLLWizWelcomePageTutorial.h"
#include "wizard/PLLWiz_VantoVCOPage.h"
#include "wizard/WizardPlaceholderPage.h"
#include "wizard/WizardPropSheet.h"

namespace {

// The ordinary pages in the sheet's order; "tutorial" pages are shown only in tutorial mode.
struct PageRow {
  // MakePage compares this with the page classes' kPageId, and AddPages uses it to recognise the
  // starting options.
  int id;
  const char* caption;
  const char* purpose;
  // An initializer_list does not own its elements. It works here because kPages has static
  // lifetime and so do the arrays behind its lists; a row stored from inside a function would be
  // left pointing at dead elements.
  std::initializer_list<const char*> tutorial;
};

// clang-format off
const PageRow kPages[] = {
    {274, "Corvelle Starting Options", "The basic questions of the design: a range of channels or one frequency, integer-N or fractional-N, whether every channel is checked, a conventional or a translation loop.", {"twp.rtf", "twp1.rtf"}},
    {352, "Configure Translation Loop Options", "The translation loop: the external phase detector, the tuning mode, the output, phase-detector and LO frequencies.", {}},
    {225, "Output Frequency Requirements", "The frequency plan: the output frequencies, the channel spacing or phase-detector frequency, the reference and an external prescaler.", {"tfp.rtf"}},
    {232, "Vanto VCO Selection", "The maker's own VCO modules that suit the frequency plan.", {}},
    {305, "PLL Prescaler Selection", "The external prescaler before the PLL chip.", {}},
    {226, "PLL Chip Selection", "The PLL synthesizer chip and its options.", {"tcp.rtf"}},
    {229, "Loop Filter Selection", "The loop-filter topology, and for an active filter its op amp and supply rails.", {"tlfp.rtf"}},
    {227, "VCO Selection", "The voltage-controlled oscillator: a library model or a custom VCO.", {"tvp.rtf"}},
    {228, "PLL Reference Selection", "The reference source: a library model, a crystal or an oscillator.", {"trp.rtf"}},
    {354, "KSX510x Custom Setup", "The reference input amplifier of the chips that offer two.", {}},
    {224, "Local Oscillator Selection", "The local oscillator of a translation-loop design.", {}},
    {299, "PLL Setup", "The loop bandwidth and phase margin the design starts from.", {}},
};
// clang-format on

constexpr int kStartingOptionsPageId = 274;

// The parameter is unsigned char because toupper is undefined for negative values, which a plain
// char can hold for non-ASCII text.
std::string Upper(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return text;
}

void ShowWarning(const std::string& text) {
  platform::MessageBox box;
  box.text = text;
  box.icon = platform::MessageIcon::Warning;
  platform::ShowMessageBox(box);
}

// The page built for a row; every row of the table has its own, the plain page only keeps an id's place.
WizardPage* MakePage(const PageRow& row, PLLContext& design, WizardState* state) {
  if (row.id == PLLWizBasics::kPageId) return new PLLWizBasics(design, state);
  if (row.id == PLLWizFreqReqtsPage::kPageId) return new PLLWizFreqReqtsPage(design, state);
  if (row.id == PLLWiz_VantoVCOPage::kPageId) return new PLLWiz_VantoVCOPage(design, state);
  if (row.id == PLLWizPrescalerPage::kPageId) return new PLLWizPrescalerPage(design, state);
  if (row.id == PLLWizChipPage::kPageId) return new PLLWizChipPage(design, state);
  if (row.id == PLLWizReferencePage::kPageId) return new PLLWizReferencePage(design, state);
  if (row.id == PLLWizVCOPage::kPageId) return new PLLWizVCOPage(design, state);
  if (row.id == PLLWizSetupPage::kPageId) return new PLLWizSetupPage(design, state);
  if (row.id == PLLWizLoopFilterPage::kPageId) return new PLLWizLoopFilterPage(design, state);
  if (row.id == PLLWizSetupKSX510X::kPageId) return new PLLWizSetupKSX510X(design, state);
  if (row.id == PLLWizLocalOscPage::kPageId) return new PLLWizLocalOscPage(design, state);
  if (row.id == PLLWizTranslationLoopOptions::kPageId) return new PLLWizTranslationLoopOptions(design, state);
  // Reached only by a row whose id matches none of the classes above. The row's caption and
  // purpose are used nowhere else, so editing them does not change the real pages.
  return new WizardPlaceholderPage(row.id, row.caption, row.purpose, state);
}

}  // namespace

// Tutorial mode has to be set before AddPages, which reads it to choose the start page and the
// tutorial texts. The pages are handed the design and a pointer to state_, so both must stay in
// place while the sheet runs.
DesignWizard::DesignWizard(PLLContext& design, const Options& options, QWidget* parent)
    : design_(design), options_(options), sheet_(std::make_unique<WizardPropSheet>(parent)) {
  if (options_.tutorial) {
    design_.SetTutorialDesign();
    state_.tutorialMode = 1;
  }
  AddPages();
}

DesignWizard::~DesignWizard() = default;

void DesignWizard::AddPages() {
  // The chip option page opens the wizard for a new design outside the tutorial, and for a
  // converter clock design in every case, even when it is being reconfigured.
  const bool reconfiguring = design_.IsReconfiguring() != 0;
  // Every page is added; a page that does not apply to the design skips itself.
  if ((!state_.tutorialMode && !reconfiguring) || design_.IsConverterClockDesign()) {
    auto* start = new PLLWizStartChipOption(design_, &state_, nullptr);
    // The welcome text needs a flag that is present and non-zero. Conclude sets it to 0, so the
    // text keeps coming back until a run outside the tutorial has been finished.
    if (options_.welcome && *options_.welcome && !reconfiguring) {
      start->tutorialPages = {"wp.rtf"};
      start->showTutorialPages = 1;
    }
    sheet_->AddPage(start);
  }
  for (const PageRow& row : kPages) {
    WizardPage* page = MakePage(row, design_, &state_);
    // The starting options' two pages introduce the tutorial itself.
    if (row.id != kStartingOptionsPageId || state_.tutorialMode)
      for (const char* name : row.tutorial) page->tutorialPages.emplace_back(name);
    sheet_->AddPage(page);
  }
  sheet_->AddPage(new PLLWizWelcomePageTutorial(&state_));
}

bool DesignWizard::Run() { return Conclude(sheet_->DoModal()); }

// Anything but the finish command returns false with no warning and leaves the welcome flag alone.
// The order of the returns matters: a tutorial run ends before the flag is cleared and so does not
// use up the welcome, while a reconfigured design clears it but skips the chip warnings.
bool DesignWizard::Conclude(int result) {
  if (result != WizardPropSheet::kFinishCommand) return false;
  if (state_.tutorialMode) {
    // Set again after the pages have worked on the design, so that the finished design carries the
    // mark whatever they did to it.
    design_.SetTutorialDesign();
    return true;
  }
  if (options_.welcome) *options_.welcome = 0;
  if (design_.IsReconfiguring()) return true;
  const PLLChipData& chip = *design_.GetOrCreateChipData();
  // Upper case serves the search only, so "Preliminary data" matches too, and the user sees the
  // notes as they were written.
  if (Upper(chip.Notes).find("PRELIMINARY") != std::string::npos) ShowWarning(chip.Notes);
  ChipType type;
  // The type is asked only after it was filled successfully; for chip data it cannot classify
  // there is no legacy warning.
  if (type.SetFromChipData(chip) && type.IsTransceiver()) ShowWarning(LegacyChipWarning(chip.modelName));
  return true;
}

std::string DesignWizard::LegacyChipWarning(const std::string& chip) {
  return "WARNING: Legacy support only for " + chip + ". Future designs using " + chip +
         " should use\r\nQuorbin Design Studio. It can be downloaded from the device maker's design tools "
         "page, "
         "www.brenhold.example/design-studio.";
}

// welcome points into the application's own settings, so the 0 that Conclude stores changes the
// setting directly and nothing has to be copied back after the run.
bool RunDesignWizard(CYAApp& app, PLLContext& design) {
  DesignWizard::Options options;
  options.tutorial = app.TutorialRunning();
  options.welcome = &app.Settings().welcome;
  DesignWizard wizard(design, options, app.MainWindow());
  return wizard.Run();
}
