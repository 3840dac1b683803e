// The VCO page's rules: the Kv it proposes and accepts, its library titles and the models a summary offers.
#include "wizard/PLLWizVCORules.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "design/PLLContext.h"
#include "design/VCOContext.h"
#include "foundation/FormatValue.h"
#include "foundation/ValueWithUnits.h"
#include "library/LibraryHost.h"
#include "library/LibraryObject.h"
#include "library/VCOShortform.h"
#include "platform/core/Archive.h"

namespace {

// Every record of a summary takes at least this many bytes, which bounds a damaged count.
constexpr std::size_t kMinRecordBytes = 100;

// Frequencies and voltages of the report: three significant digits with a prefix letter.
std::string Figure(double x, const char* units) {
  ValueWithUnits v(x);
  v.SetAutoDigits(3, 3);
  v.units = units;
  return v.Text();
}

// The files of `folder` whose extension is exactly `extension`, by name; a folder that cannot be read
// gives none.
void AddLibraries(const std::string& folder, const std::string& extension,
                  std::vector<PLLWizVCORules::LibAlias>& out) {
  if (folder.empty()) return;
  std::vector<std::filesystem::path> found;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    if (entry.is_directory(error)) continue;
    if (entry.path().extension() == extension) found.push_back(entry.path());
  }
  // Directory order differs between file systems.
  std::sort(found.begin(), found.end());
  for (const auto& path : found)
    out.push_back({PLLWizVCORules::LibraryTitle(path.filename().string()), path.string()});
}

}  // namespace

PLLWizVCORules::PLLWizVCORules(PLLContext& design) : design_(design) {}

double PLLWizVCORules::RoundUpToTwoDigits(double x) {
  // The negated test lets NaN return here too; log10 gives nothing usable for it or for values not
  // above 0.
  if (!(x > 0)) return x;
  // Scaled by an exact power of ten, multiplied or divided, so that a figure that already has two digits
  // (2.4e6, whose scaled form would otherwise come out a hair above 24) is not raised to the next step.
  const int n = static_cast<int>(std::floor(std::log10(x))) - 1;
  // For 2.34e6, n is 5 and p is 1e5, so q is 23.4 and goes up to 24, giving 2.4e6. For 0.0123, n
  // is -3 and p is 1000, so q is 12.3 and goes up to 13, giving 0.013.
  const double p = std::pow(10.0, std::abs(n));
  double q = n >= 0 ? x / p : x * p;
  const double whole = std::round(q);
  // A gap to the nearest whole number of up to a billionth of q counts as rounding error:
  // 24.00000001 becomes 24, while 24.001 becomes 25.
  q = std::fabs(q - whole) <= 1e-9 * q ? whole : std::ceil(q);
  return n >= 0 ? q * p : q / p;
}

double PLLWizVCORules::ProposedKv(int situation, double kv) const {
  const double required = design_.GetRequiredKv();
  // In these two situations the passed Kv survives only without a positive requirement and without
  // a default above it; in the others it is kept unless it falls short of the requirement.
  if (situation == 3 || situation == 7) {
    if (required > 0) kv = RoundUpToTwoDigits(2 * required);
    double defaultKv = 0;
    // The default is measured against the bare requirement, not the doubled figure, so it can
    // lower the proposal: with 11.7e6 required, kv is 24e6 here, and a default of 15e6 replaces it
    // while one of 10e6 is ignored.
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
  // Leading underscores go as a group, and a name made of nothing else ends up empty. The stem has
  // lost only its last extension, so "__abc.v2.lib" becomes "abc.v2".
  title.erase(
      0, title.find_first_not_of('_') == std::string::npos ? title.size() : title.find_first_not_of('_'));
  return title;
}

std::vector<std::string> PLLWizVCORules::SummaryModels(const std::string& summaryPath) const {
  std::vector<std::string> models;
  try {
    platform::Archive ar = platform::Archive::FromFile(summaryPath);
    const std::uint32_t count = ar.ReadUInt32();
    // The count comes from the file, so the file's size limits it: 5000 bytes allow at most 50
    // records whatever the count says.
    const std::size_t records = std::min<std::size_t>(count, ar.Bytes().size() / kMinRecordBytes);
    const VCODesignFigures figures = VCODesignFigures::Of(design_);
    for (std::size_t i = 0; i < records; ++i) {
      VCOShortform row;
      row.Serialize(ar);
      // The name comes from the design and not from summaryPath, so the design must already name
      // the library this summary belongs to.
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
  // An unchanged Kv in a design being reconfigured leaves the custom record alone, so its F0 and
  // V0 are not overwritten with the design's centre values.
  if (design_.IsReconfiguring() && design_.customVCOKv == kv) return;
  design_.customVCOKv = kv;
  VCOContext* custom = design_.GetOrCreateCustomVCOData();
  custom->F0.SetValue(design_.GetVCOCentreFrequency());
  custom->V0.SetValue(design_.GetTuningVoltageCentre());
  custom->Kv.SetValue(kv);
}

std::vector<PLLWizVCORules::LibAlias> PLLWizVCORules::FindLibraries() {
  std::vector<LibAlias> found;
  const LibraryLocation location = GetLibraryLocation(1);
  LibraryHost& host = GetLibraryHost();
  // Formats other than 1 and 2 give the plain libraries alone. Entries are not merged: abc.ldr and
  // abc.lib share the title "abc" and are told apart by their paths.
  const int format = GetVCOLibraryFormat();
  if (format == 1) AddLibraries(host.GetAppPath(location.mainFolderKind), ".ldr", found);
  if (format == 2) AddLibraries(host.GetAppPath(location.alternativeFolderKind), ".lib", found);
  AddLibraries(host.GetAppPath(location.mainFolderKind), ".lib", found);
  return found;
}

std::string PLLWizVCORules::SummaryPath(const std::string& libraryPath, bool scrambled) {
  const std::string extension = scrambled ? ".ldr" : ".lib";
  std::string path = libraryPath;
  // The size test comes first because the subtraction would wrap around for a path shorter than
  // the extension. A path with another ending keeps it: "a.ldr" with scrambled false gives
  // "a.ldr.sfm".
  if (path.size() >= extension.size() &&
      path.compare(path.size() - extension.size(), extension.size(), extension) == 0)
    path.erase(path.size() - extension.size());
  return path + ".sfm";
}

PLLWizVCORules::Coverage PLLWizVCORules::Report(const VCOContext* record, bool fromLibrary) const {
  Coverage c;
  if (!fromLibrary || !record || (record->options & VCOContext::kOptionVCXO)) return c;
  std::string& t = c.text;
  t = record->spareText;
  if (!t.empty()) t += "\n";
  if (record->options & VCOShortform::kOptionVanto) {
    VCOShortform row;
    row.FillFrom(*record);
    if (row.MatchesDesign(design_, 0, false) && (row.matchedSetting & 0xFF) != 0 &&
        row.matchedSetting != VCOShortform::kNoSetting)
      c.divide = 2;
  }
  t += "   VCO Frequency range from " + Figure(record->GetMinFrequency(), "Hz") + " to " +
       Figure(record->GetMaxFrequency(), "Hz");
  // The divider is tried on a copy, so the report leaves the design's own divider alone. It is set
  // before the voltage check, and the design frequencies and tuning voltages printed below are
  // read from this same copy.
  PLLContext copy(design_);
  copy.SetVCODivider(c.divide, 1, 1);
  const std::uint32_t out = record->CheckTuningVoltages(copy);
  const bool single = design_.IsFixedFrequency() != 0;
  const std::string low = Figure(copy.GetMinVCOFrequency(), "Hz");
  if (out & VCOContext::kMinVCOFrequencyUnreached)
    t += std::string(single ? "\n** VCO Frequency of " : "\n** Min VCO Frequency of ") + low +
         " is out of VCO range **";
  else
    t += std::string(single ? "\n   VCO Frequency of " : "\n   Min VCO Frequency of ") + low +
         " requires Vt = " + Figure(copy.vtAtMinVCOFrequency, "V");
  if (!single) {
    const std::string high = Figure(copy.GetMaxVCOFrequency(), "Hz");
    if (out & VCOContext::kMaxVCOFrequencyUnreached)
      t += "\n** Max VCO Frequency of " + high + " is out of VCO range **";
    else
      t += "\n   Max VCO Frequency of " + high + " requires Vt = " + Figure(copy.vtAtMaxVCOFrequency, "V");
  }
  if (c.divide > 1)
    t += "\n   VCO divide by " + std::to_string(c.divide) + " enabled to achieve output frequencies";
  c.showWebpage = !record->Webpage.empty();
  return c;
}

const char* PLLWizVCORules::CheckLibraryVCO(const VCOContext& record) {
  VCOShortform row;
  row.FillFrom(record);
  // A refusal returns before any setter runs, so the design keeps its dividers.
  if (!row.MatchesDesign(design_, 0, false)) return "VCO does not cover frequency range";
  if (record.options & VCOShortform::kOptionVanto) {
    design_.SetVantoVCO(1);
    design_.SetFeedbackPathDivider(1);
    // The low byte holds the setting whose ratio becomes the VCO divider. With 0 or kNoSetting
    // that divider is not written, though the feedback path divider has already been set to 1.
    const int setting = row.matchedSetting & 0xFF;
    if (row.matchedSetting != VCOShortform::kNoSetting && setting != 0)
      design_.SetVCODivider(static_cast<int>(row.GetOutputRatio(setting)), 1, 1);
  }
  return nullptr;
}
