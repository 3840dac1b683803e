// The starting options: where the four choices come from, what they write, and the generic wizard defaults.
#include "wizard/PLLWizBasicsRules.h"

#include "design/PLLChipData.h"
#include "design/PLLContext.h"
#include "library/ELTemplateLibrary.h"
#include "library/LibraryHost.h"
#include "library/LibraryObject.h"
#include "platform/core/MessageSink.h"

namespace {

// The defaults library tells what is wrong with it instead of dropping the text.
class DefaultsLibrary : public ELTemplateLibrary {
 public:
  DefaultsLibrary() : ELTemplateLibrary(PLLWizBasicsRules::kTemplate) {}
  void ReportError(const char* path, const char* text) override {
    GetLibraryHost().ShowMessage(std::string("The wizard defaults library ") + path + " is damaged:\n" +
                                 text + "\nThe wizard goes on without its defaults.");
  }
};

}  // namespace

PLLWizBasicsRules::PLLWizBasicsRules(PLLContext& design) : design_(design) {}

PLLWizBasicsRules::~PLLWizBasicsRules() = default;

std::string PLLWizBasicsRules::LibraryPath() const {
  return GetLibraryHost().GetAppPath(kProgramDataFolder) + kLibraryFile;
}

void PLLWizBasicsRules::OpenLibrary() {
  if (library_) return;
  library_ = std::make_unique<DefaultsLibrary>();
  // A file that is missing or damaged has been reported; the record then keeps its own values.
  libraryOpen_ = library_->Open(LibraryPath().c_str());
}

void PLLWizBasicsRules::Load(bool forward) {
  OpenLibrary();
  const bool reconfiguring = design_.IsReconfiguring() != 0;
  const bool preselected = design_.IsChipPreselected() != 0;
  if (forward && !reconfiguring && !preselected) {
    outputKind = 0;
    pllType = 0;
    channelCheck = 0;
    loopType = 0;
    return;
  }
  if (forward && !reconfiguring) {
    const PLLChipData* chip = design_.libraryChipData.get();
    const int fractionalChip = chip && chip->HasOption(PLLChipData::FRACTIONAL_N) ? 1 : 0;
    pllType = fractionalChip;
    outputKind = 0;
    channelCheck = 0;
    loopType = 0;
    if (const LibraryObject* defaults = design_.wizardDefaults.get()) {
      // An absent value counts as off.
      const auto on = [defaults](const char* key) {
        double x = 0;
        return defaults->GetDouble(key, x) && x > 0 ? 1 : 0;
      };
      outputKind = on("bFixedFreq");
      channelCheck = on("bAllowMissingChannels");
      pllType = on("modulus") || fractionalChip ? 1 : 0;
    }
    return;
  }
  outputKind = design_.IsFixedFrequency();
  channelCheck = design_.ChecksAllChannels() ? 0 : 1;
  pllType = design_.IsFractionalN() ? 1 : 0;
  loopType = design_.IsTranslationLoop() ? 1 : 0;
}

PLLWizBasicsRules::Enabled PLLWizBasicsRules::GetEnabled() const {
  Enabled e{true, true, true, true, outputKind != 1};
  const PLLChipData* chip = design_.libraryChipData.get();
  if (design_.IsChipPreselected() && chip) {
    e.integerN = chip->HasOption(PLLChipData::INTEGER_N);
    e.fractionalN = chip->HasOption(PLLChipData::FRACTIONAL_N);
    // A chip that lists its allowed dividers cannot step through a range of channels.
    e.range = !chip->NValues.HasTable();
  }
  return e;
}

void PLLWizBasicsRules::Exchange() {
  design_.SetFixedFrequency(outputKind == 1 ? 1 : 0);
  design_.SetChecksAllChannels(channelCheck == 0 ? 1 : 0);
  design_.SetFractionalN(pllType == 1 ? 1 : 0);
  if (loopType == 0)
    design_.SetTranslationLoopMode(0);
  else if (loopType == 1 && !design_.translationLoop)
    design_.SetTranslationLoopMode(1);
}

int PLLWizBasicsRules::Validate(bool forward) {
  if (!design_.tutorialDataLoaded) return 1;
  // The tutorial's plan: a range, integer-N, every channel checked, phase-detector frequency entry.
  if (design_.EnsureRangeDefaults()) return 1;
  platform::ShowMessageBox("Modified data invalid.  Tutorial data reposted.", platform::MessageButtons::Ok);
  Load(forward);
  return 0;
}

void PLLWizBasicsRules::Store() {
  const int type = pllType == 1 ? 1 : 0;
  if (design_.wizardDefaults && (design_.wizardDefaults != generic_.lock() || genericType_ == type)) return;
  OpenLibrary();
  if (!libraryOpen_) return;
  const char* model = type == 1 ? "FractionalN" : "IntegerN";
  const int index = library_->FindModel(model);
  const int size = library_->ModelTextSize(index);
  std::string text(static_cast<std::size_t>(size > 0 ? size : 1), '\0');
  if (index < 0 || !library_->ReadModelText(index, text.data(), size)) {
    GetLibraryHost().ShowMessage("The wizard defaults library " + library_->GetPath() + " has no model \"" +
                                 model + "\".\nThe wizard goes on without its defaults.");
    return;
  }
  std::shared_ptr<LibraryObject> defaults = library_->CreateObject();
  std::string errors;
  // The body alone, between the control line and the closing line: the values are all the object needs.
  const std::size_t first = text.find('\n');
  const std::size_t last = text.rfind("\n.");
  const std::string body = first != std::string::npos && last != std::string::npos && last > first
                               ? text.substr(first + 1, last - first)
                               : std::string();
  // A model that does not read cleanly is not half taken.
  if (!defaults->ParseModel(body.c_str(), library_->GetPath().c_str(), errors, 0)) {
    GetLibraryHost().ShowMessage("The model \"" + std::string(model) + "\" of the wizard defaults library " +
                                 library_->GetPath() + " is damaged:\n" + errors +
                                 "The wizard goes on without its defaults.");
    return;
  }
  generic_ = defaults;
  genericType_ = type;
  design_.SetChipWizardDefaults(std::move(defaults));
}
