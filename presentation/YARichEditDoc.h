// One rich-text page of the workbook (report, notes, tutorial) as a plain model; the GUI view shows it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "presentation/RichEditTransfer.h"
#include "presentation/RichTextDocument.h"

// What the page needs of the view that shows it.
class RichTextPageView {
 public:
  virtual ~RichTextPageView() = default;
  // After every read and every emptying of the page.
  virtual void ContentChanged() {}
  virtual void ScrollToFirstLine() = 0;
  // What the report needs to keep the same part of a re-streamed text in view.
  virtual int GetFirstVisibleLine() { return 0; }
  virtual void ScrollLines(int) {}
};

// One command of the view's context menu.
struct RichTextMenuCommand {
  const char* caption;
  int command;
};

class YARichEditDoc : public RichTextControl {
 public:
  static constexpr int kContextMenu = 266;
  static constexpr const char* kContextMenuPopup = "Edit";
  static constexpr int kSelectAllCommand = 57642;
  static constexpr int kCopyCommand = 57634;
  static constexpr int kPrintMarginTwips = 720;
  static constexpr int kViewControlId = 101;

  YARichEditDoc() = default;

  // False, with the page emptied, when the path is null, the file cannot be
  // read whole or its content is not rich text.
  bool LoadFromFile(const char* path);
  // Replaces the content with the stream; a stream that cannot be read leaves
  // the page empty and a nonzero error in the stream record.
  void StreamIn(RichEditStream& stream) override;
  // Reads the page from bytes; the view scrolls back to its first line.
  bool ReadFrom(const std::string& bytes);
  void DeleteContents();

  // Empty when the page was made without a context menu.
  std::vector<RichTextMenuCommand> ContextMenuCommands() const;

  void SetView(RichTextPageView* view) { view_ = view; }
  RichTextPageView* GetView() const { return view_; }
  const RichTextDocument& Content() const { return content_; }
  int FileSize() const { return static_cast<int>(fileData_.size()); }
  const std::string& FileData() const { return fileData_; }

  int noContextMenu = 0;
  int readOnly = 1;
  // The page's tab name in its workbook.
  std::string title;
  // Shown with the tutorial's paging buttons.
  int tutorialPage = 0;

 private:
  RichTextPageView* view_ = nullptr;  // not owned
  std::string fileData_;
  RichTextDocument content_;
};
