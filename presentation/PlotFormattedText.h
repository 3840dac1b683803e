// PlotFormattedText: the worksheet box that shows the lines of a formatted-text result and copies them as
// text.
#pragma once

#include <cstdint>
#include <string>

#include "presentation/FramedPlotObject.h"

class CYAWorkbookDoc;
class YAFormattedTextResult;

class PlotFormattedText : public FramedPlotObject {
 public:
  static constexpr short kTypeCode = 12;
  static constexpr std::int16_t kRecordVersion = 2;
  static constexpr std::int16_t kOldRectangleTag = 12;
  static constexpr int kMaxTabs = 10;
  static constexpr unsigned kMenu = 267;

  // The factory's: empty until its record is read.
  PlotFormattedText() = default;
  // A worksheet builder's: pen and colour from the options, bound at once or
  // once the workbook has finished building its sheets.
  PlotFormattedText(const YADrawOptions& options, const std::string& path, const std::string& title,
                    int helpId);
  ~PlotFormattedText() override;

  // Registers with the result the path names; a path naming nothing, or
  // something else than formatted text, leaves the box empty.
  void Bind(CYAWorkbookDoc* workbook, const std::string& path);

  void AttachDocDelegate(DocDelegate* delegate) override;
  void Serialize(platform::Archive& ar) override;
  int GetTypeCode() const override { return kTypeCode; }
  int GetHelpId() const override { return helpId; }
  int CanCopyAsText() const override { return 1; }
  // Every line followed by "\r\n"; empty without a result.
  std::string CopyAsText() const override;
  void Draw(platform::DrawContext& dc, bool erase) override;
  bool BeginInPlaceEdit(ViewDelegate&) override { return false; }
  DrawObject* Clone(bool editCopy) const override;

  // The result's lines changed: the box repaints.
  void Calculate(YARecalcManager* run, int force) override;

  CYAWorkbookDoc* pendingWorkbook = nullptr;  // set while the workbook was initialising
  YAFormattedTextResult* textResult = nullptr;
  int helpId = 0;
  std::string resultPath;
  std::string boxTitle;
  int tabCount = 0;
  int tabStops[kMaxTabs] = {};

 private:
  PlotFormattedText(const PlotFormattedText& other);
  void BindOrWait(CYAWorkbookDoc* workbook);
  bool Unavailable() const;
};

// Adds the results text's maker (type code 12) to the drawing-object factory.
void RegisterResultsTextMaker();
