// The VCO page's rules: the Kv it proposes and accepts, its library titles and the models a summary offers.
#include "wizard/PLLWizVCORules.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "design/PLLContext.h"
#include "design/VCOContext.h"
#include "library/LibraryObject.h"
#include "library/VCOShortform.h"
#include "platform/core/Archive.h"

namespace {

// Every record of a summary takes at least this many bytes, which bounds a damaged count.
constexpr std::size_t kMinRecordBytes = 100;

}  // namespace

PLLWizVCORules::PLLWizVCORules(PLLContext& design) : design_(design) {}

double PLLWizVCORules::RoundUpToTwoDigits(double x) {
  if (!(x > 0)) return x;
  const double s = std::pow(10.0, 1 - std::floor(std::log10(x)));
  return std::ceil(x * s) / s;
}

double PLLWizVCORules::ProposedKv(int situation, double kv) const {
  const double required = design_.GetRequiredKv();
  if (situation == 3 || situation == 7) {
    if (required > 0) kv = RoundUpToTwoDigits(2 * required);
    double defaultKv = 0;
    if (design_.wizardDefaults && design_.wizardDefaults->GetDouble("Kv", defaultKv) && defaultKv > required)
      kv = defaultKv;
    return kv;
  }
  if (required > 0 && required > kv) kv = RoundUpToTwoDigits(2 * required);
  return kv;
}

const char* PLLWizVCORules::CheckKv(double kv) { return kv > 0 ? nullptr : "Kv must be > 0"; }

std::string PLLWizVCORules::LibraryTitle(const std::string& fileName) {
  std::string title = std::filesystem::path(fileName).stem().string();
  title.erase(
      0, title.find_first_not_of('_') == std::string::npos ? title.size() : title.find_first_not_of('_'));
  return title;
}

std::vector<std::string> PLLWizVCORules::SummaryModels(const std::string& summaryPath) const {
  std::vector<std::string> models;
  try {
    platform::Archive ar = platform::Archive::FromFile(summaryPath);
    const std::uint32_t count = ar.ReadUInt32();
    const std::size_t records = std::min<std::size_t>(count, ar.Bytes().size() / kMinRecordBytes);
    const VCODesignFigures figures = VCODesignFigures::Of(design_);
    for (std::size_t i = 0; i < records; ++i) {
      VCOShortform row;
      row.Serialize(ar);
      row.library = design_.vcoLibraryFile;
      if (row.MatchesDesign(figures, 0, false)) models.push_back(row.partName);
    }
  } catch (const platform::ArchiveError&) {
    // A summary cut short still offers the models it holds; the library itself is read when one is chosen.
  }
  return models;
}

const char* PLLWizVCORules::Instruction(bool integratedVCO) {
  return integratedVCO ? "The PLL chip you have selected has an integrated VCO"
                       : "Select the VCO you wish to use,  or choose  'custom' to enter detailed VCO "
                         "characteristics later";
}

void PLLWizVCORules::StoreCustomKv(double kv) {
  if (design_.IsReconfiguring() && design_.customVCOKv == kv) return;
  design_.customVCOKv = kv;
  VCOContext* custom = design_.GetOrCreateCustomVCOData();
  custom->F0.SetValue(design_.GetVCOCentreFrequency());
  custom->V0.SetValue(design_.GetTuningVoltageCentre());
  custom->Kv.SetValue(kv);
}
