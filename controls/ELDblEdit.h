// The numeric edit box of dialogs, wizard pages and option pages: a line edit that is a view of an ELDouble.
#pragma once

#include <QLineEdit>
#include <memory>

#include "dataflow/ELDblEditCore.h"

namespace platform::gui {
class InfoTip;
}

// Keys, characters, wheel and focus changes go to the plain core; this class
// only turns them into the core's calls and shows what it asks for.
class ELDblEdit : public QLineEdit, private ELEditWindow, public ELDblEditCore {
 public:
  explicit ELDblEdit(QWidget* parent = nullptr);
  ~ELDblEdit() override;

  // The text of the message tip, empty when none is shown.
  QString TipText() const;
  platform::gui::InfoTip* Tip() const { return tip_.get(); }

 protected:
  bool event(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;

 private:
  std::string GetWindowText() const override;
  void SetWindowText(const std::string& text) override;
  void GetSel(int* start, int* end) const override;
  void SetSel(int start, int end) override;
  void ReplaceSel(const std::string& text) override;
  void SetReadOnly(bool readOnly) override { setReadOnly(readOnly); }
  void Invalidate() override { update(); }
  void ShowTip(const std::string& text) override;
  void HideTip() override;
  void FocusAndSelectAll() override;

  std::unique_ptr<platform::gui::InfoTip> tip_;
  bool selectOnClick_ = false;
};
