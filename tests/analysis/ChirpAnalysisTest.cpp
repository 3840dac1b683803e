// The "RampAnalysis" text, byte for byte, from a regression worked by hand, and its off and
// unfinished forms.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analysis/ChirpAnalysis.h"
#include "dataflow/CYAWorkbookDoc.h"
#include "dataflow/YAFormattedTextResult.h"
#include "dataflow/YAResultsSource.h"
#include "foundation/LinearFit.h"

namespace {

constexpr std::uint32_t kNoData = 0x2000000;

class Owner : public YAResultsSource {
 public:
  explicit Owner(YAWorkbookDocObject* doc) : YAResultsSource("TimeDomain", doc) {}
};

class ChirpText : public ::testing::Test {
 protected:
  // Five reference edges 1 us apart from 10 us on a line of 12 kHz/us, with residuals 10, -20, 0,
  // 20, -10 Hz that sum to 0 and are orthogonal to the time: the fit returns the line itself, the
  // RMS is sqrt(1000 / 5) = 14.14 Hz and the peak 20 Hz.
  void SetUp() override {
    fit.Reset(10, 1e-6, true);
    const double r[5] = {10, -20, 0, 20, -10};
    for (int i = 0; i < 5; ++i) fit.Add(10e-6 + i * 1e-6, 1e9 + 1.2e10 * (i * 1e-6) + r[i]);
    in.on = 1;
    in.windowStart = 10e-6;
    in.windowEnd = 14e-6;
    in.setChirpRate = 1e10;  // 10 kHz/us
  }
  std::vector<std::string> Texts() const {
    std::vector<std::string> out;
    for (int i = 0; i < text.lines.n; ++i) out.push_back(text.lines[i].text);
    return out;
  }

  CYAWorkbookDoc doc{"Book"};
  Owner owner{&doc};
  YAFormattedTextResult text{"RampAnalysis", &owner, 7, 0, 0};
  LinearFit fit;
  ChirpAnalysisInputs in;
};

TEST_F(ChirpText, RatesAndDeviationOfAFinishedRamp) {
  text.flags |= kNoData;
  ASSERT_EQ(WriteChirpAnalysis(text, in, fit), 1);
  // A number of d digits takes d + 1 columns so that values line up: "14" with two digits is " 14",
  // "10" with the one digit its 1 to 3 allow is "10".
  const std::vector<std::string> expected = {
      "Chirp Analysis",
      "Tstart = 10us,  Tstop =  14us",
      "Set Chirp Rate:  10kHz/us",
      "Results of Linear Regression:",
      "  Chirp Rate:  12kHz/us,  error: 2.0kHz/us",
      "  Freq. Deviation from linear:",
      "  RMS: 14.1 Hz  Peak:  20 Hz",
      "",
  };
  EXPECT_EQ(Texts(), expected);
  EXPECT_EQ(text.lines[0].style, YATextLine::kHeading);
  EXPECT_EQ(text.lines[1].style, YATextLine::kText);
  EXPECT_EQ(text.lines[1].indent, 5);
  EXPECT_EQ(text.lines[2].indent, 25);  // the set rate stands half a level in
  EXPECT_EQ(text.lines[4].indent, 5);
  EXPECT_FALSE(text.flags & kNoData);
  EXPECT_EQ(text.computed, 1);
  EXPECT_NEAR(fit.slope, 1.2e10, 1);
}

TEST_F(ChirpText, AWindowThatNeverClosedAsksForALongerRun) {
  in.windowEnd = 0;
  in.setChirpRate = -2.5e9;
  ASSERT_EQ(WriteChirpAnalysis(text, in, fit), 1);
  const std::vector<std::string> expected = {
      "Chirp Analysis",
      "Tstart = 10us,  Tstop = 0s",
      "Set Chirp Rate: -2.5kHz/us",
      "Increase Stop Time to include complete ramp",
      "or choose different Ramp No.",
      "",
      "",
      "",
  };
  EXPECT_EQ(Texts(), expected);
  EXPECT_FALSE(fit.fitted);
}

TEST_F(ChirpText, ASingleSampleGivesNoRegression) {
  fit.Reset(10, 1e-6, true);
  fit.Add(10e-6, 1e9);
  in.windowEnd = 11e-6;
  ASSERT_EQ(WriteChirpAnalysis(text, in, fit), 1);
  EXPECT_EQ(text.lines[3].text, "Increase Stop Time to include complete ramp");
  EXPECT_EQ(text.lines[4].text, "or choose different Ramp No.");
  EXPECT_FALSE(fit.fitted);
}

TEST_F(ChirpText, OffEmptiesTheText) {
  ASSERT_EQ(WriteChirpAnalysis(text, in, fit), 1);
  in.on = 0;
  EXPECT_EQ(WriteChirpAnalysis(text, in, fit), 0);
  EXPECT_EQ(text.lines.n, 0);
  EXPECT_TRUE(text.flags & kNoData);
  EXPECT_FALSE(text.HasData());
}

}  // namespace
