// LoopFilter: construction, design modes, editability, rows, validation, design-record values and archive.
#include "loopfilter/LoopFilter.h"

#include <cmath>

#include "dataflow/EdListRows.h"
#include "dataflow/YADataSource.h"
#include "design/LoopFilterContext.h"
#include "design/RecordVersion.h"
#include "loopfilter/LoopFilterHost.h"
#include "loopfilter/LoopFilterViews.h"
#include "loopfilter/ParamChecks.h"
#include "platform/core/Archive.h"

namespace {
// Holds the design parameters that the topologies share and gives neutral answers for the
// operations a topology may override. An edit enters through CheckUpdate, which re-reads the mode
// or validates one value and then reports the kind of change to the data source. The design mode
// and the presence flags steer the rest: which rows show, which fields can be edited, which checks
// run and which values reach the context. The mode is kept twice, as a number and as the text of
// the choice, and SetDesignMode brings the two into line.
const char* const kModeTexts[] = {"Phase Margin", "Pole / Zero", "Components"};
}  // namespace

LoopFilter::LoopFilter(LoopFilterContext& ctx, YADataSource* source, LoopFilterHost* system)
    : source(source), system(system) {
  modeChoice.Init("Specify:", this, kIdMode, nullptr, ELModelFlags::TextList, 20181);
  BuildDesignModeChoices();
  // The view is still null, so no rows are touched. A virtual call made from a constructor reaches
  // the base version, so a topology's own SetEditableForMode does not run here.
  SetDesignMode(ctx.designMode == kPoleZero ? kPoleZero : kPhaseMargin);
  loopBandwidth.Init("Loop Bandwidth", this, kIdBandwidth, "Hz", ctx.loopBandwidth, 0x30, 20182);
  phaseMargin.Init("Phase Margin", this, kIdPhaseMargin, "deg", ctx.phaseMargin, 0x30, 20181);
  zero.Init("Zero Loc.", this, kIdZero, "Hz", ctx.zero, 0x30, 20183);
  pole.Init("Pole Loc.", this, kIdPole, "Hz", ctx.pole, 0x30, 20183);
  pole2.Init("Pole 2 Loc.", this, kIdPole2, "Hz", ctx.pole2, 0x830, 20183);
  pole3.Init("Pole 3 Loc.", this, kIdPole3, "Hz", ctx.pole3, 0x830, 20183);
  q.Init("Q", this, kIdQ, "", ctx.q, 0, 20183);
  q.SetComputedMark(1);
}

LoopFilter::~LoopFilter() = default;

void LoopFilter::Changed(std::uint32_t mask) {
  if (source) source->Changed(mask);
}

void LoopFilter::BuildDesignModeChoices() {
  // Copied, because the options are emptied before the text is selected again.
  std::string selected = modeChoice.GetText();
  const bool barred = (optionBits & kPoleZeroBarred) != 0;
  // Only the text falls back here; designMode keeps its value until SetDesignMode runs.
  if (barred && selected == kModeTexts[kPoleZero]) selected = kModeTexts[kPhaseMargin];
  modeChoice.ResetOptions();
  modeChoice.AddOption(kModeTexts[kPhaseMargin]);
  if (!barred) modeChoice.AddOption(kModeTexts[kPoleZero]);
  modeChoice.AddOption(kModeTexts[kComponents]);
  if (!modeChoice.SetSelectionText(selected.c_str(), 1)) modeChoice.SelectIndex(0, 1);
}

int LoopFilter::SetDesignMode(int mode) {
  const bool barred = (optionBits & kPoleZeroBarred) != 0;
  if (mode == -1) {
    const std::string& text = modeChoice.GetText();
    if (text == kModeTexts[kPhaseMargin]) {
      designMode = kPhaseMargin;
    } else if (text == kModeTexts[kPoleZero]) {
      // A barred Pole / Zero choice becomes Phase Margin, and the text is corrected so that it
      // does not disagree with the mode.
      designMode = barred ? kPhaseMargin : kPoleZero;
      if (barred) modeChoice.SetSelectionText(kModeTexts[kPhaseMargin], 1);
    } else if (text == kModeTexts[kComponents]) {
      designMode = kComponents;
    } else {
      return 0;
    }
  } else if (mode >= kPhaseMargin && mode <= kComponents) {
    designMode = (mode == kPoleZero && barred) ? kPhaseMargin : mode;
    modeChoice.SetSelectionText(kModeTexts[designMode], 1);
  } else {
    return 0;
  }
  // Needs the new designMode, which picks the row of the editability table.
  SetEditableForMode();
  // Pole 2 counts as computed only in Phase Margin mode: its user override is dropped there, its
  // computed mark in the other two modes.
  if (designMode == kPhaseMargin)
    pole2.ClearUserOverride(0);
  else
    pole2.SetComputedMark(0);
  return 1;
}

int LoopFilter::CheckUpdate(int id) {
  if (id < kIdMode || id > kIdQ) return 0;
  if (id == kIdMode) {
    if (!SetDesignMode(-1)) return 0;
    // The result is not used: the mode change stands and is announced even when a parameter fails
    // its check.
    ValidateParameters(-1);
    Changed(kChangedMode);
    return 1;
  }
  // The base's own checks: a topology's override checks only its components for an id.
  if (!LoopFilter::ValidateParameters(id)) return 0;
  Changed(kChangedDesign);
  return 1;
}

int LoopFilter::Notify(int, int, int) { return 0; }

void LoopFilter::SetEditableForMode() {
  if (!view) return;
  // Cells are released first because the presence flags may have changed since they were bound,
  // and each parameter is bound again only if still present.
  pole2.ReleaseCells();
  pole3.ReleaseCells();
  q.ReleaseCells();
  rows[7]->SetVisible(0);
  if (pole2Present) {
    pole2.CreateCells(rows[5]);
    rows[5]->SetVisible(1);
    // Q and pole 3 are looked at only when pole 2 is present, so without pole 2 their flags show
    // nothing.
    if (qPresent && qRow) {
      q.CreateCells(qRow);
      qRow->SetVisible(1);
    }
    if (pole3Present) {
      pole3.CreateCells(rows[6]);
      rows[6]->SetVisible(1);
    } else {
      rows[6]->SetVisible(0);
    }
  } else {
    rows[5]->SetVisible(0);
    rows[6]->SetVisible(0);
    if (qRow) qRow->SetVisible(0);
  }
  // Columns: bandwidth, phase margin, zero, pole, pole 2, pole 3, Q.
  static const int kEditable[3][7] = {{1, 1, 0, 0, 1, 1, 1}, {1, 0, 1, 1, 1, 1, 1}, {0, 0, 0, 0, 0, 0, 0}};
  // The order must match the columns of the table above.
  ELDouble* params[7] = {&loopBandwidth, &phaseMargin, &zero, &pole, &pole2, &pole3, &q};
  for (int i = 0; i < 7; ++i) params[i]->SetEditable(kEditable[designMode][i]);
  if (designMode == kPhaseMargin) pole2.SetComputedMark(1);
}

void LoopFilter::AddParameterRows(EdListRows* list, int parent) {
  if (!list) return;
  view = list;
  // The row places are fixed: 0 mode, 1 bandwidth, 2 phase margin, 3 zero, 4 pole, 5 pole 2, 6
  // pole 3; row 7 is kept hidden here.
  for (EdListRow*& row : rows) row = view->AddRow("", parent, -1, -2);
  modeChoice.CreateCells(rows[0]);
  modeChoice.SetEditable(1);
  loopBandwidth.CreateCells(rows[1]);
  phaseMargin.CreateCells(rows[2]);
  zero.CreateCells(rows[3]);
  pole.CreateCells(rows[4]);
  for (int i = 0; i <= 4; ++i) rows[i]->SetVisible(1);
  // The Q row hangs under the row of pole 2, so it can be added only once rows[5] exists.
  if (qPresent) qRow = view->AddRow("", rows[5]->id, -1, -2);
  SetEditableForMode();
}

void LoopFilter::RemoveParameterRows() {
  if (!view) return;
  modeChoice.ReleaseCells();
  for (ELDouble* p : {&loopBandwidth, &phaseMargin, &zero, &pole, &pole2, &pole3, &q}) p->ReleaseCells();
  // The Q row goes before the loop removes its parent, rows[5].
  if (qRow) view->RemoveRow(qRow);
  qRow = nullptr;
  for (EdListRow*& row : rows) {
    view->RemoveRow(row);
    row = nullptr;
  }
}

ELDouble* LoopFilter::PoleParameter(int number) {
  switch (number) {
    case 1:
      return &pole;
    case 2:
      return &pole2;
    case 3:
      return &pole3;
    default:
      return nullptr;
  }
}

void LoopFilter::ApplyPoleAssignments() {
  for (int i = 0; i < poleAssignmentCount && i < 3; ++i) {
    PoleAssignment& a = poleAssignments[i];
    // A number outside 1 to 3 leaves the entry unbound. If two entries name the same pole, both
    // bind to it and the later label stands.
    a.bound = PoleParameter(a.pole);
    if (a.bound) a.bound->Rename(a.label.c_str());
  }
}

void LoopFilter::FillLoopFilterContext(LoopFilterContext& ctx) {
  ctx.loopBandwidth = loopBandwidth.Value();
  ctx.phaseMargin = phaseMargin.Value();
  ctx.zero = zero.Value();
  ctx.pole = pole.Value();
  ctx.designMode = designMode;
  // The value of an absent pole or Q leaves the context's own value in place; the flags below are
  // written in every case, so a reader can tell.
  if (pole2Present) ctx.pole2 = pole2.Value();
  if (pole3Present) ctx.pole3 = pole3.Value();
  if (qPresent) ctx.q = q.Value();
  ctx.pole2Present = pole2Present;
  ctx.pole3Present = pole3Present;
  ctx.qPresent = qPresent;
}

int LoopFilter::ValidateParameters(int id) {
  ParamChecks checks(source, id, kRecalcCode);
  auto check = [&](bool failed, int paramId, const char* text) { checks.Check(failed, paramId, text); };
  const double pm = phaseMargin.Value();
  if (designMode == kPhaseMargin)
    check(pm <= 0 || pm >= 90, kIdPhaseMargin, "Phase Margin must be between 0 and 90 deg");
  if (designMode == kPoleZero) {
    check(zero.Value() <= 0, kIdZero, "Location of Zero must be > 0");
    check(pole.Value() <= 0, kIdPole, "Location of Pole must be > 0");
    check(pole2.Value() <= 0, kIdPole2, "Location of Pole must be > 0");
  }
  check(loopBandwidth.Value() <= 0, kIdBandwidth, "Loop Bandwidth must be > 0");
  // At Q = 0.5 the pair falls together into a double real pole, and below it splits into two real
  // ones, so a complex pair needs more.
  check(q.Value() <= 0.5, kIdQ, "Pole Q must be > 0.5");
  return checks.Result();
}

void LoopFilter::Build() {
  if (designMode == kComponents) return;
  // Components mode is entered and announced before the snap, so IsDesignDriven already answers 0
  // when the component change goes out.
  SetDesignMode(kComponents);
  Changed(kChangedMode);
  SnapToPreferredValues(kSnapToPreferred, 0);
  Changed(kChangedComponent);
}

double LoopFilter::GetPoleRatios(double* qOut) {
  if (!qOut) return 10.0;
  *qOut = 1.6;
  return 3.3;
}

double LoopFilter::GetNoiseLimitedResistance() {
  double kv = 0;
  const double pn = system ? system->GetInBandPhaseNoise(&kv) : 0.0;
  // The in-band noise becomes an rms phase density, times the bandwidth a frequency density, and
  // divided by kv a tuning voltage density. For -90 dBc/Hz, 100 kHz and 50 MHz/V that is 8.9e-8
  // V/√Hz, and v²/4kT gives about 483 kΩ.
  const double v = std::sqrt(2.0) * std::pow(10.0, pn / 20.0) * loopBandwidth.Value() / kv;
  return v * v / kFourKT;
}

int LoopFilter::ExportEvalBoard(EvalBoard& board) {
  board.AddError("Eval boards not available for this filter");
  return 0;
}

int LoopFilter::GetEvalBoardNetlist(std::string& text) {
  text = "Eval boards not available for this filter";
  return 0;
}

YAOpAmp* LoopFilter::GetOpAmp() { return nullptr; }
void LoopFilter::AddDCError(IntegrationContext&) {}
int LoopFilter::SnapToPreferredValues(int, int) { return 0; }
int LoopFilter::BindSchematicText(LoopFilterValueViews*) { return 0; }
int LoopFilter::UnbindSchematicText(LoopFilterValueViews*) { return 0; }
std::complex<double> LoopFilter::Impedance(double) { return {0.0, 0.0}; }
// Writes nothing to out, so a topology has to override this to give range results; ImpedanceGrid
// needs only Impedance.
void LoopFilter::ImpedanceRange(const YARange&, Vector<std::complex<double>>&) {}
double LoopFilter::OutputNoiseDensity(double) { return 0.0; }

// LoopGain uses the single-point form, so an override of this one must agree with Impedance or the
// analyses and the bandwidth search drift apart.
void LoopFilter::ImpedanceGrid(const double* f, int n, std::complex<double>* out) {
  for (int i = 0; i < n; ++i) out[i] = Impedance(f[i]);
}

void LoopFilter::NoiseDensityGrid(const double* f, int n, double* out) {
  for (int i = 0; i < n; ++i) out[i] = OutputNoiseDensity(f[i]);
}

double LoopFilter::InitState(IntegrationContext&, Vector<double>&, double) { return 0.0; }
void LoopFilter::FillStateMatrix(Vector<Vector<double>>&, Vector<double>&) {}
// 0 asks for a shorter step, so the base never accepts one and a topology simulated in time has to
// override this.
int LoopFilter::TimeStep(IntegrationContext&, Vector<double>&, const Vector<double>&) { return 0; }
void LoopFilter::ApplyFastlock(FastlockContext&, Vector<double>&) {}
void LoopFilter::WriteOutputVoltage(IntegrationContext&, const Vector<double>&) {}
void LoopFilter::Synthesize(YARecalcManager*) {}
void LoopFilter::ApplyPLLContext(PLLContext&, int) {}
void LoopFilter::FillOpAmpData(PLLContext&) {}

std::complex<double> LoopFilter::LoopGain(double f) {
  const std::complex<double> g = system ? system->GetOpenLoopGainFactor(f) : std::complex<double>(0.0, 0.0);
  return g * Impedance(f);
}

void LoopFilter::Serialize(platform::Archive& ar) {
  if (ar.IsStoring()) {
    ar.WriteInt16(kArchiveVersion);
    ar.WriteInt32(pole2Present);
    ar.WriteInt32(designMode);
    ar.WriteInt32(qPresent);
    ar.WriteInt32(pole3Present);
    modeChoice.Serialize(ar);
    // Pole 3 and Q come last because records before version 3 end at the zero; the load below
    // depends on this order.
    for (ELDouble* p : {&loopBandwidth, &phaseMargin, &pole, &pole2, &zero, &pole3, &q}) p->Serialize(ar);
    return;
  }
  LoadKeepingOnFailure([&] {
    const int version = ReadRecordVersion(ar, "loop-filter", kArchiveVersion);
    const int hasPole2 = ar.ReadInt32();
    const int mode = ar.ReadInt32();
    // Checked before any member is set, since the mode serves as an index into the texts and the
    // editability table.
    if (mode < kPhaseMargin || mode > kComponents)
      ar.Fail("loop-filter record: unknown design mode " + std::to_string(mode));
    // Older records do not carry these two flags, so the filter keeps its present ones.
    int hasQ = qPresent;
    int hasPole3 = pole3Present;
    if (version >= 3) {
      hasQ = ar.ReadInt32();
      hasPole3 = ar.ReadInt32();
    }
    pole2Present = hasPole2;
    designMode = mode;
    qPresent = hasQ;
    pole3Present = hasPole3;
    modeChoice.Serialize(ar);
    for (ELDouble* p : {&loopBandwidth, &phaseMargin, &pole, &pole2, &zero}) p->Serialize(ar);
    if (version >= 3) {
      pole3.Serialize(ar);
      q.Serialize(ar);
    }
  });
}

std::vector<std::uint8_t> LoopFilter::BackupBytes() {
  platform::Archive backup = platform::Archive::ForStoring();
  // Serialize is virtual, so the backup holds the topology's whole record and not just the base
  // part.
  Serialize(backup);
  return backup.Bytes();
}

void LoopFilter::RestoreFrom(const std::vector<std::uint8_t>& bytes) {
  try {
    platform::Archive restore = platform::Archive::FromBytes(bytes);
    // The backup was written in the current version, so pole 3 and Q are restored too, even when
    // the record that failed was an older one.
    Serialize(restore);
  } catch (const platform::ArchiveError&) {
  }
}
