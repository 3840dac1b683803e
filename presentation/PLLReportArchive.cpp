// The report's section of the document body: options and phase-noise offsets, with the old forms' gates.
#include <algorithm>
#include <string>

#include "design/RecordVersion.h"
#include "platform/core/Archive.h"
#include "presentation/PLLReport.h"

namespace {

// The entry form writes its version negated in front of the offset; an old
// entry starts with the (positive) offset itself.
PhaseNoiseEntry ReadEntry(platform::Archive& ar) {
  PhaseNoiseEntry e;
  // The sign tells the forms apart: -4 means version 4 with the offset in the next double, while
  // 1000 means an old entry whose offset is 1000.
  const double first = ar.ReadDouble();
  const double negated = -first;
  // A form newer than any this program knows still holds every field read
  // here; the clamp only keeps the conversion to int defined.
  int version = 0;
  if (negated >= 1) version = static_cast<int>(std::min(negated, 1e6));
  e.offset = version > 0 ? ar.ReadDouble() : first;
  e.total = ar.ReadDouble();
  e.vco = ar.ReadDouble();
  e.reference = ar.ReadDouble();
  e.chip = ar.ReadDouble();
  // The prescaler sits between chip and loop filter, so this gate cannot move to the end with the
  // later ones. A version 4 entry takes eleven doubles, an old one six.
  if (version > 0) e.prescaler = ar.ReadDouble();
  e.loopFilter = ar.ReadDouble();
  if (version >= 2) e.sigmaDelta = ar.ReadDouble();
  if (version >= 3) e.margin = ar.ReadDouble();
  if (version >= 4) e.lo = ar.ReadDouble();
  return e;
}

void WriteEntry(platform::Archive& ar, const PhaseNoiseEntry& e) {
  ar.WriteDouble(-static_cast<double>(PLLReport::kEntryVersion));
  // The order must match ReadEntry, which has no field tags to go by.
  for (const double v : {e.offset, e.total, e.vco, e.reference, e.chip, e.prescaler, e.loopFilter,
                         e.sigmaDelta, e.margin, e.lo})
    ar.WriteDouble(v);
}

// The fewest bytes an entry takes: the old form's six doubles.
constexpr std::size_t kMinEntryBytes = 6 * sizeof(double);

}  // namespace

void PLLReport::Serialize(platform::Archive& ar) {
  ReportOptions& o = options;
  if (ar.IsStoring()) {
    // The fields below carry no tags, so the loading half must read them in exactly this order. A
    // new or moved field needs a higher kVersion and a gate there.
    ar.WriteInt16(kVersion);
    // This zero holds a place in the record; loading reads and discards it.
    ar.WriteInt32(0);
    ar.WriteInt32(o.phaseNoiseTable);
    ar.WriteString(o.offsetListText);
    for (const int r : o.reserved) ar.WriteInt32(r);
    for (const int v : {o.fracSpurs, o.fracSpurCount, o.fracSpursOnPlot, o.integerBoundarySpur,
                        o.integerBoundaryOnPlot, o.marginColumn})
      ar.WriteInt32(v);
    ar.WriteInt32(o.carrierRecovery);
    ar.WriteDouble(o.symbolFilterCutoff);
    ar.WriteInt32(o.butterworthOrder);
    ar.WriteDouble(o.carrierLoopBandwidth);
    ar.WriteDouble(o.dampingFactor);
    ar.WriteInt32(o.jitterUnits);
    ar.WriteInt32(o.jitterFilter);
    ar.WriteInt32(o.jitter);
    // Stop is stored before start, here and for FM. Both are doubles, so a swap on one side would
    // exchange them without any error.
    ar.WriteDouble(o.jitterStop);
    ar.WriteDouble(o.jitterStart);
    ar.WriteInt32(o.residualFm);
    ar.WriteDouble(o.fmStop);
    ar.WriteDouble(o.fmStart);
    ar.WriteInt32(o.fmSnr);
    ar.WriteDouble(o.peakDeviation);
    ar.WriteInt32(o.acp1);
    ar.WriteDouble(o.acp1Offset);
    ar.WriteDouble(o.acp1Bandwidth);
    ar.WriteInt32(o.acp2);
    ar.WriteDouble(o.acp2Offset);
    ar.WriteDouble(o.acp2Bandwidth);
    ar.WriteInt32(o.freqLock);
    ar.WriteDouble(o.freqLockTolerance1);
    ar.WriteDouble(o.freqLockTolerance2);
    ar.WriteInt32(o.phaseLock);
    ar.WriteDouble(o.phaseLockTolerance1);
    ar.WriteDouble(o.phaseLockTolerance2);
    ar.WriteInt32(o.lockDetect);
    ar.WriteDouble(o.lockDetectThreshold);
    ar.WriteInt32(o.ndaRequired);
    ar.WriteInt32(static_cast<std::int32_t>(phaseNoiseEntries.size()));
    for (const PhaseNoiseEntry& e : phaseNoiseEntries) WriteEntry(ar, e);
    return;
  }

  // Read into copies, so that a damaged section changes nothing.
  ReportOptions r = options;
  // Starting from the current entries lets a version 1 record, which stores none, keep the offsets
  // the report already has.
  std::vector<PhaseNoiseEntry> entries = phaseNoiseEntries;
  const int version = ReadRecordVersion(ar, "Report", kVersion);
  ar.ReadInt32();
  r.phaseNoiseTable = ar.ReadInt32();
  r.offsetListText = ar.ReadString();
  for (int& reserved : r.reserved) reserved = ar.ReadInt32();
  // Records before version 4 hold no spur fields, so nothing may be read here; fixed values stand
  // in.
  if (version < 4) {
    r.fracSpurs = 1;
    r.fracSpurCount = 3;
    r.fracSpursOnPlot = 0;
  } else {
    r.fracSpurs = ar.ReadInt32();
    r.fracSpurCount = ar.ReadInt32();
    r.fracSpursOnPlot = ar.ReadInt32();
  }
  if (version >= 7) {
    r.integerBoundarySpur = ar.ReadInt32();
    r.integerBoundaryOnPlot = ar.ReadInt32();
    r.marginColumn = ar.ReadInt32();
  } else {
    r.integerBoundarySpur = 1;
    r.integerBoundaryOnPlot = 0;
    // Versions 5 and 6 stored the margin column alone, without the two boundary fields; earlier
    // ones stored none of the three. Reading a field that is not there would shift all that
    // follow.
    r.marginColumn = (version == 5 || version == 6) ? ar.ReadInt32() : 1;
  }
  // The count later sizes the spur list in ResizeFracSpurs, so it is checked before it can reach
  // the options: 1000 passes, 1001 and -1 fail.
  if (r.fracSpurCount < 0 || r.fracSpurCount > kMaxFracSpurCount)
    ar.Fail("Report: the number of fractional-N spurs (" + std::to_string(r.fracSpurCount) +
            ") is out of range");
  r.carrierRecovery = ar.ReadInt32();
  r.symbolFilterCutoff = ar.ReadDouble();
  r.butterworthOrder = ar.ReadInt32();
  r.carrierLoopBandwidth = ar.ReadDouble();
  r.dampingFactor = ar.ReadDouble();
  r.jitterUnits = version >= 3 ? ar.ReadInt32() : 0;
  r.jitterFilter = version >= 6 ? ar.ReadInt32() : 0;
  r.jitter = ar.ReadInt32();
  r.jitterStop = ar.ReadDouble();
  r.jitterStart = ar.ReadDouble();
  r.residualFm = ar.ReadInt32();
  r.fmStop = ar.ReadDouble();
  r.fmStart = ar.ReadDouble();
  r.fmSnr = ar.ReadInt32();
  r.peakDeviation = ar.ReadDouble();
  r.acp1 = ar.ReadInt32();
  r.acp1Offset = ar.ReadDouble();
  r.acp1Bandwidth = ar.ReadDouble();
  r.acp2 = ar.ReadInt32();
  r.acp2Offset = ar.ReadDouble();
  r.acp2Bandwidth = ar.ReadDouble();
  r.freqLock = ar.ReadInt32();
  r.freqLockTolerance1 = ar.ReadDouble();
  r.freqLockTolerance2 = ar.ReadDouble();
  r.phaseLock = ar.ReadInt32();
  r.phaseLockTolerance1 = ar.ReadDouble();
  r.phaseLockTolerance2 = ar.ReadDouble();
  r.lockDetect = ar.ReadInt32();
  r.lockDetectThreshold = ar.ReadDouble();
  // Older records reset the flag to 0 instead of keeping the report's current value.
  r.ndaRequired = version >= 8 ? ar.ReadInt32() : 0;
  if (version >= 2) {
    // The count is checked against the smallest entry size, 48 bytes, before it sizes the list, so
    // a damaged count is not used for the allocation.
    const std::size_t count = ar.CheckCount(ar.ReadInt32(), kMinEntryBytes);
    // When the counts agree the old entries can stay, since the loop replaces each one whole.
    if (count != entries.size()) entries.assign(count, PhaseNoiseEntry());
    for (PhaseNoiseEntry& e : entries) e = ReadEntry(ar);
  }
  // Both parts are replaced only after the last read has succeeded, so options and entries change
  // together or not at all.
  options = std::move(r);
  phaseNoiseEntries = std::move(entries);
}
