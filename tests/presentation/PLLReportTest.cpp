// The design report store: defaults, computed flags, the range check, sweeps, design exchange and stored
// form.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "dataflow/CYAWorkbookDoc.h"
#include "design/PLLContext.h"
#include "platform/core/Archive.h"
#include "presentation/PLLReport.h"

namespace {

// Little-endian bytes built field by field, independently of the archive.
class Bytes {
 public:
  // Appends a 16-bit field. Each appender returns the object, so a section is written as one chain
  // in stream order, and the width comes from the method called: I16 adds 2 bytes, I32 adds 4 and
  // D adds 8.
  Bytes& I16(std::int16_t v) { return Raw(&v, 2); }
  Bytes& I32(std::int32_t v) { return Raw(&v, 4); }
  Bytes& D(double v) { return Raw(&v, 8); }
  // A string is stored as one length byte followed by its characters with no terminator, so "100"
  // takes four bytes: 3, '1', '0', '0'. The length must fit in that byte, which holds for the
  // short texts used here.
  Bytes& S(const std::string& s) {
    const auto n = static_cast<std::uint8_t>(s.size());
    Raw(&n, 1);
    return Raw(s.data(), s.size());
  }
  std::vector<std::uint8_t> data;

 private:
  // Copies the value's memory as it stands and adds no padding, so a field's position is simply
  // the sum of the widths before it. The tests that patch a stream count on this.
  Bytes& Raw(const void* p, std::size_t n) {
    const auto* b = static_cast<const std::uint8_t*>(p);
    data.insert(data.end(), b, b + n);
    return *this;
  }
};

// Gives each test a fresh report inside its own workbook document. The document is declared first
// because the report is constructed with its address, and members are destroyed in reverse order,
// so the report goes before the document it points to.
class ReportTest : public ::testing::Test {
 protected:
  CYAWorkbookDoc doc{"Book"};
  PLLReport report{PLLReport::kName, &doc};
};

// The values expected here are what the later tests start from: five table rows, one per decade
// from 100 Hz to 1 MHz, and four spur estimates, made up of three fractional spurs and the integer
// boundary spur.
TEST_F(ReportTest, Defaults) {
  ASSERT_EQ(report.phaseNoiseEntries.size(), 5u);
  const double offsets[] = {100, 1000, 10000, 100000, 1000000};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(report.phaseNoiseEntries[i].offset, offsets[i]);
    EXPECT_EQ(report.phaseNoiseEntries[i].total, 0);
    EXPECT_EQ(report.GetPhaseNoiseOffset(i), offsets[i]);
  }
  // Five rows have indices 0 to 4. An index past the end yields 0 instead of reading beyond the
  // list.
  EXPECT_EQ(report.GetPhaseNoiseOffset(5), 0);
  EXPECT_EQ(report.options.offsetListText, "100, 1k, 10k, 100k, 1M");
  EXPECT_EQ(report.GetSpurEstimateCount(), 4);
  EXPECT_EQ(report.results.integerBoundaryState, PLLReport::kBoundaryPending);
  for (int code : {0, 1, 4, 1001}) EXPECT_EQ(report.CreateResult(code, 0), nullptr);
  EXPECT_EQ(report.GetName(), "Report");
}

// The table counts as computed when its last row arrives, not when all rows have been seen: rows 0
// to 3 leave the flag at 0 and row 4 raises it. A producer therefore has to deliver the rows in
// ascending order. Asking whether the table is enabled starts a new round by clearing the flag.
TEST_F(ReportTest, TableFlagSetByTheLastEntry) {
  report.IsPhaseNoiseTableEnabled();
  PhaseNoiseEntry e;
  for (int i = 0; i < 4; ++i) {
    e.offset = i;
    report.SetPhaseNoiseEntry(i, e);
  }
  EXPECT_EQ(report.results.phaseNoiseTableComputed, 0);
  report.SetPhaseNoiseEntry(4, e);
  EXPECT_EQ(report.results.phaseNoiseTableComputed, 1);
  EXPECT_EQ(report.phaseNoiseEntries[3].offset, 3);
  // The query returns the option, which is still 1, and as a side effect clears the computed flag.
  // The rows keep their values.
  EXPECT_EQ(report.IsPhaseNoiseTableEnabled(), 1);
  EXPECT_EQ(report.results.phaseNoiseTableComputed, 0);
  report.SetPhaseNoiseEntry(9, e);  // past the end: ignored
  EXPECT_EQ(report.results.phaseNoiseTableComputed, 0);
}

// One figure of the report, described by three callables: the query that asks whether it is
// wanted, the setter that delivers it, and the reader of its computed flag. Keeping the flag apart
// from the query matters because the query changes the flag.
struct FlagCase {
  const char* name;
  std::function<int(PLLReport&)> query;
  std::function<void(PLLReport&)> set;
  std::function<int(const ReportResults&)> flag;
};

// Takes the report from the fixture and the figure under test from the parameter, so each case
// starts with cleared flags.
class ReportFlagTest : public ReportTest, public ::testing::WithParamInterface<FlagCase> {};

// Walks one figure through the cycle shared by the report's producers: the flag starts at 0,
// delivering a value raises it, and the next query lowers it again. The query's return value is
// ignored, since some of these items are switched off by default and the flag must fall all the
// same.
TEST_P(ReportFlagTest, SetterSetsAndQueryClears) {
  const FlagCase& c = GetParam();
  EXPECT_EQ(c.flag(report.results), 0);
  c.set(report);
  EXPECT_EQ(c.flag(report.results), 1) << c.name;
  c.query(report);
  EXPECT_EQ(c.flag(report.results), 0) << c.name;
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Items, ReportFlagTest, ::testing::Values(
    FlagCase{"jitter", [](PLLReport& r) { return r.IsJitterEnabled(); }, [](PLLReport& r) { r.SetJitter(1); }, [](const ReportResults& s) { return s.jitterComputed; }},
    FlagCase{"carrier", [](PLLReport& r) { return r.IsCarrierRecoveryEnabled(); }, [](PLLReport& r) { r.SetCarrierRecoveryJitter(1); }, [](const ReportResults& s) { return s.carrierRecoveryComputed; }},
    FlagCase{"fm", [](PLLReport& r) { return r.IsResidualFmEnabled(); }, [](PLLReport& r) { r.SetResidualFm(1); }, [](const ReportResults& s) { return s.fmComputed; }},
    FlagCase{"fmsnr", [](PLLReport& r) { return r.IsResidualFmEnabled(); }, [](PLLReport& r) { r.SetFmSnr(1); }, [](const ReportResults& s) { return s.fmComputed; }},
    FlagCase{"acp1", [](PLLReport& r) { return r.IsAcpEnabled1(); }, [](PLLReport& r) { r.SetAcp1(1); }, [](const ReportResults& s) { return s.acp1Computed; }},
    FlagCase{"acp2", [](PLLReport& r) { return r.IsAcpEnabled2(); }, [](PLLReport& r) { r.SetAcp2(1); }, [](const ReportResults& s) { return s.acp2Computed; }},
    FlagCase{"ref", [](PLLReport& r) { return r.IsRefSpursEnabled(); }, [](PLLReport& r) { r.SetRefSpur(2, -80); }, [](const ReportResults& s) { return s.refSpursComputed; }},
    FlagCase{"flock1", [](PLLReport& r) { return r.IsFreqLockEnabled(); }, [](PLLReport& r) { r.SetFreqLockTime1(1e-3); }, [](const ReportResults& s) { return s.freqLock1Computed; }},
    FlagCase{"flock2", [](PLLReport& r) { return r.IsFreqLockEnabled(); }, [](PLLReport& r) { r.SetFreqLockTime2(1e-3); }, [](const ReportResults& s) { return s.freqLock2Computed; }},
    FlagCase{"plock1", [](PLLReport& r) { return r.IsPhaseLockEnabled(); }, [](PLLReport& r) { r.SetPhaseLockTime1(1e-3); }, [](const ReportResults& s) { return s.phaseLock1Computed; }},
    FlagCase{"plock2", [](PLLReport& r) { return r.IsPhaseLockEnabled(); }, [](PLLReport& r) { r.SetPhaseLockTime2(1e-3); }, [](const ReportResults& s) { return s.phaseLock2Computed; }},
    FlagCase{"ld", [](PLLReport& r) { return r.IsLockDetectEnabled(); }, [](PLLReport& r) { r.SetLockDetectTime(1e-3); }, [](const ReportResults& s) { return s.lockDetectComputed; }}));
// clang-format on

TEST_F(ReportTest, FmSnrQueryLeavesTheSharedFlag) {
  // Residual FM and its signal-to-noise figure share one computed flag. The residual FM query
  // clears it, but the SNR query must not: otherwise asking for the second figure would make the
  // first, already delivered, look missing.
  report.SetResidualFm(10);
  report.options.fmSnr = 1;
  EXPECT_EQ(report.IsFmSnrEnabled(), 1);
  EXPECT_EQ(report.results.fmComputed, 1);
}

// The list takes its length from the option when a spur is delivered: with a count of 2, storing
// spur 0 already gives two records. As with the noise table, the flag rises with the last index,
// here 1, so after spur 0 it is still 0.
TEST_F(ReportTest, FractionalSpurList) {
  report.options.fracSpurCount = 2;
  SpurLevel spur;
  spur.offset = 5e3;
  spur.level = -70;
  report.SetFracSpur(0, spur);
  ASSERT_EQ(report.results.fracSpurs.size(), 2u);
  EXPECT_EQ(report.results.fracSpursComputed, 0);
  spur.offset = 10e3;
  report.SetFracSpur(1, spur);
  EXPECT_EQ(report.results.fracSpursComputed, 1);
  EXPECT_EQ(report.results.fracSpurs[0].offset, 5e3);
  EXPECT_EQ(report.results.fracSpurs[1].offset, 10e3);
  // Same count: the records stay; a new count discards them.
  EXPECT_EQ(report.IsFracSpurEnabled(), 1);
  EXPECT_EQ(report.results.fracSpursComputed, 0);
  EXPECT_EQ(report.results.fracSpurs[1].offset, 10e3);
  // Going from 2 to 3 makes the next query rebuild the list, so record 1 no longer holds 10 kHz
  // but the initial 0. Results computed for another count cannot be mistaken for new ones.
  report.options.fracSpurCount = 3;
  report.IsFracSpurEnabled();
  ASSERT_EQ(report.results.fracSpurs.size(), 3u);
  EXPECT_EQ(report.results.fracSpurs[1].offset, 0);
  // The estimate count adds the fractional spurs and, when it is switched on, the integer boundary
  // spur: 3 + 0 = 3 here, against 3 + 1 = 4 with the defaults.
  report.options.integerBoundarySpur = 0;
  EXPECT_EQ(report.GetSpurEstimateCount(), 3);
}

// This spur has three states instead of a flag. Passing 1 to the query answers 0 and marks the
// spur as not applicable; passing 0 answers 1 and sets it to pending, which also undoes an earlier
// "not applicable". Delivering the spur then makes it computed.
TEST_F(ReportTest, IntegerBoundaryState) {
  EXPECT_EQ(report.IsIntegerBoundarySpurEnabled(1), 0);
  EXPECT_EQ(report.results.integerBoundaryState, PLLReport::kBoundaryNotApplicable);
  EXPECT_EQ(report.IsIntegerBoundarySpurEnabled(0), 1);
  EXPECT_EQ(report.results.integerBoundaryState, PLLReport::kBoundaryPending);
  SpurLevel spur;
  spur.offset = 3e5;
  report.SetIntegerBoundarySpur(spur);
  EXPECT_EQ(report.results.integerBoundaryState, PLLReport::kBoundaryComputed);
  EXPECT_EQ(report.results.integerBoundarySpur.offset, 3e5);
}

// A frequency range, an optional change to the default options, and the six switches expected
// afterwards. The integers follow the order in which the test checks them, so a new case has to
// list them in that order.
struct RangeCase {
  double low, high;
  std::function<void(ReportOptions&)> setup;
  int jitter, carrier, fm, fmSnr, acp1, acp2;
};

// Each case works on its own report, so switches turned off by one range do not carry over to the
// next.
class DisableRangeTest : public ReportTest, public ::testing::WithParamInterface<RangeCase> {};

// An item stays on if the band it needs lies within the range. For an adjacent channel the upper
// edge is the offset plus half the bandwidth: channel 1 needs 25 kHz + 7.5 kHz = 32.5 kHz and
// survives a 50 kHz limit, while channel 2 needs 50 kHz + 7.5 kHz = 57.5 kHz and goes. An item
// that was already off stays off, however wide the range is.
TEST_P(DisableRangeTest, SwitchesOffOnly) {
  const RangeCase& c = GetParam();
  // A case without a setup passes nullptr, which leaves the function empty. Calling an empty
  // std::function throws, hence the check.
  if (c.setup) c.setup(report.options);
  report.DisableItemsOutsideRange(c.low, c.high);
  const ReportOptions& o = report.options;
  EXPECT_EQ(o.jitter, c.jitter);
  EXPECT_EQ(o.carrierRecovery, c.carrier);
  EXPECT_EQ(o.residualFm, c.fm);
  EXPECT_EQ(o.fmSnr, c.fmSnr);
  EXPECT_EQ(o.acp1, c.acp1);
  EXPECT_EQ(o.acp2, c.acp2);
}

// Switches on all six items that depend on the range, so that a 0 after the call can come from the
// range check alone. The default options have just jitter and the first adjacent channel on.
void AllOn(ReportOptions& o) { o.jitter = o.carrierRecovery = o.residualFm = o.fmSnr = o.acp1 = o.acp2 = 1; }

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, DisableRangeTest, ::testing::Values(
    // defaults over 10 Hz .. 100 MHz: nothing goes
    RangeCase{10, 100e6, nullptr, 1, 0, 0, 0, 1, 0},
    // bounds given the wrong way round are swapped
    RangeCase{100e6, 10, nullptr, 1, 0, 0, 0, 1, 0},
    // the single-pole filter needs 10 x 20 MHz
    RangeCase{10, 100e6, [](ReportOptions& o) { o.jitterFilter = 1; }, 0, 0, 0, 0, 1, 0},
    // everything on over 10 Hz .. 100 MHz stays on (carrier 1600 Hz and 40 kHz)
    RangeCase{10, 100e6, AllOn, 1, 1, 1, 1, 1, 1},
    // 300 Hz lies below 1 kHz: both FM items go
    RangeCase{1000, 100e6, AllOn, 1, 1, 0, 0, 1, 1},
    // the carrier loop's quarter bandwidth (1600 Hz) lies below 2 kHz, jitter start too
    RangeCase{2000, 100e6, AllOn, 0, 0, 0, 0, 1, 1},
    // channel 2 reaches 57.5 kHz, channel 1 32.5 kHz, the symbol filter 40 kHz
    RangeCase{10, 50e3, AllOn, 0, 1, 1, 1, 1, 0},
    RangeCase{10, 35e3, AllOn, 0, 0, 1, 1, 1, 0},
    // nothing is switched on
    RangeCase{10, 100e6, [](ReportOptions& o) { o.jitter = 0; }, 0, 0, 0, 0, 1, 0}));
// clang-format on

class RecordingSweep : public JitterSweepRecorder {
 public:
  // Keeps the values in order of arrival, so a test can tell both how many reached the sweep and
  // which ones.
  void RecordJitter(double value) override { values.push_back(value); }
  std::vector<double> values;
};

// Between the two broadcasts a jitter value belongs to a sweep point and goes to the runner; the
// report's own figure and flag stay untouched. After the end broadcast the same setter stores in
// the report again. The runner ends up with 2e-12 alone and the report with 3e-12, so no value is
// delivered to both.
TEST_F(ReportTest, JitterGoesToTheSweepWhileItRuns) {
  RecordingSweep sweep;
  report.SetSweepRunner(&sweep);
  report.Broadcast(PLLReport::kSweepBegins, 0);
  report.IsJitterEnabled();
  report.SetJitter(2e-12);
  EXPECT_EQ(report.results.jitterComputed, 0);
  EXPECT_EQ(report.results.jitter, 0);
  report.SetAcp1(-60);  // other figures are stored as usual
  EXPECT_EQ(report.results.acp1Computed, 1);
  report.Broadcast(PLLReport::kSweepEnds, 0);
  report.SetJitter(3e-12);
  EXPECT_EQ(sweep.values, std::vector<double>{2e-12});
  EXPECT_EQ(report.results.jitter, 3e-12);
  EXPECT_EQ(report.results.jitterComputed, 1);
}

// The begin broadcast alone is enough to divert jitter. With no runner set, the value is discarded
// and not stored in the report, where it would pass for the result of the design itself.
TEST_F(ReportTest, SweepWithoutRunnerDropsTheValue) {
  report.Broadcast(PLLReport::kSweepBegins, 0);
  report.SetJitter(2e-12);
  EXPECT_EQ(report.results.jitterComputed, 0);
}

// The loaded-document broadcast carries the notice in its second argument, and a 0 takes an
// earlier notice back.
TEST_F(ReportTest, RestrictedChipNotice) {
  report.Broadcast(PLLReport::kDocumentLoaded, 1);
  EXPECT_EQ(report.options.ndaRequired, 1);
  report.Broadcast(PLLReport::kDocumentLoaded, 0);
  EXPECT_EQ(report.options.ndaRequired, 0);
  // The 0x100 bit does not count: 0x101 stores 1 and 0x100 stores 0. Testing the whole integer for
  // non-zero would get the second case wrong.
  report.SetNdaRequired(0x101);
  EXPECT_EQ(report.options.ndaRequired, 1);
  report.SetNdaRequired(0x100);
  EXPECT_EQ(report.options.ndaRequired, 0);
}

// ApplyContext takes the jitter switch, both integration limits and the chip notice from the
// design record. FillContext writes back the switch and the limits but not the notice.
TEST_F(ReportTest, DesignRecordExchange) {
  PLLContext context;
  context.SetJitterIntegrationEnabled(0);
  context.jitterStartFrequency = 500;
  context.jitterStopFrequency = 5e6;
  context.SetNDAChip(1);
  report.ApplyContext(context);
  EXPECT_EQ(report.options.jitter, 0);
  EXPECT_EQ(report.options.jitterStart, 500);
  EXPECT_EQ(report.options.jitterStop, 5e6);
  EXPECT_EQ(report.options.ndaRequired, 1);
  report.options.jitter = 1;
  report.options.jitterStart = 2000;
  PLLContext out;
  // The chip mark is set to 0 while the report holds 1, so a copy in this direction would show in
  // the last check.
  out.SetNDAChip(0);
  report.FillContext(out);
  EXPECT_EQ(out.IsJitterIntegrationEnabled(), 1);
  EXPECT_EQ(out.jitterStartFrequency, 2000);
  EXPECT_EQ(out.jitterStopFrequency, 5e6);
  EXPECT_EQ(out.IsNDAChip(), 0);
}

// The default report's section, field by field.
Bytes DefaultSection() {
  Bytes b;
  // Version 8, two integers of which the second is the noise table switch, the offset list, and
  // four reserved values. The next line holds the fractional spur switch, count and plot flag,
  // then the two integer boundary flags and the margin column.
  b.I16(8).I32(0).I32(1).S("100, 1k, 10k, 100k, 1M").I32(1).I32(1).I32(1).I32(1);
  b.I32(1).I32(3).I32(1).I32(1).I32(1).I32(1);
  b.I32(0).D(32000).I32(3).D(6400).D(0.7071);
  // Jitter units and filter come before the jitter switch, and the upper limit before the lower
  // one: 20 MHz, then 1 kHz. The FM limits on the next line are stored in the same order.
  b.I32(1).I32(0).I32(1).D(20e6).D(1000);
  b.I32(0).D(5000).D(300).I32(0).D(10000);
  b.I32(1).D(25000).D(15000).I32(0).D(50000).D(15000);
  b.I32(1).D(1000).D(10).I32(1).D(10).D(1).I32(1).D(2.5);
  b.I32(0);
  // The entry count, followed by 11 doubles for each entry: the negated form number -4, the offset
  // and nine values. That makes 88 bytes an entry, the figure other tests use to count back from
  // the end.
  b.I32(5);
  for (double f : {100.0, 1000.0, 10000.0, 100000.0, 1000000.0}) {
    b.D(-4.0).D(f);
    for (int i = 0; i < 9; ++i) b.D(0);
  }
  return b;
}

// Compares whole streams, so a field that moves, changes width or changes its default fails here
// even if reading and writing still agree with each other.
TEST_F(ReportTest, StoredBytes) {
  auto ar = platform::Archive::ForStoring();
  report.Serialize(ar);
  EXPECT_EQ(ar.Bytes(), DefaultSection().data);
}

// The entry's members are declared in another order than they are stored: sigma-delta is the sixth
// member but the ninth stored double, after the prescaler and loop filter. Giving each member its
// own value makes any swap visible.
TEST_F(ReportTest, EntryFieldOrder) {
  PhaseNoiseEntry e{1e3, -90, -91, -92, -93, -94, -95, -96, -97, 3};
  report.phaseNoiseEntries = {e};
  auto ar = platform::Archive::ForStoring();
  report.Serialize(ar);
  const std::vector<std::uint8_t>& bytes = ar.Bytes();
  // After the count: -4, offset, total, VCO, reference, chip, prescaler, loop filter, sigma-delta, margin,
  // LO.
  const double expected[] = {-4, 1e3, -90, -91, -92, -93, -95, -97, -94, 3, -96};
  // The single entry closes the stream, so its 11 doubles are the last 88 bytes. They are copied
  // out with memcpy because their position need not be aligned for a double.
  const std::size_t start = bytes.size() - 11 * 8;
  for (int i = 0; i < 11; ++i) {
    double v;
    std::memcpy(&v, bytes.data() + start + 8 * i, 8);
    EXPECT_EQ(v, expected[i]) << i;
  }
  // And it reads back in place.
  PLLReport copy("Report", &doc);
  auto in = platform::Archive::FromBytes(bytes);
  copy.Serialize(in);
  ASSERT_EQ(copy.phaseNoiseEntries.size(), 1u);
  EXPECT_EQ(copy.phaseNoiseEntries[0].sigmaDelta, -94);
  EXPECT_EQ(copy.phaseNoiseEntries[0].lo, -96);
  EXPECT_EQ(copy.phaseNoiseEntries[0].prescaler, -95);
  EXPECT_TRUE(in.AtEnd());
}

// The fields checked below are stored with values that differ from the defaults, so one that was
// skipped or read from its neighbour's place would show. Reaching the exact end of the stream
// proves that the widths add up as well.
TEST_F(ReportTest, ReadsTheCurrentForm) {
  Bytes b;
  b.I16(8).I32(77).I32(0).S("1k, 10k").I32(1).I32(0).I32(1).I32(1);
  b.I32(0).I32(5).I32(0).I32(0).I32(0).I32(0);
  b.I32(1).D(16000).I32(4).D(3200).D(1.0);
  b.I32(3).I32(1).I32(0).D(10e6).D(100);
  b.I32(1).D(3000).D(100).I32(1).D(5000);
  b.I32(0).D(30000).D(10000).I32(1).D(60000).D(20000);
  b.I32(0).D(100).D(1).I32(0).D(5).D(0.5).I32(0).D(1.5);
  b.I32(1);
  b.I32(2);
  b.D(-4).D(1000).D(-90).D(-91).D(-92).D(-93).D(-94).D(-95).D(-96).D(2).D(-97);
  b.D(-4).D(10000).D(-100).D(0).D(0).D(0).D(0).D(0).D(0).D(9999).D(0);
  auto ar = platform::Archive::FromBytes(b.data);
  report.Serialize(ar);
  EXPECT_TRUE(ar.AtEnd());
  const ReportOptions& o = report.options;
  EXPECT_EQ(o.phaseNoiseTable, 0);
  EXPECT_EQ(o.offsetListText, "1k, 10k");
  EXPECT_EQ(o.reserved[1], 0);
  EXPECT_EQ(o.fracSpurs, 0);
  EXPECT_EQ(o.fracSpurCount, 5);
  EXPECT_EQ(o.marginColumn, 0);
  EXPECT_EQ(o.carrierRecovery, 1);
  EXPECT_EQ(o.symbolFilterCutoff, 16000);
  EXPECT_EQ(o.butterworthOrder, 4);
  EXPECT_EQ(o.carrierLoopBandwidth, 3200);
  EXPECT_EQ(o.dampingFactor, 1.0);
  EXPECT_EQ(o.jitterUnits, 3);
  EXPECT_EQ(o.jitterFilter, 1);
  EXPECT_EQ(o.jitter, 0);
  EXPECT_EQ(o.jitterStop, 10e6);
  EXPECT_EQ(o.jitterStart, 100);
  EXPECT_EQ(o.fmStop, 3000);
  EXPECT_EQ(o.fmStart, 100);
  EXPECT_EQ(o.peakDeviation, 5000);
  EXPECT_EQ(o.acp1, 0);
  EXPECT_EQ(o.acp2Offset, 60000);
  EXPECT_EQ(o.acp2Bandwidth, 20000);
  EXPECT_EQ(o.phaseLockTolerance2, 0.5);
  EXPECT_EQ(o.lockDetectThreshold, 1.5);
  EXPECT_EQ(o.ndaRequired, 1);
  ASSERT_EQ(report.phaseNoiseEntries.size(), 2u);
  const PhaseNoiseEntry& e = report.phaseNoiseEntries[0];
  EXPECT_EQ(e.offset, 1000);
  EXPECT_EQ(e.chip, -93);
  EXPECT_EQ(e.prescaler, -94);
  EXPECT_EQ(e.loopFilter, -95);
  EXPECT_EQ(e.sigmaDelta, -96);
  EXPECT_EQ(e.margin, 2);
  EXPECT_EQ(e.lo, -97);
  EXPECT_EQ(report.phaseNoiseEntries[1].margin, 9999);
}

// A version-3 body: no spur group, the display unit but no filter, no notice,
// entries in the old form that starts with the offset.
TEST_F(ReportTest, ReadsAVersionThreeBody) {
  // These options are first set to the opposite of their defaults. A version-3 body does not store
  // them, so the checks below show that reading resets missing fields to the defaults and does not
  // leave the report's previous values in place.
  report.options.fracSpursOnPlot = 1;
  report.options.marginColumn = 0;
  report.options.jitterFilter = 1;
  report.options.ndaRequired = 1;
  Bytes b;
  b.I16(3).I32(0).I32(1).S("100").I32(1).I32(1).I32(1).I32(1);
  b.I32(0).D(32000).I32(3).D(6400).D(0.7071);
  b.I32(2).I32(1).D(20e6).D(1000);
  b.I32(0).D(5000).D(300).I32(0).D(10000);
  b.I32(1).D(25000).D(15000).I32(0).D(50000).D(15000);
  b.I32(1).D(1000).D(10).I32(1).D(10).D(1).I32(1).D(2.5);
  b.I32(1);
  // An old entry has six doubles: offset, total, VCO, reference, chip and loop filter. Its first
  // double is a positive offset, whereas newer entries begin with a negative form number, so the
  // sign tells the two apart. The four figures it lacks become 0.
  b.D(100).D(-80).D(-81).D(-82).D(-83).D(-84);
  auto ar = platform::Archive::FromBytes(b.data);
  report.Serialize(ar);
  EXPECT_TRUE(ar.AtEnd());
  const ReportOptions& o = report.options;
  EXPECT_EQ(o.fracSpurs, 1);
  EXPECT_EQ(o.fracSpurCount, 3);
  EXPECT_EQ(o.fracSpursOnPlot, 0);
  EXPECT_EQ(o.integerBoundarySpur, 1);
  EXPECT_EQ(o.integerBoundaryOnPlot, 0);
  EXPECT_EQ(o.marginColumn, 1);
  EXPECT_EQ(o.jitterUnits, 2);
  EXPECT_EQ(o.jitterFilter, 0);
  EXPECT_EQ(o.ndaRequired, 0);
  ASSERT_EQ(report.phaseNoiseEntries.size(), 1u);
  const PhaseNoiseEntry& e = report.phaseNoiseEntries[0];
  EXPECT_EQ(e.offset, 100);
  EXPECT_EQ(e.total, -80);
  EXPECT_EQ(e.chip, -83);
  EXPECT_EQ(e.loopFilter, -84);
  EXPECT_EQ(e.prescaler, 0);
  EXPECT_EQ(e.sigmaDelta, 0);
  EXPECT_EQ(e.margin, 0);
  EXPECT_EQ(e.lo, 0);
}

// An entry whose negated first double is a large version still reads all
// eleven fields: the stream stays in step and the next entry arrives whole.
TEST_F(ReportTest, EntryOfAFarNewerFormReadsWhole) {
  Bytes b;
  b.data = DefaultSection().data;
  // Removes the five entries, 440 bytes, and the 4-byte count, leaving the options untouched for
  // two entries to be appended.
  b.data.resize(b.data.size() - 5 * 88 - 4);  // up to the entry count
  b.I32(2);
  b.D(-1e7).D(500).D(-80).D(-81).D(-82).D(-83).D(-84).D(-85).D(-86).D(7).D(-87);
  b.D(-4).D(2000).D(-90).D(0).D(0).D(0).D(0).D(0).D(0).D(0).D(0);
  auto ar = platform::Archive::FromBytes(b.data);
  report.Serialize(ar);
  EXPECT_TRUE(ar.AtEnd());
  ASSERT_EQ(report.phaseNoiseEntries.size(), 2u);
  EXPECT_EQ(report.phaseNoiseEntries[0].offset, 500);
  EXPECT_EQ(report.phaseNoiseEntries[0].prescaler, -84);
  EXPECT_EQ(report.phaseNoiseEntries[0].lo, -87);
  EXPECT_EQ(report.phaseNoiseEntries[1].offset, 2000);
  EXPECT_EQ(report.phaseNoiseEntries[1].total, -90);
}

// A body version and whether the optional values are present in it. The default of the margin
// column and of the integer boundary spur is 1, so a stored 0 that arrives can be told from a
// default that was filled in.
struct GateCase {
  int version;
  int marginRead;  // the stored margin value 0 arrives only when it is read
  int ibRead;
  int filterRead;
};

class ReportGateTest : public ReportTest, public ::testing::WithParamInterface<GateCase> {};

// Bodies of versions 1 to 7 with every optional value stored as 0 where it is read.
TEST_P(ReportGateTest, OptionalValues) {
  const int v = GetParam().version;
  Bytes b;
  // Fields added by later versions sit inside the body, not at its end, so the conditions follow
  // stream order and not version order: 4, 7, 5, then 3 and 6. A version-5 body, for example, has
  // the fractional spur group and the margin column but no integer boundary pair between them.
  b.I16(static_cast<std::int16_t>(v)).I32(0).I32(1).S("1k").I32(1).I32(1).I32(1).I32(1);
  if (v >= 4) b.I32(1).I32(2).I32(0);
  if (v >= 7) b.I32(0).I32(0);
  if (v >= 5) b.I32(0);
  b.I32(0).D(32000).I32(3).D(6400).D(0.7071);
  if (v >= 3) b.I32(0);
  if (v >= 6) b.I32(0);
  b.I32(1).D(20e6).D(1000);
  b.I32(0).D(5000).D(300).I32(0).D(10000);
  b.I32(1).D(25000).D(15000).I32(0).D(50000).D(15000);
  b.I32(1).D(1000).D(10).I32(1).D(10).D(1).I32(1).D(2.5);
  if (v >= 8) b.I32(0);
  if (v >= 2) b.I32(0);
  // Starts from the non-default value, so the final 0 must come from the body or, where the field
  // is missing, from the reset.
  report.options.jitterFilter = 1;
  auto ar = platform::Archive::FromBytes(b.data);
  report.Serialize(ar);
  EXPECT_TRUE(ar.AtEnd());
  EXPECT_EQ(report.options.marginColumn, GetParam().marginRead ? 0 : 1);
  EXPECT_EQ(report.options.integerBoundarySpur, GetParam().ibRead ? 0 : 1);
  EXPECT_EQ(report.options.jitterFilter, 0);
  EXPECT_EQ(report.options.fracSpurCount, v >= 4 ? 2 : 3);
  // Version 1 keeps the entries it had; later versions store an empty list.
  EXPECT_EQ(report.phaseNoiseEntries.size(), v >= 2 ? 0u : 5u);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Versions, ReportGateTest, ::testing::Values(
    GateCase{1, 0, 0, 0}, GateCase{2, 0, 0, 0}, GateCase{3, 0, 0, 0}, GateCase{4, 0, 0, 0},
    GateCase{5, 1, 0, 0}, GateCase{6, 1, 0, 1}, GateCase{7, 1, 1, 1}));
// clang-format on

TEST_F(ReportTest, RefusesDamageAndChangesNothing) {
  std::vector<std::uint8_t> bytes = DefaultSection().data;
  // The entry count is the last int before the five 88-byte entries.
  const std::size_t countAt = bytes.size() - 5 * 88 - 4;
  // 2 to the power of 30 entries of 88 bytes would need about 94 GB, while 440 bytes follow. Such
  // a count has to be refused as damage.
  const std::int32_t huge = 1 << 30;
  std::memcpy(bytes.data() + countAt, &huge, 4);
  // This text precedes the count in the stream, so it has been read by the time the error appears.
  // Finding it unchanged shows that a load reaches the report only once the whole section has been
  // read.
  report.options.offsetListText = "kept";
  auto ar = platform::Archive::FromBytes(bytes);
  EXPECT_THROW(report.Serialize(ar), platform::ArchiveError);
  EXPECT_EQ(report.options.offsetListText, "kept");
  EXPECT_EQ(report.phaseNoiseEntries.size(), 5u);

  // Cuts into the last double of the last entry, the latest point at which a read can fail. Even
  // then nothing of the options or entries read before may remain.
  std::vector<std::uint8_t> cut = DefaultSection().data;
  cut.resize(cut.size() - 3);
  auto ar2 = platform::Archive::FromBytes(cut);
  EXPECT_THROW(report.Serialize(ar2), platform::ArchiveError);
  EXPECT_EQ(report.options.offsetListText, "kept");

  // Version 9 is one above the current form. It is refused instead of being read as version 8,
  // since its layout cannot be known.
  Bytes newer;
  newer.I16(9).I32(0);
  auto ar3 = platform::Archive::FromBytes(newer.data);
  EXPECT_THROW(report.Serialize(ar3), platform::ArchiveError);

  std::vector<std::uint8_t> spurs = DefaultSection().data;
  const std::int32_t negative = -1;
  // The count lies at byte 53: version 2, two integers 4 + 4, the offset text 23 (one length byte
  // and 22 characters), four reserved integers 16, and the spur switch 4. A new field before it
  // would shift this sum.
  std::memcpy(spurs.data() + 2 + 4 + 4 + 23 + 16 + 4, &negative, 4);  // the number of fractional spurs
  auto ar4 = platform::Archive::FromBytes(spurs);
  EXPECT_THROW(report.Serialize(ar4), platform::ArchiveError);
  EXPECT_EQ(report.options.fracSpurCount, 3);
}

}  // namespace

namespace {

// A plain results source that adds nothing of its own, enough to observe the links the report
// makes.
class Source : public YAResultsSource {
 public:
  Source(const char* name, YAWorkbookDocObject* doc) : YAResultsSource(name, doc) {}
};

// Connecting enters the report as a user of both sources and adds one input for each. The link's
// value tells them apart, 2 for the frequency analysis and 4 for the time analysis, while the
// selector has all bits set.
TEST_F(ReportTest, UserOfBothAnalysesAndWriterOfTheText) {
  Source frequency("FreqDomain", &doc), time("TimeDomain", &doc);
  const int inputs = report.GetInputCount();
  report.ConnectDataSources(&frequency, &time);
  ASSERT_NE(frequency.FirstUserLink(), nullptr);
  EXPECT_EQ(frequency.FirstUserLink()->user, &report);
  EXPECT_EQ(frequency.FirstUserLink()->selector, 0xFFFFFFFFu);
  EXPECT_EQ(frequency.FirstUserLink()->value, 2u);
  ASSERT_NE(time.FirstUserLink(), nullptr);
  EXPECT_EQ(time.FirstUserLink()->value, 4u);
  EXPECT_EQ(report.GetInputCount(), inputs + 2);

  // The report hands itself to the writer, and one calculation must call it exactly once. Its text
  // is produced that way, so asking for a single result gives 0.
  int written = 0;
  report.SetTextWriter([&](PLLReport& r) {
    EXPECT_EQ(&r, &report);
    ++written;
  });
  report.Calculate(nullptr, 1);
  EXPECT_EQ(written, 1);
  EXPECT_EQ(report.ValidateInputs(-1), 1);
  EXPECT_EQ(report.CalculateResult(nullptr, 0), 0);
}

}  // namespace
