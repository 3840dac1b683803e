// Results for plot masks and for clock waveforms.
#pragma once

#include "dataflow/ClockWaveform.h"
#include "dataflow/YAResult.h"

class PlotMask;

class YAMaskResult : public YAResult {
 public:
  YAMaskResult(const char* name, YAResultsSource* owner, int typeCode, int selector, int tag)
      : YAResult(name, owner, typeCode, selector, tag) {
    flags |= 0x1000u;
  }

  int GetResultKind() const override { return kMask; }
  int HasData() const override { return maskValues.n > 0; }

  Vector<double> maskValues;
  int colour = 255;
  int value2 = 0;
  int value3 = 0;
  // The mask that filled it; the mask's owner keeps it.
  const PlotMask* mask = nullptr;
};

// Clock waveforms that the owner fills.
class YAClockWaveformResult : public YAResult {
 public:
  YAClockWaveformResult(const char* name, YAResultsSource* owner, int typeCode, int selector, int tag)
      : YAResult(name, owner, typeCode, selector, tag) {}

  int GetResultKind() const override { return kClockWaveform; }

  Vector<ClockWaveform> waveforms;
};
