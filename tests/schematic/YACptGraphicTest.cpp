// Component symbols: bounds and label anchors worked out from the symbol sizes, orientation cycles, the
// explicit pins of a VCO, the multiplexer's inputs and a filter taking a new scale only when drawn.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/RecordingDrawContext.h"
#include "schematic/YACptGraphic.h"

namespace {

// The straight strokes of a recording, as "MoveTo(a) LineTo(b)".
std::vector<std::string> Strokes(const platform::RecordingDrawContext& dc) {
  std::vector<std::string> out;
  const auto& calls = dc.Calls();
  // Comparing i + 1 with the size keeps the look-ahead in range and avoids wrapping below zero on
  // an empty recording. Only neighbouring calls pair up, so of a MoveTo followed by two LineTo
  // calls just the first stroke is returned.
  for (std::size_t i = 0; i + 1 < calls.size(); ++i)
    if (calls[i].rfind("MoveTo", 0) == 0 && calls[i + 1].rfind("LineTo", 0) == 0)
      out.push_back(calls[i] + " " + calls[i + 1]);
  return out;
}

bool Has(const std::vector<std::string>& v, const std::string& s) {
  return std::find(v.begin(), v.end(), s) != v.end();
}

struct BoundsCase {
  const char* what;
  // A plain function pointer, so the table can list symbols of different classes and each is built
  // only when its case runs.
  std::unique_ptr<YACptGraphic> (*make)();
  DrawPoint anchor;
  int orientation;
  DrawRect expected;
};

template <class G, bool Variant = false>
std::unique_ptr<YACptGraphic> Make() {
  // The branch not taken is discarded at compile time, so a symbol class without a constructor
  // taking bool can still be used with the default.
  if constexpr (Variant)
    return std::make_unique<G>(true);
  else
    return std::make_unique<G>();
}

}  // namespace

TEST(YACptGraphic, BoundsBySymbolOrientationAndVariant) {
  // The resistor at (10, 20) is 100 long and reaches 10 to each side: x 10 to 110 and y 10 to 30,
  // or turned upwards x 0 to 20 and y 20 to 120. The orientation number has no common meaning: 0
  // is right for a resistor but down for a ground.
  const BoundsCase cases[] = {
      {"resistor right", &Make<YAResistorGraphic>, {10, 20}, 0, {10, 10, 110, 30}},
      {"resistor up", &Make<YAResistorGraphic>, {10, 20}, 1, {0, 20, 20, 120}},
      {"capacitor right", &Make<YACapacitorGraphic>, {10, 20}, 0, {10, 3, 110, 37}},
      {"inductor up", &Make<YAInductorGraphic>, {0, 0}, 1, {-10, 0, 10, 100}},
      {"ground down", &Make<YAGndGraphic>, {0, 0}, 0, {-17, -40, 17, 0}},
      {"ground left", &Make<YAGndGraphic>, {0, 0}, 3, {-40, -17, 0, 17}},
      {"bus up ends at its bar", &Make<YAGndGraphic, true>, {0, 0}, 2, {-17, 0, 17, 20}},
      {"pin up", &Make<YASchPinGraphic>, {0, 0}, 1, {-5, 0, 5, 50}},
      {"pin left", &Make<YASchPinGraphic>, {0, 0}, 2, {-50, -5, 0, 5}},
      {"vco", &Make<YAVCOGraphic>, {0, 0}, 0, {0, -70, 200, 70}},
      {"reference output only", &Make<YAVCOGraphic, true>, {0, 0}, 0, {30, -70, 200, 70}},
      {"reference input only", &Make<YAVCOGraphic, true>, {0, 0}, 1, {0, -70, 170, 70}},
      {"mixer port up", &Make<YAMixerGraphic>, {0, 0}, 0, {0, -70, 200, 100}},
      {"mixer port down", &Make<YAMixerGraphic>, {0, 0}, 1, {0, -100, 200, 70}},
      {"filter", &Make<YAFilterGraphic>, {0, 0}, 3, {0, -100, 200, 100}},
      {"mux of two to the right", &Make<YASchMuxGraphic>, {0, 0}, 0, {0, -100, 150, 100}},
      {"mux of two upwards", &Make<YASchMuxGraphic>, {0, 0}, 1, {-100, 0, 100, 150}},
  };
  for (const BoundsCase& c : cases) {
    std::unique_ptr<YACptGraphic> g = c.make();
    g->SetAnchor(c.anchor);
    g->SetOrientation(c.orientation);
    EXPECT_EQ(g->GetBounds(), c.expected) << c.what;
  }
}

TEST(YACptGraphic, RotationWrapsAfterTheLastOrientation) {
  YACapacitorGraphic cap;
  cap.Rotate();
  EXPECT_EQ(cap.Orientation(), 1);
  cap.Rotate();
  EXPECT_EQ(cap.Orientation(), 0);
  YAFilterGraphic filter;
  std::vector<int> seen;
  // Six steps for five orientations, each noted before turning, so the last entry shows the return
  // to 0.
  for (int i = 0; i < 6; ++i) {
    seen.push_back(filter.Orientation());
    filter.Rotate();
  }
  EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 3, 4, 0}));
}

TEST(YACptGraphic, TwoTerminalLabelAnchorsDoNotTurnWithTheSymbol) {
  YAResistorGraphic r;
  r.SetAnchor({100, 200});
  const DrawPoint first = r.FirstLabelAnchor(35), second = r.SecondLabelAnchor(35);
  EXPECT_EQ(first, (DrawPoint{125, 145}));
  // The second label sits lower than the first by the argument, 145 - 35 = 110.
  EXPECT_EQ(second, (DrawPoint{125, 110}));
  r.Rotate();
  EXPECT_EQ(r.FirstLabelAnchor(35), first);
  EXPECT_EQ(r.SecondLabelAnchor(35), second);
  YACapacitorGraphic c;
  EXPECT_EQ(c.SecondLabelAnchor(35), (DrawPoint{45, -104}));
}

TEST(YACptGraphic, VCOWithPinBitsDrawsOnlyThoseLeads) {
  YAVCOGraphic plain;
  platform::RecordingDrawContext a;
  plain.Draw(a, 0, 1.0, false);
  EXPECT_TRUE(Has(Strokes(a), "MoveTo(0, 0) LineTo(30, 0)"));
  EXPECT_TRUE(Has(Strokes(a), "MoveTo(170, 0) LineTo(200, 0)"));

  YAVCOGraphic north;
  north.flags |= YACptGraphic::kPinNorth;
  // The flag was set directly, so the geometry has to be worked out again before drawing.
  north.RecalcGeometry();
  platform::RecordingDrawContext b;
  north.Draw(b, 0, 1.0, false);
  const std::vector<std::string> strokes = Strokes(b);
  // The whole list is compared, not searched, to prove that setting one pin bit also removes the
  // left and right leads that the plain symbol draws.
  EXPECT_EQ(strokes, (std::vector<std::string>{"MoveTo(100, 70) LineTo(100, 100)"}));
}

TEST(YACptGraphic, MuxShowsTheSelectedInputOnly) {
  YASchMuxGraphic mux;
  mux.SetInputCount(3);
  // The height grows by 100 for each input: 300 for three, against 200 for two.
  EXPECT_EQ(mux.GetBounds(), (DrawRect{0, -150, 150, 150}));
  // The mux is captured by reference and drawn anew on each call, so the result reflects its
  // current state. Only strokes starting at (50, 0), the connection to the selected input, are
  // kept.
  auto connection = [&mux] {
    platform::RecordingDrawContext dc;
    mux.Draw(dc, 0, 1.0, false);
    std::vector<std::string> from;
    for (const std::string& s : Strokes(dc))
      if (s.rfind("MoveTo(50, 0)", 0) == 0) from.push_back(s);
    return from;
  };
  EXPECT_TRUE(connection().empty());
  EXPECT_TRUE(mux.SelectInput(2));
  // The result tells whether the selection changed, so choosing the same input again gives false.
  EXPECT_FALSE(mux.SelectInput(2));
  EXPECT_EQ(connection(), (std::vector<std::string>{"MoveTo(50, 0) LineTo(100, 0)"}));
  mux.SetInputCount(2);
  // The selection survives the new count, but its position moves: the inputs are 100 apart and
  // centred on 0, so input 2 is at y 0 among three and at y 50 among two.
  EXPECT_EQ(connection(), (std::vector<std::string>{"MoveTo(50, 0) LineTo(100, 50)"}));
  mux.SetInputCount(1);
  // A count below two is ignored and the previous one stays.
  EXPECT_EQ(mux.InputCount(), 2);
}

TEST(YACptGraphic, ScaledSymbolTakesANewScaleWhenDrawn) {
  YAFilterGraphic filter;
  platform::RecordingDrawContext dc;
  EXPECT_EQ(filter.GetBounds(), (DrawRect{0, -100, 200, 100}));
  // The scale reaches the symbol only through Draw, so bounds asked for earlier still belong to
  // the old scale. Here 2.0 doubles the width from 200 to 400.
  filter.Draw(dc, 0, 2.0, false);
  EXPECT_EQ(filter.GetBounds(), (DrawRect{0, -200, 400, 200}));
}

TEST(YACptGraphic, ErasingPaintsInTheWindowColour) {
  YAResistorGraphic r;
  platform::RecordingDrawContext dc;
  r.Draw(dc, platform::Rgb(10, 20, 30), 1.0, true);
  // With the last argument true the colour passed in is ignored and a white pen is set.
  EXPECT_EQ(dc.Calls()[0], "SetPen(rgb(255,255,255), 0, Solid)");
  r.flags |= YACptGraphic::kWire;
  dc.ClearCalls();
  r.Draw(dc, 0, 1.0, false);
  // As a wire the symbol becomes one stroke over its full length of 100, with none of its body
  // left.
  EXPECT_EQ(Strokes(dc), (std::vector<std::string>{"MoveTo(0, 0) LineTo(100, 0)"}));
}
