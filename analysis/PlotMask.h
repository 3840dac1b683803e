// PlotMask: a limit mask of polylines (a phase-noise specification), its texts, its value at x and its
// stored form. The editor lives with the plots.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "foundation/Vector.h"

class YADataSource;
class YAMaskResult;

namespace platform {
class Archive;
}

struct PlotMaskItem {
  Vector<double> values;  // x1, y1, x2, y2, ...
  // At least two points, the first x above 0 and x strictly increasing: only these answer ValueAt.
  bool usable = false;

  void SetValues(const std::vector<double>& v);
};

class PlotMask {
 public:
  static constexpr std::uint16_t kArchiveVersion = 1;
  static constexpr std::uint32_t kRed = 0x0000FF;  // 0x00BBGGRR
  static constexpr int kMaxNumbersPerLine = 40;

  virtual ~PlotMask() = default;

  // Empties the name and the polylines and restores the pen; mode, reserved word and library stay.
  void Reset();
  void SetOwner(YADataSource* source) { owner = source; }
  void SetLibraryName(const std::string& text) { libraryName = text; }

  // Replaces the polylines by those of the text, one a line; the first error is appended to errors
  // and ends the parse, keeping the lines before it. False on an error.
  bool ParseText(const std::string& text, std::string& errors);
  // A mask block of a mask library: header line, colour, thickness, polylines, end line.
  bool LoadFromModelText(const std::string& text, std::string& errors);
  void WriteModelText(std::string& text) const;
  // Each polyline followed by CR LF; answers the number of polylines.
  int GetLinesText(std::string& text) const;
  // The smallest value at x of the usable polylines whose x range holds x; false when none does.
  bool ValueAt(double x, double* y) const;
  void FillResult(YAMaskResult& result) const;
  void Serialize(platform::Archive& ar);

  // Runs the mask editor on this mask; on OK the owner recalculates and true is returned. Without an
  // installed editor nothing is shown and the answer is false.
  bool EditMask();
  using EditRunner = std::function<bool(PlotMask&)>;
  static EditRunner SetEditRunner(EditRunner runner);

  // One polyline as the texts show it: numbers with an SI letter, ", " between, each with at least
  // kMinDigits significant digits and up to kMaxDigits where the value has them, so that the text
  // reads back as the same numbers.
  static std::string PolylineText(const PlotMaskItem& item);
  static constexpr int kMinDigits = 3, kMaxDigits = 15;

  int mode = 1;  // 0 from a library, 1 custom
  std::int32_t reserved = 0;
  std::string name;
  std::string libraryName;
  int thickness = 1;  // 0 thin, 1 medium, 2 thick
  std::uint32_t colour = kRed;
  std::vector<PlotMaskItem> items;
  YADataSource* owner = nullptr;  // not owned
};
