// OscillatorPhaseNoise: parameter-list rows, exchange with the design record, and the archive form.
#include <array>
#include <initializer_list>
#include <string>

#include "dataflow/EdListRows.h"
#include "design/ParamValueBinding.h"
#include "design/PhaseNoiseData.h"
#include "design/RecordVersion.h"
#include "models/LoadOrKeep.h"
#include "models/OscillatorPhaseNoise.h"
#include "platform/core/Archive.h"

// Shows the phase-noise parameters in a parameter list and exchanges them with the design record
// and the archive. One row holds the kind, and UpdateRows deals the five rows below it out again
// whenever the kind or the visibility changes. Rows are remembered by id and looked up at each
// update. ApplyData and Load bring the segments up to date before the options, because "Table" is
// offered only when segments exist. Store and Load must walk the same fields in the same order.
void OscillatorPhaseNoise::CreateRows(EdListRows* list, int parentRowId) {
  list_ = list;
  if (!list) return;
  EdListRow* row = list->AddRow("", parentRowId);
  if (!row) return;
  modelRow_ = row->id;
  model.CreateCells(row);
  // Five rows are enough: Leeson, the kind with the most parameters, fills exactly five. An id of
  // 0 marks a row the list did not supply.
  for (int& id : valueRows_) {
    EdListRow* value = list->AddRow("", modelRow_);
    id = value ? value->id : 0;
  }
  UpdateRows();
}

void OscillatorPhaseNoise::SetShown(int shown) {
  if (shown == shown_) return;
  shown_ = shown;
  UpdateRows();
}

void OscillatorPhaseNoise::UpdateRows() {
  if (!list_) return;
  auto show = [&](int id, bool on) {
    if (EdListRow* r = list_->FindRow(id)) r->SetVisible(on ? 1 : 0);
  };
  if (!shown_) {
    show(modelRow_, false);
    for (int id : valueRows_) show(id, false);
    list_->RecalcLayout();
    return;
  }
  show(modelRow_, true);
  ELDouble* all[] = {&floor, &corner, &flicker, &level, &offset, &power, &q, &noiseFigure, &testFrequency};
  // All nine let go of their cells first, because a row passes from one parameter to another: the
  // second row shows Corner Freq. for kind 1 but Phase Noise for kind 2.
  for (ELDouble* p : all) p->ReleaseCells();
  ELDouble* placed[5] = {};
  switch (kind_) {
    case 1:
      placed[0] = &floor, placed[1] = &corner, placed[2] = &flicker;
      break;
    case 2:
      placed[0] = &floor, placed[1] = &level, placed[2] = &offset, placed[3] = &flicker;
      break;
    case 3:
      placed[0] = &power, placed[1] = &q, placed[2] = &noiseFigure, placed[3] = &flicker,
      placed[4] = &testFrequency;
      break;
    case 4:
      placed[0] = &floor;
      break;
    default:
      break;
  }
  for (int i = 0; i < 5; ++i) {
    if (placed[i]) {
      placed[i]->CreateCells(list_->FindRow(valueRows_[i]));
      placed[i]->SetEditable(1);
    }
    // Rows the kind leaves empty are hidden, so kind 0 shows none of the five.
    show(valueRows_[i], placed[i] != nullptr);
  }
  list_->RecalcLayout();
}

namespace {

// The nine values in the record's order.
template <class Noise, class Data>
auto NineValues(Noise& pn, Data& d) {
  // The member types are deduced because constness differs: ApplyData passes a const record,
  // FillData a const description. One list of pairs thus serves both directions.
  struct Pair {
    decltype(&d.floor) record;
    decltype(&pn.floor) parameter;
  };
  return std::array<Pair, 9>{{{&d.floor, &pn.floor},
                              {&d.corner, &pn.corner},
                              {&d.flickerCorner, &pn.flicker},
                              {&d.pointLevel, &pn.level},
                              {&d.pointOffset, &pn.offset},
                              {&d.resonatorPower, &pn.power},
                              {&d.loadedQ, &pn.q},
                              {&d.noiseFigure, &pn.noiseFigure},
                              {&d.testFrequency, &pn.testFrequency}}};
}

}  // namespace

void OscillatorPhaseNoise::ApplyData(const PhaseNoiseData& d) {
  for (const auto& v : NineValues(*this, d)) SetFromParamValue(*v.parameter, *v.record, 1);
  pointTable = d.pointTable;
  tableFloors = d.tableFloors;
  carrierFrequencies = d.carrierFrequencies;
  BuildTableSegments();
  RebuildModelOptions();
  // Comes after the options are rebuilt, since the text it selects must already be in the list. A
  // kind outside 0 to 4 leaves the previous one in force.
  SetModel(d.kind);
  model.SetEditable(d.locked == 0 ? 1 : 0);
}

// The segments are not handed over, because ApplyData derives them again from the three tables. D_
// has no part in this exchange either; only the archive carries it.
void OscillatorPhaseNoise::FillData(PhaseNoiseData& d) const {
  d.kind = kind_;
  for (const auto& v : NineValues(*this, d)) FillFromParameter(*v.record, *v.parameter);
  d.pointTable = pointTable;
  d.tableFloors = tableFloors;
  d.carrierFrequencies = carrierFrequencies;
}

namespace {

// The nine values in the archive's order.
std::array<ELDouble*, 9> StoredOrder(OscillatorPhaseNoise& pn) {
  // This sequence is the archive's layout and differs from the one in NineValues. Changing it
  // would load the values of existing records into the wrong parameters.
  return {&pn.testFrequency, &pn.noiseFigure, &pn.corner, &pn.flicker, &pn.floor,
          &pn.level,         &pn.offset,      &pn.power,  &pn.q};
}

}  // namespace

void OscillatorPhaseNoise::Serialize(platform::Archive& ar) {
  if (ar.IsStoring()) {
    Store(ar);
    return;
  }
  // Load overwrites members while it reads and can throw half-way, so it is run through LoadOrKeep
  // and not called directly.
  LoadOrKeep(
      ar, [this](platform::Archive& a) { Store(a); }, [this](platform::Archive& a) { Load(a); });
}

void OscillatorPhaseNoise::Store(platform::Archive& ar) {
  ar.WriteInt16(kVersion);
  ar.WriteInt32(kind_);
  ar.WriteDouble(D_);
  model.Serialize(ar);
  for (ELDouble* p : StoredOrder(*this)) p->Serialize(ar);
  PhaseNoiseData::SerializeTables(ar, kVersion, pointTable, carrierFrequencies, tableFloors);
}

void OscillatorPhaseNoise::Load(platform::Archive& ar) {
  // A newer record may carry fields this program cannot place: refused like the records around it.
  const int version = ReadRecordVersion(ar, "oscillator phase noise", kVersion);
  const int kind = ar.ReadInt32();
  // No text and no level stand for another kind: the record is damaged.
  if (!IsKnownKind(kind))
    throw platform::ArchiveError("oscillator phase noise: unknown noise kind " + std::to_string(kind),
                                 ar.Name());
  kind_ = kind;
  // A version 1 record has no such field; reading one anyway would shift everything after it.
  D_ = version >= 2 ? ar.ReadDouble() : 0;
  // The kind decides the choice below: a stored text that is no option is reported naming that choice.
  std::string stray;
  model.Serialize(ar, &stray);
  for (ELDouble* p : StoredOrder(*this)) p->Serialize(ar);
  PhaseNoiseData::SerializeTables(ar, version, pointTable, carrierFrequencies, tableFloors);
  if (pointTable.n > 0) {
    // A record that brings points counts as a table, whatever kind it stored.
    kind_ = 4;
    BuildTableSegments();
  } else {
    // Segments of an earlier table (or of a record refused half-way) must not outlive it.
    multiTable_ = 0;
    segmentCount_ = 0;
    end_.dimension(0);
    slope_.dimension(0);
    intercept_.dimension(0);
  }
  // Must wait until kind_ and segmentCount_ are settled, as both decide which options exist and
  // which one is selected.
  RebuildModelOptions();
  if (!stray.empty()) model.ReportStrayChoice(stray);
}
