// A result of two value vectors over one x range.
#pragma once

#include <memory>

#include "dataflow/YAResult.h"

class YADualRealResult : public YAResult {
 public:
  YADualRealResult(const char* name, YAResultsSource* owner, int typeCode, int selector, int tag);
  ~YADualRealResult() override;

  int GetResultKind() const override { return kDualReal; }
  int HasData() const override { return firstValues.n > 0 && secondValues.n > 0; }
  YARange* GetXRange() const override { return xRange.get(); }
  std::string GetXTitle() const override { return xTitle; }
  Vector<double>* GetData() override { return &firstValues; }
  std::string GetYTitle() const override { return yTitle; }
  std::string GetY2Title() const override { return y2Title; }

  // Takes ownership of range, deleting the one there was.
  void SetXRange(YARange* range);

  std::unique_ptr<YARange> xRange;
  Vector<double> firstValues;
  Vector<double> secondValues;
  std::string xTitle;
  std::string yTitle;
  std::string text3;
  int intValue = 0;
  std::string text5;
  std::string y2Title;
};
