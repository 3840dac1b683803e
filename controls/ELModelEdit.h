// The drop-down editor of a model choice: a combo box that is a view of an ELModel.
#pragma once

#include <QComboBox>

#include "dataflow/ELModelEditCore.h"

// Lets a Qt combo box serve as the choice window that the editor core works on. The private
// overrides translate each window call into the matching combo box call, with text crossing
// between std::string and QString as UTF-8. The window base is inherited privately, so outside
// code cannot use the editor as an ELChoiceWindow.
class ELModelEdit : public QComboBox, private ELChoiceWindow, public ELModelEditCore {
 public:
  explicit ELModelEdit(QWidget* parent = nullptr);

 protected:
  bool event(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  int Count() const override { return count(); }
  void AddString(const std::string& text) override { addItem(QString::fromStdString(text)); }
  std::string ItemText(int i) const override { return itemText(i).toStdString(); }
  int CurrentIndex() const override { return currentIndex(); }
  void SetCurrentIndex(int i) override;
  std::string WindowText() const override { return currentText().toStdString(); }
  void Enable(bool on) override { setEnabled(on); }
  void Invalidate() override { update(); }
};
