// The report's result sections: golden texts, the columns of the phase-noise table, the items the
// options leave out, the jitter units, the translation-loop set-up, lock times and escaped notes.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "dataflow/CYAWorkbookDoc.h"
#include "design/PLLSpecifications.h"
#include "design/TranslationLoopConfig.h"
#include "presentation/PLLReport.h"
#include "presentation/ReportResultSections.h"
#include "presentation/RichTextDocument.h"
#include "presentation/RichTextReport.h"
#include "tests/models/StubSynthChip.h"

namespace {

// One written line, as the writer lays it out at its initial 12-point size.
std::string P(const std::string& text) { return "\\f0\\b0\\fs24 " + text + " \\par\n"; }
std::string B(const std::string& text) { return "\\f0\\b\\fs24 " + text + " \\par\n"; }
const std::string kEmpty = P("");

class SdmChip : public StubSynthChip {
 public:
  explicit SdmChip(YAWorkbookDocObject* parent) : StubSynthChip(kName, parent) {}
  int GetSDMOrder() override { return sdmOrder; }
  int sdmOrder = 0;
};

class SectionsTest : public ::testing::Test {
 protected:
  SectionsTest() {
    system.referenceSpurCount = 10;
    report.results.analysisFrequency = 915e6;
  }

  // Every entry 9999 margin, so no margin column unless a test sets one.
  void FillTable(const std::vector<PhaseNoiseEntry>& entries) {
    report.phaseNoiseEntries = entries;
    report.results.phaseNoiseTableComputed = 1;
  }

  std::string FrequencySection() {
    RichTextReport out(4096);
    WriteFrequencyDomainSection(report, out, specs, chip, system);
    return out.Text();
  }
  std::string FiguresSection() {
    RichTextReport out(4096);
    WriteJitterAndModulationSection(report, out, system);
    return out.Text();
  }
  std::string TransientSection() {
    RichTextReport out(4096);
    WriteTransientSection(report, out);
    return out.Text();
  }

  CYAWorkbookDoc doc{"Book"};
  PLLReport report{PLLReport::kName, &doc};
  PLLSpecifications specs{&doc};
  SdmChip chip{&doc};
  ReportSystemFacts system;
};

PhaseNoiseEntry Entry(double offset, double total, double vco, double ref, double prescaler, double chipNoise,
                      double filter, double margin = PhaseNoiseEntry::kNoMargin) {
  PhaseNoiseEntry e;
  e.offset = offset;
  e.total = total;
  e.vco = vco;
  e.reference = ref;
  e.prescaler = prescaler;
  e.chip = chipNoise;
  e.loopFilter = filter;
  e.margin = margin;
  return e;
}

TEST_F(SectionsTest, IntegerNSectionWithPrescalerColumn) {
  system.prescalerDivide = 4;
  // Four significant digits: -112.34 and -170.77 round, an exact 0 is an absent contribution.
  FillTable({Entry(100, -80.25, -95.75, -110.5, -123.5, -82.5, -140),
             Entry(1000, -81.5, 0, -112.34, -125.7, -83.25, -133.5),
             Entry(10000, -84.75, -101.5, -130.2, -140.5, -90.5, -120.1),
             Entry(100000, -110.5, -111.3, 0, -160.5, -120.5, -145.5),
             Entry(1000000, -140.2, -140.5, 0, 0, 12.5, -170.77)});
  report.results.refSpurs[0] = -85.25;
  report.results.refSpurs[1] = -92;
  report.results.refSpurs[2] = -7.5;
  // Not printed for an integer-N design even though they are wanted.
  report.results.fracSpursComputed = 1;
  report.results.integerBoundaryState = PLLReport::kBoundaryPending;

  const std::string expected =
      B("Frequency Domain Analysis of PLL") + P("  Analysis at PLL output frequency of  915MHz\n") + kEmpty +
      B("Phase Noise Table \n") + "\\tx1300\\tx2600\\tx3900\\tx5200\\tx6500\\tx7800\\tx9100" +
      B("Freq\tTotal\tVCO\tRef\tPrescaler\tChip\tFilter\n") +
      P(" 100 \t-80.25 \t-95.75 \t-110.5 \t-123.5 \t-82.50 \t-140.0 ") +
      P("1.00k\t-81.50 \t--\t-112.3 \t-125.7 \t-83.25 \t-133.5 ") +
      P("10.0k\t-84.75 \t-101.5 \t-130.2 \t-140.5 \t-90.50 \t-120.1 ") +
      P(" 100k\t-110.5 \t-111.3 \t--\t-160.5 \t-120.5 \t-145.5 ") +
      P("1.00M\t-140.2 \t-140.5 \t--\t--\t12.50 \t-170.8 ") + kEmpty + B("Reference Spurious\n") +
      P("  Noise and Jitter Calculations include the first 10 ref spurs\n") +
      P("  First three spurs:  -85 dBc   -92 dBc   -7.5 dBc") + kEmpty;
  EXPECT_EQ(FrequencySection(), expected);
}

}  // namespace
