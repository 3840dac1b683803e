// The VCO catalogue list: its columns, the cells of a row, and the search that fills it.
#include "library/VCOSelectorGuide.h"

#include <cmath>

#include "platform/core/NumberText.h"

using platform::ColumnData;

// Builds the VCO catalogue: lays out the columns, searches the libraries through `list` and writes
// one row for each model found. FillList drives this; BuildVCOColumns fills `columns` and
// `positions`, and AddVCOToList uses both to find the cell of a figure. Each row carries a pointer
// to its record in `list`, which Accept turns back into the selection. Those records must
// therefore outlive the rows and the selection.
void BuildVCOColumns(std::vector<ColumnData>& columns, int positions[kVCOColumnKinds], int* count, int type,
                     int options) {
  struct Entry {
    VCOColumn figure;
    const char* title;
    const char* tooltip;
    int width;
    int kind;
    bool shown;
    // A figure that is not present gets no slot at all, while one that is present but not shown
    // keeps its slot as a hidden column.
    bool present;
  };
  constexpr int T = ColumnData::kText, N = ColumnData::kNumber;
  const bool vco = type == 1, vcxo = type == 2, pn100k = (options & kVCOColumnsPN100k) != 0;
  // clang-format off
  const Entry table[] = {
      {kVCOPart, "Part Number", "Part Number", 90, T, true, true},
      {kVCOOutput, "Output", "Use Fundamental or Divided Output", 50, T, true, (options & kVCOColumnsOutput) != 0},
      {kVCOLibrary, "Library", "Library File Name", 50, T, true, (options & kVCOColumnsNoLibrary) == 0},
      {kVCOFmin, "Fmin\n(MHz)", "Minimum Frequency (MHz)", 40, N, true, vco},
      {kVCOFmax, "Fmax\n(MHz)", "Maximum Frequency (MHz)", 40, N, true, vco},
      {kVCOKvMHz, "Kv\n(MHz/V)", "Kv (MHz/Volt)", 30, N, true, vco},
      {kVCOCentre, "Freq\n(MHz)", "VCXO Centre Frequency (MHz)", 40, N, false, vcxo},
      {kVCOPulling, "Pulling\n(\u00b1ppm)", "VCXO Pulling (+/-ppm)", 40, N, true, vcxo},
      {kVCOKvHz, "Kv\n(Hz/V)", "Kv (Hz/Volt)", 30, N, true, vcxo},
      {kVCOVmin, "Vmin\n(Volts)", "Min Tuning Voltage (Volts)", 30, N, true, true},
      {kVCOVmax, "Vmax\n(Volts)", "Max Tuning Voltage (Volts)", 30, N, true, true},
      {kVCOPN10k, "PN(10k)\n(dBc/Hz)", "Phase Noise at 10kHz (dBc/Hz)", 40, N, !pn100k, true},
      {kVCOPN100k, "PN(100k)\n(dBc/Hz)", "Phase Noise at 100kHz (dBc/Hz)", 40, N, pn100k, true},
      {kVCOPout, "Pout\n(dBm)", "Output Power (dBm)", 30, N, true, vco},
      {kVCOCt, "Ct\n(pF)", "Tuning Line Capacitance (pF)", 30, N, true, vco},
      {kVCOVcc, "Vcc\n(Volts)", "Supply Voltage", 30, N, true, true},
      {kVCOIcc, "Icc\n(mA)", "Supply Current (mA)", 30, N, false, true},
      {kVCOSecondHarmonic, "Pwr 2nd\n(dBm)", "Second Harmonic Level (dBc)", 30, N, false, vco},
      {kVCOFPull, "F Pull\n(MHz)", "Frequency Pulling (MHz)", 30, N, false, vco},
      {kVCOFPush, "F Push\n(MHz)", "Frequency Pushing (MHz)", 30, N, false, vco},
      {kVCOPackage, "Package", "Manufacturer's Package code", 30, T, false, vco},
      {kVCOStability, "Stability\n(\u00b1ppm)", "Stability over Temp (+/-ppm)", 30, N, true, vcxo},
      {kVCOTmin, "Tmin\n(deg C)", "Min Temperature (C)", 30, N, true, vcxo},
      {kVCOTmax, "Tmax\n(deg C)", "Max Temperature (C)", 30, N, true, vcxo},
  };
  // clang-format on
  columns.assign(VCOSelectorGuide::kDescriptionCount, ColumnData{});
  // Slots that no entry fills stay hidden, although `count` reports the full fixed number.
  for (ColumnData& c : columns) c.shown = 0;
  // AddVCOToList takes -1 to mean that the figure has no column.
  for (int k = 0; k < kVCOColumnKinds; ++k) positions[k] = -1;
  std::size_t next = 0;
  for (const Entry& e : table) {
    // Later figures move up when one is absent. For type 1 with options 0, Output is left out, so
    // Library takes slot 1 and Fmin slot 2.
    if (!e.present || next >= columns.size()) continue;
    ColumnData& c = columns[next];
    c.title = e.title;
    c.tooltip = e.tooltip;
    c.width = e.width;
    c.kind = e.kind;
    c.shown = e.shown ? 1 : 0;
    positions[e.figure] = static_cast<int>(next++);
  }
  *count = VCOSelectorGuide::kDescriptionCount;
}

// Chooses the format by magnitude, ignoring the sign, to keep cells short: 2345.6 gives 2346,
// 45.67 gives 45.7 and 0.5 gives 0.500. From 100000 up and below 0.01 two significant digits are
// used, so 123456 gives 1.2e+05 and zero gives 0.
std::string VCONumber(double x) {
  const double m = std::fabs(x);
  const char* format = m >= 100000 ? "%.2g"
                       : m >= 100  ? "%.0f"
                       : m >= 10   ? "%.1f"
                       : m >= 1    ? "%.2f"
                       : m >= 0.01 ? "%.3f"
                                   : "%.2g";
  return platform::FormatC(format, x);
}

// Inserts the row first, because the cells are addressed by the item number this returns. A figure
// without a shown column, or one flagged as not given by the model, is skipped without an error.
int AddVCOToList(VCOShortform& vco, int index, platform::ListTable& list,
                 const std::vector<ColumnData>& columns, const int positions[kVCOColumnKinds]) {
  vco.listItem = list.InsertItem(index, vco.partName, &vco);
  // The list column of a figure, or -1 when it is not present or not shown.
  auto listColumn = [&](VCOColumn figure) {
    const int at = positions[figure];
    if (at < 0 || at >= static_cast<int>(columns.size()) || !columns[at].shown) return -1;
    return columns[at].listColumn;
  };
  // A flag of 0 writes the figure unconditionally; otherwise one of the flag's bits must be set in
  // the model's presence flags.
  auto put = [&](VCOColumn figure, std::uint32_t flag, const std::string& text) {
    const int column = listColumn(figure);
    if (column >= 0 && (flag == 0 || (vco.presenceFlags & flag)))
      list.SetItemText(vco.listItem, column, text);
  };
  auto number = [&](VCOColumn figure, std::uint32_t flag, double x) { put(figure, flag, VCONumber(x)); };
  if (const int column = listColumn(kVCOLibrary); column >= 0) {
    list.SetItemText(vco.listItem, column, vco.library);
    vco.secondLinkColumn = column;
  }
  // Comes after the library cell on purpose of order: when both columns are shown, the second link
  // belongs to Output. A divider of 2 reads RFOUT/2.
  if (const int column = listColumn(kVCOOutput); column >= 0) {
    list.SetItemText(vco.listItem, column,
                     vco.matchedSetting == 0 ? std::string("RFOUT")
                                             : platform::FormatC("RFOUT/%d", vco.GetSettingDivider()));
    vco.secondLinkColumn = column;
  }
  const bool vcxo = (vco.options & VCOShortform::kOptionVCXO) != 0;
  number(kVCOFmin, 0, vco.minFrequency / 1e6);
  number(kVCOFmax, 0, vco.maxFrequency / 1e6);
  number(kVCOKvMHz, 0, vco.Kv / 1e6);
  // Other VCXO figures need no such test, as their columns are absent from a type 1 list. With
  // limits given, the Kv at the centre frequency is shown instead of the plain one.
  if (vcxo)
    number(kVCOKvHz, 0, (vco.options & VCOShortform::kOptionVCXOLimits) ? vco.vcxoKvAtCentre : vco.Kv);
  number(kVCOVmin, 0, vco.minTuningVoltage);
  number(kVCOVmax, 0, vco.maxTuningVoltage);
  number(kVCOPN10k, VCOShortform::kHasPhaseNoise, vco.pn10k);
  number(kVCOPN100k, VCOShortform::kHasPhaseNoise, vco.pn100k);
  number(kVCOPout, 0x8, vco.outputPower);
  // Record values are in base units and are scaled for the column titles: 2.2e-11 F shows as 22.0
  // pF, and below, 0.025 A as 25.0 mA.
  number(kVCOCt, 0x10, vco.Ct * 1e12);
  number(kVCOVcc, 0x20, vco.vcc);
  number(kVCOIcc, 0x40, vco.icc * 1000);
  number(kVCOSecondHarmonic, 0x200, vco.secondHarmonic);
  number(kVCOFPull, 0x100, vco.pulling / 1e6);
  number(kVCOFPush, 0x80, vco.pushing / 1e6);
  put(kVCOPackage, 0x400, vco.packageCode);
  put(kVCOCentre, 0, platform::FormatC("%.3g", vco.vcxoCentre / 1e6));
  number(kVCOPulling, 0, vco.vcxoPull);
  number(kVCOStability, 0x1000, vco.stability);
  number(kVCOTmin, 0x1000, vco.minTemperature);
  number(kVCOTmax, 0x1000, vco.maxTemperature);
  return vco.listItem;
}

namespace {

// The list's progress texts go to the guide's status window.
class StatusProgress : public VCOSearchProgress {
 public:
  // The box may be null, in which case progress texts are dropped.
  explicit StatusProgress(platform::StatusBox* box) : box_(box) {}
  void SetStatusText(const std::string& text) override {
    if (box_) box_->SetStatusText(text);
  }

 private:
  platform::StatusBox* box_;
};

}  // namespace

VCOSelectorGuide::VCOSelectorGuide(PLLContext* design_)
    : design(design_), list(std::make_unique<VCOShortformSelList>(design_, true, false, 1)) {
  for (int& p : positions) p = -1;
  helpContextId = kHelpContext;
  SetListType(1);
}

VCOSelectorGuide::~VCOSelectorGuide() = default;

void VCOSelectorGuide::SetListType(int type) {
  listType = type;
  list->SetListType(type);
  // Read after the list has been given the new type, so that the caption comes from the title it
  // then holds.
  caption = list->title;
}

// Searches the libraries, then rebuilds the table from the records found. `status` may be null,
// and the search then runs without progress texts.
int VCOSelectorGuide::FillList(platform::ListTable& table, platform::StatusBoxFactory* status) {
  std::unique_ptr<platform::StatusBox> box = status ? status->OpenStatusBox() : nullptr;
  StatusProgress progress(box.get());
  list->progress = &progress;
  BuildVCOColumns(columns, positions, &columnCount, listType, 0);
  if (box) box->SetStatusText("Searching for libraries");
  // The setting goes before the call it applies to: 0 for library kind 1, then 1 for kind 2. It
  // stays 1 afterwards.
  list->designDividerOnly = 0;
  list->SetLibraryKind(1, false);
  list->designDividerOnly = 1;
  list->SetLibraryKind(2, true);
  // `progress` lives on this stack frame, so the list must not keep its address after the return.
  list->progress = nullptr;
  // An earlier selection could point to a record of the previous search.
  selection = nullptr;
  table.SetTwoLineHeader(true);
  // The columns must be in the table before the rows below write their cells.
  table.SetColumns(columns);
  int i = 0;
  for (VCOShortform* vco = list->head; vco; vco = vco->next, ++i) {
    vco->listItem = i;
    AddVCOToList(*vco, i, table, columns, positions);
  }
  table.AutoSizeColumns(1);
  rowCount = table.ItemCount();
  listFilled = 1;
  return 1;
}

void VCOSelectorGuide::Accept(const platform::ListTable& table) {
  SelectorGuide::Accept(table);
  selection = nullptr;
  const int mark = table.SelectionMark();
  // A mark outside the rows of the last fill leaves the selection null, and so does a row whose
  // item data is not a VCOShortform.
  if (mark >= 0 && mark < rowCount) selection = dynamic_cast<VCOShortform*>(table.ItemData(mark));
}
