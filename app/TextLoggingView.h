// TextLoggingView: a workbook's message window, the read-only pane under its parameter list and worksheets.
#pragma once

#include <QFont>
#include <QPlainTextEdit>
#include <QPointer>
#include <array>
#include <functional>
#include <memory>
#include <ostream>

#include "app/ContextHelp.h"
#include "app/LogWindowBuffer.h"
#include "app/MessagePaneControl.h"
#include "app/MessagePaneSizer.h"
#include "app/MessageWindowSettings.h"
#include "dataflow/YAMessageLog.h"
#include "platform/core/Commands.h"

class CYAWorkbookDoc;
class QSplitter;

namespace platform {
class MenuHost;
}

// The recalculation manager writes its warnings, errors and summary here;
// the window remembers which help topic belongs to each of the first 50
// messages, so that a right click ("Message Help") or F1 on a line opens it.
// Lines are text lines: a long message that wraps keeps one line number.
class TextLoggingView : public QPlainTextEdit,
                        public YAMessageLog,
                        public platform::CommandTarget,
                        public HelpHitTarget,
                        public MessagePaneControl {
 public:
  static constexpr int kDefaultHelpId = 20001;
  static constexpr unsigned kCommandMessageHelp = 32818;
  static constexpr unsigned kCommandHide = 32802;
  static constexpr unsigned kCommandProperties = 32803;

  struct TextHelpContext {
    int line = 0;
    int helpId = 0;
  };

  explicit TextLoggingView(QWidget* parent = nullptr);
  ~TextLoggingView() override;

  // Attaches the window to its workbook, which makes it the recalculation manager's message sink.
  void OnInitialUpdate(CYAWorkbookDoc& workbook);

  // YAMessageLog
  void WriteHelpMessage(const char* prefix, int stringId, const char* suffix) override;
  void WriteLine(const std::string& line) override;
  void Clear() override;
  bool HasMessage(int stringId) const override { return IsHelpIdLogged(stringId); }
  void AutoShow() override;

  // Any writer may put text here; a line ends with a line break and a flush.
  std::ostream& LogStream() { return log_; }
  bool IsHelpIdLogged(int stringId) const;
  // No line, or one line shorter than 2 characters.
  bool IsEmpty() const;
  // Lines of text, the empty one after a final line break (where the caret waits) included.
  int LineCount() const;
  // Lines on the screen: a message that wraps counts each of its lines.
  int ScreenLineCount() const;
  int HelpEntryCount() const { return helpCount_; }
  // The help id of a text line, 0 when it has none.
  int HelpIdOfLine(int line) const;
  // The help id of the line under a point of the viewport, else the window's own topic.
  int HelpIdAt(const QPoint& viewportPoint) const;

  // The splitter row that holds the pane; the row above gives it height.
  void SetSplitterRow(QSplitter* splitter, int row);
  // MessagePaneControl: the sizing and settings the workbook's Message Window menu runs.
  bool Grow() override;
  bool Collapse(int height) override;
  void SetAutoShow(int on) override { pane_.SetAutoShow(on != 0); }
  int GetAutoShow() const override { return pane_.GetAutoShow() ? 1 : 0; }
  void OnProperties() override { RunProperties(); }
  int LineHeight();

  MessageWindowSettings Settings() const { return {pane_.GetAutoShow(), pane_.Lines(), showForMs_}; }
  const QFont& LogFont() const { return font_; }
  void SetLogFont(const QFont& font);
  // Runs the properties dialog; `hook` sees it before it runs (tests press its buttons there).
  void RunProperties(const std::function<void(QDialog&)>& hook = {});
  // The help id the context menu was opened on.
  int MenuHelpId() const { return menuHelpId_; }
  // Opens the context menu for a viewport point; the host replaces the desktop's (tests record it).
  void OpenContextMenu(const QPoint& viewportPoint, platform::MenuHost* host = nullptr);

  // HelpHitTarget: the topic of the line under the point, else the window's own.
  int HelpHitTest(const QPoint& globalPos) const override;

  // platform::CommandTarget: the context menu's commands.
  int OnCommand(unsigned id, int code, platform::CommandState* state, void* handlerInfo) override;

 protected:
  bool event(QEvent* event) override;
  // The splitter's first show or resize runs an auto show owed from before it had its size.
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  class Rows;
  void Append(const std::string& text);
  void ShowHelpForCaret();

  LogWindowBuffer buffer_;
  std::ostream log_;
  std::unique_ptr<Rows> rows_;
  QPointer<QWidget> splitter_;  // watched for its first size
  MessagePaneSizer pane_;
  bool autoShowOwed_ = false;
  int showForMs_ = 2000;
  QFont font_;
  int lineHeight_ = 0;
  int menuHelpId_ = 0;
  std::array<TextHelpContext, kMaxRememberedMessages> help_{};
  int helpCount_ = 0;
  CYAWorkbookDoc* workbook_ = nullptr;
};
