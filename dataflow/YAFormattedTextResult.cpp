// Setting and clearing the lines of formatted-text results.
#include "dataflow/YAFormattedTextResult.h"

// Writes text and layout into line slots that must already exist; an index outside them is
// ignored, and null text becomes empty.
YAFormattedTextResult::YAFormattedTextResult(const char* name, YAResultsSource* owner, int typeCode,
                                             int selector, int tag)
    : YAResult(name, owner, typeCode, selector, tag) {}

void YAFormattedTextResult::SetTextLine(int i, const char* text, double level) {
  if (i < 0 || i >= lines.n) return;
  YATextLine& line = lines[i];
  line.text = text ? text : "";
  // Points into this result, so the line must not outlive it.
  line.font = &textFont;
  line.size = 40;
  line.style = YATextLine::kText;
  // Level 1.5 gives 5 + 60 = 65; fractions are cut off.
  line.indent = 5 + static_cast<int>(40.0 * level);
}

void YAFormattedTextResult::SetHeadingLine(int i, const char* text, double level) {
  if (i < 0 || i >= lines.n) return;
  YATextLine& line = lines[i];
  line.text = text ? text : "";
  line.font = &headingFont;
  line.size = 50;
  line.style = YATextLine::kHeading;
  line.indent = 10 + static_cast<int>(50.0 * level);
}

// The slots and their layout remain, so HasData does not change.
void YAFormattedTextResult::ClearLines() {
  for (int i = 0; i < lines.n; ++i) lines[i].text.clear();
}
