// FrequencyAnalysis: design-record transfer, the document section, the chip-programming section and the rows.
#include <algorithm>
#include <cmath>

#include "analysis/AnalysisFlags.h"
#include "analysis/FrequencyAnalysis.h"
#include "analysis/FrequencyAnalysisHost.h"
#include "analysis/ReportFigureSink.h"
#include "dataflow/EdListRow.h"
#include "dataflow/EdListRows.h"
#include "dataflow/LoadedCount.h"
#include "design/PLLContext.h"
#include "design/PLLSpecifications.h"
#include "design/RecordVersion.h"
#include "foundation/CheckedInt.h"
#include "foundation/Rounding.h"
#include "foundation/SimpleIniFile.h"
#include "models/LoadOrKeep.h"
#include "platform/core/Archive.h"

// Moves the analysis settings between the design record, the document section, the
// chip-programming section and the parameter rows. ApplyContext takes over the moduli and limits
// first, then the frequencies, and last the band and display flags, because each step reads what
// the one before it set. Loading goes through a keep-or-restore step, so a refused section leaves
// the former settings in place, and the divider words are derived again instead of being stored.
// The row code depends on the order in which the rows were added.
void FrequencyAnalysis::ApplyContext(const PLLContext& ctx) {
  flags_ = ctx.IsTranslationLoop() ? (flags_ | AnalysisFlags::kTranslationLoop)
                                   : (flags_ & ~AnalysisFlags::kTranslationLoop);
  // A modulus of 1 has no fraction to set and is treated as integer-N: 1 and negative values
  // become 0, while 1000 stays 1000.
  modulus_ = ctx.modulus == 1 ? 0 : std::max(0, ctx.modulus);
  modulus2_ = std::max(0, ctx.modulus2);
  // Read before RefreshDividerLimits, which overwrites the step with the channel spacing.
  const double stepBefore = analysisAt.GetIncrement();
  RefreshDividerLimits();

  PLLSpecifications* spec = host_ ? host_->GetSpecifications() : nullptr;
  std::string ignored;
  if (ctx.ResetsOtherParameters()) {
    maxFreq.SetValue(1e8, 1);
    minFreq.SetValue(NewDesignMinFrequency(ctx.loopFilter.loopBandwidth), 1);
    pointsPerDecade.SetValue(10, 1);
    if (spec) analysisAt.SetValue(spec->GetDesignFrequency(), 1);
    SyncDividerParameters(kAnalysisAt, ignored);
    if (!ctx.IsFixedFrequency()) {
      // A 10 MHz output span gives 200 kHz before rounding. Fractional-N uses the rounded step as
      // it is, but integer-N cannot step finer than divider times PD frequency: with 1 and 1 MHz
      // the step is at least 1 MHz.
      const double h = RoundToDecadeStep((ctx.maxOutputFrequency - ctx.minOutputFrequency) / 50, false);
      const double step = ctx.IsFractionalN() ? h : std::max(h, ctx.feedbackPathDivider * ctx.pdFrequency);
      analysisAt.SetStepIncrement(step);
    }
    // Runs after the new minimum frequency is set, since the report compares its items with that
    // range.
    if (ReportFigureSink* report = host_ ? host_->GetReport() : nullptr)
      report->DisableItemsOutsideRange(minFreq.Value(), 1e8);
  } else {
    maxFreq.SetValue(ctx.freqDomainMaxFrequency, 1);
    minFreq.SetValue(ctx.freqDomainMinFrequency, 1);
    pointsPerDecade.SetValue(ctx.freqDomainPointsPerDecade, 1);
    // A recorded frequency outside the output range, as after a change of plan, is replaced by the
    // design frequency.
    const bool inRange =
        ctx.minOutputFrequency <= ctx.analysisFrequency && ctx.analysisFrequency <= ctx.maxOutputFrequency;
    if (inRange)
      analysisAt.SetValue(ctx.analysisFrequency, 1);
    else if (spec)
      analysisAt.SetValue(spec->GetDesignFrequency(), 1);
    // The design's own step stays while it still moves along the channel grid, so that a re-configuration
    // that keeps the channel plan changes nothing.
    const double spacing = spec ? spec->GetChannelSpacing() : 0;
    // An old step of 1 MHz over a 200 kHz spacing is 5 channels and is kept; over 300 kHz it is
    // 3.33 channels, so the spacing itself stays as the step. The tolerance grows with the count
    // to absorb rounding, and without a spacing the result is 0 and nothing is restored.
    const double channels = spacing > 0 ? stepBefore / spacing : 0;
    if (channels >= 1 && std::abs(channels - std::round(channels)) <= 1e-9 * channels)
      analysisAt.SetStepIncrement(stepBefore);
    SyncDividerParameters(kAnalysisAt, ignored);
  }

  const std::uint32_t vco = host_ ? host_->GetVCOOptions() : 0;
  // Cleared before being set again, so that options of the previous VCO do not linger.
  flags_ &= ~(AnalysisFlags::kBandKvNote | AnalysisFlags::kBandNote | AnalysisFlags::kBandLowSide);
  if (vco & 0x4) flags_ |= AnalysisFlags::kBandKvNote;
  if (vco & 0x200) flags_ |= AnalysisFlags::kBandNote;
  if (vco & 0x400) flags_ |= AnalysisFlags::kBandLowSide;
  // Forced, because another VCO can change the names, the "Nominal" entry or the default side
  // while the transition state stays the same.
  UpdateVCOBandChoice(1);

  flags_ &= ~(AnalysisFlags::kHideRefSpurs | AnalysisFlags::kHideFmResponse | AnalysisFlags::kHideAcp);
  if (ctx.LibraryChipHasExtOption(8)) flags_ |= AnalysisFlags::kHideRefSpurs;
  if (ctx.LibraryChipHasExtOption(16)) flags_ |= AnalysisFlags::kHideFmResponse;
  if (ctx.LibraryChipHasExtOption(32)) flags_ |= AnalysisFlags::kHideAcp;
}

// The divider words are left out, as they can be worked out again from the analysis frequency and
// the moduli.
void FrequencyAnalysis::FillContext(PLLContext& ctx) const {
  ctx.freqDomainMaxFrequency = maxFreq.Value();
  ctx.freqDomainMinFrequency = minFreq.Value();
  ctx.freqDomainPointsPerDecade =
      CheckedInt(pointsPerDecade.Value(), kMinPointsPerDecade, kMaxPointsPerDecade);
  ctx.analysisFrequency = analysisAt.Value();
}

// The order of the fields written here is the order in which Load reads them, so a change to
// either needs the other and a new version number.
void FrequencyAnalysis::Serialize(platform::Archive& ar, int modulus, int modulus2) {
  if (ar.IsStoring()) {
    ar.WriteInt16(kArchiveVersion);
    ar.WriteInt32(legacyWord_);
    ar.WriteUInt32(flags_);
    for (ELDouble* p : {&minFreq, &maxFreq, &pointsPerDecade, &analysisAt}) p->Serialize(ar);
    YALogarithmicRange grid = pass_.Grid();
    grid.Serialize(ar);
    mask_.Serialize(ar);
    bandSel.Serialize(ar);
    return;
  }
  // A section that cannot be taken puts back the one written just before, so the analysis is as it was;
  // the side remembered while the list says "N/A" is in no section and is put back by hand.
  const int rememberedSide = storedBandChoice_;
  try {
    // The first function writes the present section and so ends in the storing branch above; only
    // the second one reads.
    LoadOrKeep(
        ar, [this](platform::Archive& a) { Serialize(a, modulus_, modulus2_); },
        [this](platform::Archive& a) { Load(a); });
  } catch (...) {
    storedBandChoice_ = rememberedSide;
    throw;
  }
  // Set only after a successful load, so a refused section leaves the old moduli too. The sync
  // then derives the divider words from the loaded frequency and these moduli.
  modulus_ = modulus == 1 ? 0 : std::max(0, modulus);
  modulus2_ = std::max(0, modulus2);
  std::string ignored;
  SyncDividerParameters(kAnalysisAt, ignored);
}

// Version 1 holds the four settings and the grid, 2 adds the mask, 3 the extra word and the band
// selection, and 4 the flags. Both extra words come before the settings in the stream.
void FrequencyAnalysis::Load(platform::Archive& ar) {
  const int v = ReadRecordVersion(ar, "FreqDomain", kArchiveVersion);
  legacyWord_ = 0;
  flags_ = 0;
  if (v >= 3) legacyWord_ = ar.ReadInt32();
  // Version 3 had no flag word, so a nonzero extra word stands in for the one band flag.
  if (v == 3 && legacyWord_ != 0) flags_ = AnalysisFlags::kBandKvNote;
  if (v >= 4) flags_ = ar.ReadUInt32();
  for (ELDouble* p : {&minFreq, &maxFreq, &pointsPerDecade, &analysisAt}) p->Serialize(ar);
  // Bounds the settings refuse when typed; Min above Max is kept, as typing keeps it, and only stops the
  // pass.
  CheckLoadedPositive(ar, "FreqDomain", minFreq);
  CheckLoadedPositive(ar, "FreqDomain", maxFreq);
  // The copy is filled from the archive and then handed back, as the pass takes a new grid through
  // SetGrid.
  YALogarithmicRange grid = pass_.Grid();
  grid.Serialize(ar);
  pass_.SetGrid(grid);
  if (v >= 2) {
    mask_.Serialize(ar);
  } else {
    // Without this the mask from before the load would stay with a section that has none.
    mask_.Reset();
  }
  if (v >= 3) {
    bandSel.Serialize(ar);
    TakeStoredBandChoice();
  }
  // Checked last, so that putting back a kept section whose count came from elsewhere restores all of it.
  CheckLoadedCount(ar, "FreqDomain", pointsPerDecade, kMinPointsPerDecade, kMaxPointsPerDecade);
}

// The band update after loading rebuilds the list and would select the default side: the side the
// document's list shows becomes the remembered choice, as when leaving an overlap.
void FrequencyAnalysis::TakeStoredBandChoice() {
  if (bandSel.GetChoiceCount() < 2) return;  // "N/A" only
  // Asked of the list itself: bandChoices_ still describes the list from before the load, so
  // GetBandChoiceId could give the wrong side.
  const int id = bandSel.GetOptionIndex();
  if (id >= 0 && id <= 2) storedBandChoice_ = id;
}

// The design record is present only while a document is read or written. At other times the
// current moduli are passed, so loading the part alone keeps them.
void FrequencyAnalysis::SerializePart(platform::Archive& ar) {
  const PLLContext* design = host_ ? host_->GetArchiveContext() : nullptr;
  if (design)
    Serialize(ar, design->modulus, design->modulus2);
  else
    Serialize(ar, modulus_, modulus2_);
}

void FrequencyAnalysis::WriteProgramSettings(SimpleIniFile& ini) const {
  ini.SelectSection("FreqDomain", true);
  ini.SetDouble("Frequency", analysisAt.Value(), true);
  ini.SetInt("INT", CheckedInt(intN.Value()), true);
  // The key is written only when the modulus is in use, so an integer-N design gets INT without a
  // FRAC entry.
  if (modulus_ > 0) ini.SetInt("FRAC", CheckedInt(fracF.Value()), true);
  if (modulus2_ > 0) ini.SetInt("FRAC2", CheckedInt(frac2.Value()), true);
  ini.SelectSection(nullptr, false);
}

// UpdateRowStates finds rows by position, so their order is fixed: the three divider rows sit
// under the analysis row as N, F and F2, and the band row comes last in the group.
void FrequencyAnalysis::AddParameterRows(EdListRows* list, int parent) {
  rows_ = list;
  if (!list) return;
  EdListRow* group = list->AddRow(GetName().c_str(), parent);
  if (!group) return;
  groupRow_ = group->id;
  for (ELDouble* p : {&minFreq, &maxFreq, &pointsPerDecade, &analysisAt}) {
    EdListRow* row = list->AddRow("", groupRow_);
    if (!row) continue;
    p->CreateCells(row);
    if (p == &analysisAt) analysisRow_ = row;
  }
  // If the analysis row could not be added, the divider rows have no parent and are left out.
  for (ELDouble* p : {&intN, &fracF, &frac2}) {
    EdListRow* row = analysisRow_ ? list->AddRow("", analysisRow_->id) : nullptr;
    if (row) p->CreateCells(row);
  }
  if (EdListRow* row = list->AddRow("", groupRow_)) bandSel.CreateCells(row);
  UpdateRowStates();
}

void FrequencyAnalysis::SetRowExpanded(int state) {
  if (EdListRow* row = rows_ ? rows_->FindRow(groupRow_) : nullptr) row->SetExpanded(state);
}

// Everything is first made visible and editable, then hidden as needed, so no state from an
// earlier design remains. Before the rows exist it does nothing, which lets RefreshDividerLimits
// call it at any time.
void FrequencyAnalysis::UpdateRowStates() {
  if (!rows_ || groupRow_ < 0) return;
  const bool translation = (flags_ & AnalysisFlags::kTranslationLoop) != 0;
  for (EdListRow* row : rows_->GetChildren(groupRow_)) row->SetVisible(1);
  for (ELDouble* p : {&minFreq, &maxFreq, &pointsPerDecade, &analysisAt, &intN, &fracF, &frac2})
    p->SetEditable(1);
  if (analysisRow_) {
    const std::vector<EdListRow*> dividers = rows_->GetChildren(analysisRow_->id);
    // With a modulus of 1000 and no second one this gives true, true, false. A translation loop
    // hides all three.
    const bool shown[] = {!translation, !translation && modulus_ > 0, !translation && modulus2_ > 0};
    for (std::size_t i = 0; i < dividers.size() && i < 3; ++i) dividers[i]->SetVisible(shown[i]);
  }
  const std::vector<EdListRow*> group = rows_->GetChildren(groupRow_);
  // The last child is the band row, shown only for a VCO with band notes.
  if (!group.empty())
    group.back()->SetVisible((flags_ & (AnalysisFlags::kBandKvNote | AnalysisFlags::kBandNote)) != 0);
  rows_->RecalcLayout();
}
