// Edits, input checks, recalculation, parameter-list rows and the settings section of the frequency plan.
#include <cstdio>

#include "dataflow/EdListRows.h"
#include "design/MultibandDesign.h"
#include "design/PLLSpecifications.h"
#include "design/TranslationLoopConfig.h"
#include "foundation/SimpleIniFile.h"

// Takes an edit of the design frequency or the modulus and answers 1 only when the plan then
// passes ValidateInputs. The typed frequency is adjusted first, so the checks see the adjusted
// figure and not the raw entry.
int PLLSpecifications::CheckUpdate(int id) {
  if (id == kDesignFreq) {
    double v = designFreq.Value();
    // With this bit set the typed number is a VCO frequency, so it is held inside the VCO limits
    // and not snapped to the output channel grid.
    if (frequencyOptions & kDesignIsVCOFrequency) {
      if (multibandDesign) v = multibandDesign->ClampVCOFrequency(v);
      if (translationLoop) {
        // These limits come after the multi-band clamp, so they decide when both apply. With a
        // loop range of 2.0 to 2.5 GHz, an entry of 2.6 GHz becomes 2.5 GHz.
        if (v < translationLoop->vcoRange.low) v = translationLoop->vcoRange.low;
        if (v > translationLoop->vcoRange.high) v = translationLoop->vcoRange.high;
      }
    } else {
      // Only the snapped frequency is wanted here, so no divider settings are asked for.
      v = SnapToChannel(v, nullptr);
    }
    designFreq.SetValue(v, 0);
  } else if (id != kModulus) {
    // Edits of other parameters end here, with nothing validated and no change announced.
    return 0;
  }
  if (!ValidateInputs(id)) return 0;
  Changed(0x1);
  return 1;
}

// Runs every check even after one has failed, passing the result on through each report, so one
// call can report several bad parameters.
int PLLSpecifications::ValidateInputs(int id) {
  int result = 1;
  if (GetPDFrequency() <= 0)
    result = ReportParamError(id, kPDFreq, kReportCode, "Comparison Frequency must be > 0", result);
  if (GetMinFrequency() <= 0)
    result = ReportParamError(id, kMinFreq, kReportCode, "Min Frequency must be > 0", result);
  if (GetMaxFrequency() <= 0)
    result = ReportParamError(id, kMaxFreq, kReportCode, "Max Frequency must be > 0", result);
  // An inverted range has no channel: every snap would land outside it.
  if (GetMinFrequency() > GetMaxFrequency())
    result = ReportParamError(id, id == kMaxFreq ? kMaxFreq : kMinFreq, kReportCode,
                              "Min Frequency must not be above Max Frequency", result);
  // A design frequency marked as not used is exempt. ApplyContext sets that mark for a translation
  // loop whose mode is not 1.
  if (!(designFreq.GetStateFlags() & ELDoubleFlags::NotUsed) && GetDesignFrequency() <= 0)
    result = ReportParamError(id, kDesignFreq, kReportCode, "Design frequency must be > 0", result);
  // An integer-N plan may carry a zero modulus, so the check applies to fractional-N only.
  if (IsFractionalN() && modulus.Value() <= 0)
    result = ReportParamError(id, kModulus, kReportCode, "Modulus must be > 0", result);
  return result;
}

// Settles the design frequency: a user's value is kept while it still fits the plan, otherwise the
// default replaces it. Without force, nothing happens unless one of the masks is set.
void PLLSpecifications::Calculate(YARecalcManager*, int force) {
  if (!force && inputMask_ == 0 && outputMask_ == 0) return;
  // With a translation loop the design frequency stays as ApplyContext or the last edit left it.
  if (translationLoop) return;
  if (designFreq.GetStateFlags() & ELDoubleFlags::UserOverride) {
    designFreq.ApplyUserOverride(1);
    const double v = designFreq.Value();
    if (IsInOutputRange(v)) {
      // The typed value is kept as the user left it: on the grid, as the edit snapped it.
      if (!(frequencyOptions & kDesignIsVCOFrequency)) designFreq.SetValue(SnapToChannel(v, nullptr), 1);
      return;
    }
    // A VCO frequency may lie far outside the output range and still be valid. With outputs of 100
    // to 200 MHz and bands whose VCO range is 1.9 to 2.1 GHz, a typed 2 GHz fails the first test
    // and is kept by this one.
    if ((frequencyOptions & kDesignIsVCOFrequency) && InMultibandVCORange(v)) return;
  }
  designFreq.SetComputedValue(GetDefaultDesignFrequency(), 1);
}

// The index follows the order of rows_, and the row is looked up by its stored id at each call.
// Without a list the answer is null, so callers must accept a missing row.
EdListRow* PLLSpecifications::Row(int i) const { return listView ? listView->FindRow(rows_[i]) : nullptr; }

// Passing a null list detaches the view: the pointer is stored before the test, and RefreshRows
// and Row then find no list.
void PLLSpecifications::AddRows(EdListRows* list, int parentId) {
  listView = list;
  parentRow_ = parentId;
  if (!list) return;
  if (EdListRow* parent = list->FindRow(parentId)) parent->helpId = kHelpId;
  for (int i = 0; i < 7; ++i) {
    EdListRow* row = list->AddRow("", parentId);
    rows_[i] = row ? row->id : 0;
  }
  // The three reference rows hang under the PD frequency row, so the loop above must have filled
  // rows_[3] first.
  for (int i = 7; i < 10; ++i) {
    EdListRow* row = list->AddRow("", rows_[3]);
    rows_[i] = row ? row->id : 0;
  }
  RefreshRows();
}

// Rebinds all parameters to their rows. It has to run again whenever the PLL type, the translation
// loop or the second modulus changes, because these decide which rows are used and shown.
void PLLSpecifications::RefreshRows() {
  if (!listView) return;
  for (ELVariable* p :
       std::initializer_list<ELVariable*>{&pdFreq, &refDivider, &refDivExt, &refDoubler, &designFreq,
                                          &minFreq, &maxFreq, &channelSpacing, &modulus, &modulus2})
    p->ReleaseCells();
  minFreq.CreateCells(Row(0));
  maxFreq.CreateCells(Row(1));
  channelSpacing.CreateCells(Row(2));
  pdFreq.CreateCells(Row(3));
  refDivider.CreateCells(Row(7));
  refDoubler.CreateCells(Row(8));
  refDivExt.CreateCells(Row(9));
  const bool loop = translationLoop != nullptr;
  auto show = [](EdListRow* row, bool on) {
    if (row) row->SetVisible(on ? 1 : 0);
  };
  show(Row(0), true);
  show(Row(1), true);
  show(Row(3), true);
  // A translation loop hides the channel spacing and the reference divider and shows the external
  // reference divider in their place.
  show(Row(2), !loop);
  show(Row(7), !loop);
  show(Row(8), refDoublerAvailable != 0);
  show(Row(9), loop);
  // Rows 4 to 6 change hands with the type: the design frequency sits in row 4 for integer-N but
  // in row 6 for fractional-N, below the two moduli. This is why all cells are released before new
  // ones are created.
  if (pllType == 0) {
    designFreq.CreateCells(Row(4));
    show(Row(4), true);
    show(Row(5), false);
    show(Row(6), false);
  } else if (pllType == 1) {
    modulus.CreateCells(Row(4));
    modulus2.CreateCells(Row(5));
    designFreq.CreateCells(Row(6));
    show(Row(4), true);
    show(Row(5), (frequencyOptions & kSecondModulus) != 0);
    show(Row(6), true);
    modulus.SetEditable(0);
    modulus2.SetEditable(0);
  }
  pdFreq.SetEditable(0);
  channelSpacing.SetEditable(0);
  minFreq.SetEditable(0);
  maxFreq.SetEditable(0);
  refDivExt.SetEditable(0);
  designFreq.SetEditable(1);
  listView->RecalcLayout();
}

bool PLLSpecifications::WriteSettingsSection(SimpleIniFile& settings) const {
  settings.SelectSection("Specifications", true);
  if (IsFixedFrequency()) {
    settings.SetDouble("Frequency", GetMinFrequency(), true);
  } else {
    settings.SetDouble("MinFrequency", GetMinFrequency(), true);
    settings.SetDouble("MaxFrequency", GetMaxFrequency(), true);
  }
  settings.SetDouble("PDFrequency", GetPDFrequency(), true);
  settings.SetDouble("ChSpc", GetChannelSpacing(), true);
  settings.SetString("Type", IsFractionalN() ? "FractionalN" : "IntegerN", true);
  settings.SetDouble("DesignFrequency", GetDesignFrequency(), true);
  // The mode bit alone is not enough, since the bands are read through the pointer; both must be
  // present.
  const bool multiband = HasMultipleRanges() && multibandDesign;
  settings.SetInt("MultipleRanges", multiband ? multibandDesign->count : 0, true);
  if (!multiband) return false;
  int k = 1;
  // Sections are numbered from Range1 in list order. The MultipleRanges figure comes from count
  // and not from this walk, so the two must agree.
  for (const FreqBand* b = multibandDesign->head; b; b = b->next, ++k) {
    char name[32];
    std::snprintf(name, sizeof name, "Range%d", k);
    settings.SelectSection(name, true);
    // Band limits are written in MHz, unlike the frequencies above, which go out unscaled: a limit
    // of 1.8e9 is written as 1800.
    settings.SetDouble("Fmin_MHz", b->fmin / 1e6, true);
    settings.SetDouble("Fmax_MHz", b->fmax / 1e6, true);
    settings.SetInt("VCOdiv", b->vcoDivider, true);
  }
  return true;
}
