// EditPlotMaskDialog: the "Select / Edit Mask" window over the mask editor's plain model.
#pragma once

#include <QDialog>
#include <map>

#include "presentation/EditPlotMaskData.h"

class QButtonGroup;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace platform::gui {
class ColourBox;
}

class EditPlotMaskDialog : public QDialog {
 public:
  explicit EditPlotMaskDialog(PlotMask& mask, QWidget* parent = nullptr);

  void accept() override;

  EditPlotMaskData& Data() { return data_; }
  // The control of a dialog control number (100 is the colour swatch).
  QWidget* Control(int id) const;
  platform::gui::ColourBox* Swatch() const { return swatch_; }

 private:
  void Place(QWidget* w, int x, int y, int width, int height);
  QPushButton* AddButton(int id, const char* text, int x, int y, int w);
  void AddLabel(const char* text, int x, int y, int w, int h = 8);
  // Controls into the model and back.
  void ReadControls();
  void ShowValues();
  void ShowLists();
  void EnableForMode();

  EditPlotMaskData data_;
  std::map<int, QWidget*> controls_;
  QButtonGroup* modes_;
  QButtonGroup* thickness_;
  QComboBox* libraries_;
  QComboBox* masks_;
  QLineEdit* name_;
  QPlainTextEdit* lines_;
  platform::gui::ColourBox* swatch_;
  bool filling_ = false;
};

// Installs the runner of every mask edit: this dialog over `parent`.
void InstallPlotMaskEditor(QWidget* parent);
