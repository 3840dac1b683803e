// A result of formatted text lines drawn with a heading, a bold and a text font.
#pragma once

#include "dataflow/YAResult.h"
#include "dataflow/YATextLine.h"

class YAFormattedTextResult : public YAResult {
 public:
  YAFormattedTextResult(const char* name, YAResultsSource* owner, int typeCode, int selector, int tag);

  int GetResultKind() const override { return kFormattedText; }
  int HasData() const override { return lines.n > 0; }

  // Line i (when there is one) becomes a text line indented by 5 + 40 x level.
  void SetTextLine(int i, const char* text, double level);
  // Line i (when there is one) becomes a heading indented by 10 + 50 x level.
  void SetHeadingLine(int i, const char* text, double level);
  // Empties the text of every line.
  void ClearLines();

  Vector<YATextLine> lines;  // sized by the creator
  YAFont headingFont{"Arial", 50, 700};
  YAFont boldFont{"Arial", 40, 700};
  YAFont textFont{"Arial", 40, 400};
};
