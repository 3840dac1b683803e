// The plot's drawing: the texts a plot draws never overprint one another, however many tics its axes
// carry; tic labels too close for their room are thinned while every tic is still drawn.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "presentation/PlotDocument.h"
#include "tests/presentation/PlotWorld.h"

namespace {

// A text as the recording context places it: 0.5 x height per character, ascent 0.8 and descent 0.2 of
// the height, y up; the box comes from those metrics and the alignment flags, not from the plot's code.
struct TextBox {
  std::string text;
  unsigned align = 0;
  double left = 0, bottom = 0, right = 0, top = 0;
};

struct Drawing {
  std::vector<TextBox> upright;                 // every text drawn without rotation
  std::vector<std::array<double, 4>> segments;  // x0, y0, x1, y1 of each MoveTo/LineTo pair
};

Drawing Parse(const std::vector<std::string>& calls) {
  Drawing d;
  double height = 0;
  bool rotated = false;
  double mx = 0, my = 0;
  for (const std::string& c : calls) {
    if (c.rfind("SetFont(", 0) == 0) {
      const std::size_t comma = c.find("\", ");
      height = std::stod(c.substr(comma + 3));
      rotated = c.find(" deg") != std::string::npos;
    } else if (c.rfind("MoveTo(", 0) == 0) {
      std::sscanf(c.c_str(), "MoveTo(%lf, %lf)", &mx, &my);
    } else if (c.rfind("LineTo(", 0) == 0) {
      double x = 0, y = 0;
      std::sscanf(c.c_str(), "LineTo(%lf, %lf)", &x, &y);
      d.segments.push_back({mx, my, x, y});
    } else if (c.rfind("DrawText(", 0) == 0 && !rotated) {
      double x = 0, y = 0;
      std::sscanf(c.c_str(), "DrawText(%lf, %lf", &x, &y);
      const std::size_t open = c.find('"'), close = c.rfind('"');
      TextBox b;
      b.text = c.substr(open + 1, close - open - 1);
      b.align = static_cast<unsigned>(std::stoul(c.substr(c.rfind("0x") + 2), nullptr, 16));
      const double w = 0.5 * height * static_cast<double>(b.text.size());
      b.left = (b.align & 0x1) ? x - w / 2 : (b.align & 0x2) ? x - w : x;
      b.right = b.left + w;
      if (b.align & 0x10)
        b.bottom = y - height;  // top at y
      else if (b.align & 0x20)
        b.bottom = y;
      else if (b.align & 0x40)
        b.bottom = y - height / 2;
      else
        b.bottom = y - 0.2 * height;  // baseline at y
      b.top = b.bottom + height;
      d.upright.push_back(b);
    }
  }
  return d;
}

bool Overlap(const TextBox& a, const TextBox& b) {
  return a.left < b.right && b.left < a.right && a.bottom < b.top && b.bottom < a.top;
}

std::vector<std::string> TextsAligned(const Drawing& d, unsigned align) {
  std::vector<std::string> texts;
  for (const TextBox& b : d.upright)
    if (b.align == align) texts.push_back(b.text);
  return texts;
}

// A tuning law: volts across, frequency up, as the VCO plots show it.
struct TuningLawPlot : PlotWorld {
  TuningLawPlot(double vLow, double vHigh, double fLow, double fHigh, bool logX) {
    YARealResult* law = system->Add("Law");
    YARange* range = logX ? static_cast<YARange*>(new YALogarithmicRange(vLow, vHigh, 4, 0))
                          : new YALinearRange(vLow, vHigh, 4);
    FillCurve(law, range, {fLow, fLow + (fHigh - fLow) / 3, fLow + 2 * (fHigh - fLow) / 3, fHigh}, 3);
    law->xTitle = "Tuning Voltage";
    law->xUnits = "V";
    law->yTitle = "Frequency";
    law->yUnits = "Hz";
    plot = std::make_unique<PlotDocument>("VCO Freq vs Volts");
    plot->BindResult(doc.FindByPath("System.Law", 0));
  }
  Drawing Draw(int width, int height) {
    platform::RecordingDrawContext dc;
    plot->Layout(dc, 0, 0, width, height);
    dc.ClearCalls();
    plot->Draw(dc);
    return Parse(dc.Calls());
  }
  std::unique_ptr<PlotDocument> plot;
};

struct TicCase {
  const char* name;
  double vLow, vHigh;  // data along x
  double fLow, fHigh;  // data up the y axis
  bool logX;
  int width, height;
  int xTics, yTics;                  // major tics the axes carry, from the scaling rule by hand
  std::vector<std::string> xLabels;  // the x tic labels kept, worked with the recording metrics
  std::size_t yLabels;               // how many y tic labels are kept
};

class PlotTicLabels : public ::testing::TestWithParam<TicCase> {};

// Recording metrics: the label font is 33 high, 16.5 a character, cw 16, half a character between
// x labels. Components sheet size 600 x 700: plot from 12 cw to 600 - 2 cw, 376 wide. Tic labels read as
// the axis formats them: "0" at zero, a space where no SI letter stands.
// clang-format off
const TicCase kTicCases[] = {
  // 0 .. 5 V in steps of 0.5: 37 apart, "0" and "500.0m" need 65.75; every second fits ("1.0 " to
  // "2.0 " need 74 of 75).
  {"TwoVoltVcoOnTheComponentsSheet", 0, 5, 1.9e9, 2.3e9, false, 600, 700, 11, 9,
   {"0", "1.0 ", "2.0 ", "3.0 ", "4.0 ", "5.0 "}, 9},
  // The same law on a wide plot: 1776 wide, 177 apart, every label stands.
  {"WidePlotKeepsEveryLabel", 0, 5, 1.9e9, 2.3e9, false, 2000, 700, 11, 9,
   {"0", "500.0m", "1.0 ", "1.5 ", "2.0 ", "2.5 ", "3.0 ", "3.5 ", "4.0 ", "4.5 ", "5.0 "}, 9},
  // -1 .. 1 V in mV, steps of 200: "-1000" and "-800" need 82.5, every second fits counted from zero
  // ("-800" to "-400" need 74 of 75); counted from the first, "-1000" to "-600" (90.5) would not.
  {"ZeroKeepsItsLabel", -1, 1, 1.9e9, 2.3e9, false, 600, 700, 11, 9,
   {"-800", "-400", "0", "400", "800"}, 9},
  // Twelve decades on a log axis (1 .. 1e12): 28.9 apart; " 1 " and "10 " need 57.75 and every
  // second " 1 " to "100 " 65.75 of 57.8; every third fits.
  {"ManyDecadesOnALogAxis", 1, 1e12, 1.9e9, 2.3e9, true, 600, 700, 13, 9,
   {" 1 ", " 1k", " 1M", " 1G", " 1T"}, 9},
  // A plot 300 high: the y axis runs 99 .. 234, nine tics 16.875 apart under 33-high labels; every
  // second clears the next (33 and 34 apart).
  {"ShortPlotThinsTheFrequencies", 0, 5, 1.9e9, 2.3e9, false, 600, 300, 11, 9,
   {"0", "1.0 ", "2.0 ", "3.0 ", "4.0 ", "5.0 "}, 5},
};
// clang-format on

TEST_P(PlotTicLabels, NoTwoTextsOverprintAndEveryTicIsDrawn) {
  const TicCase& c = GetParam();
  TuningLawPlot w(c.vLow, c.vHigh, c.fLow, c.fHigh, c.logX);
  const Drawing d = w.Draw(c.width, c.height);
  const PlotDocument& p = *w.plot;

  // Every pair but an x and a y tic label at the corner, whose boxes meet only in the descent of digits.
  auto corner = [](const TextBox& a, const TextBox& b) {
    return (a.align == 0x11 && b.align == 0x2) || (a.align == 0x2 && b.align == 0x11);
  };
  for (std::size_t i = 0; i < d.upright.size(); ++i)
    for (std::size_t j = i + 1; j < d.upright.size(); ++j)
      EXPECT_FALSE(!corner(d.upright[i], d.upright[j]) && Overlap(d.upright[i], d.upright[j]))
          << '"' << d.upright[i].text << "\" overprints \"" << d.upright[j].text << '"';

  EXPECT_EQ(TextsAligned(d, 0x11), c.xLabels);        // Centre | Top: the x tic labels
  EXPECT_EQ(TextsAligned(d, 0x2).size(), c.yLabels);  // Right | Baseline: the y tic labels

  int xTics = 0, yTics = 0;
  for (const auto& [x0, y0, x1, y1] : d.segments) {
    xTics += x0 == x1 && y0 == p.plotArea.bottom && y1 == p.plotArea.bottom - p.tickLengthX;
    yTics += y0 == y1 && x0 == p.plotArea.left && x1 == p.plotArea.left - p.tickLengthY;
  }
  EXPECT_EQ(xTics, c.xTics);
  EXPECT_EQ(yTics, c.yTics);
}

INSTANTIATE_TEST_SUITE_P(Plots, PlotTicLabels, ::testing::ValuesIn(kTicCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
