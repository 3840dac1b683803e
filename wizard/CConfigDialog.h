// CConfigDialog: the dialog that shows a special-chip configuration as a drawing of editable fields, with
// its range messages below; "Next >" and "< Back" inside the wizard.
#pragma once

#include <QDialog>
#include <QRect>
#include <memory>
#include <string>
#include <vector>

#include "wizard/ConfigDlgConfiguration.h"

class YADrawing;
class YADrawingWindow;
class QLabel;
class QPushButton;

class CConfigDialog : public QDialog, public ConfigDialogHost, public ConfigDrawingSurface {
 public:
  static constexpr int kDialogId = 350;
  static constexpr int kOkId = 3625;
  static constexpr int kCancelId = 3626;
  static constexpr int kHelpId = 9;
  static constexpr int kChooseId = 3627;
  static constexpr int kPlaceholderId = 3628;
  static constexpr int kMessageId = 3629;
  static constexpr int kDrawingWindowId = 101;
  static constexpr const char* kErrorCaption = "Configuration Error";

  explicit CConfigDialog(QWidget* parent = nullptr);
  ~CConfigDialog() override;

  void SetWizardMode(bool on) { wizardMode_ = on; }
  bool WizardMode() const { return wizardMode_; }
  // Not owned: the caller keeps the configuration and deletes it after the dialog.
  void SetConfiguration(ConfigDlgConfiguration* configuration) { configuration_ = configuration; }
  // Builds the drawing and sizes the dialog; runs once, before the dialog is first shown.
  void OnInitDialog();

  // ConfigDialogHost
  void EnableNext(bool on) override;
  void SetMessageText(const std::vector<std::string>* lines) override;
  // As the message static holds it: the lines joined with "\r\n".
  const std::string& MessageText() const { return messageText_; }

  // ConfigDrawingSurface
  void ShowSubSchematic(const YASubSchematic& sub) override;
  bool ProcessNamedTextRequest(NamedTextRequest& request) override;
  int ApplyCommandToAll(int code, void* argument) override;
  void Repaint() override;
  void EditField(int viewId) override;
  void SetListener(YAUpdateSource* listener) override;

  QPushButton* OkButton() const { return ok_; }
  QPushButton* CancelButton() const { return cancel_; }
  QPushButton* HelpButton() const { return help_; }
  QPushButton* ChooseButton() const { return choose_; }
  QLabel* MessageLabel() const { return message_; }
  YADrawingWindow* DrawingWindow() const { return window_; }
  // The drawing's extent in the window's pixels, as the dialog last measured it.
  QSize DrawingExtent() const { return extent_; }

  int exec() override;

 protected:
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;

 private:
  void OnOk();
  void OnHelp();
  void OnChoose();
  // What the Part's data exchange does when saving: false keeps the dialog open.
  bool ValidateForClose();

  bool wizardMode_ = false;
  bool initialised_ = false;
  ConfigDlgConfiguration* configuration_ = nullptr;
  std::unique_ptr<YADrawing> drawing_;
  YADrawingWindow* window_ = nullptr;  // a child of the dialog
  QPushButton* ok_ = nullptr;
  QPushButton* cancel_ = nullptr;
  QPushButton* help_ = nullptr;
  QPushButton* choose_ = nullptr;
  QLabel* placeholder_ = nullptr;
  QLabel* message_ = nullptr;
  std::string messageText_;
  QSize initialClient_;
  QRect okRect_, cancelRect_, helpRect_, chooseRect_, placeholderRect_, messageRect_;
  QSize extent_;
};
