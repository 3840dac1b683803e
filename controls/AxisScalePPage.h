// AxisScalePPage: the axis-scale page's window, and the "Axes" sheet of one page per plot axis.
#pragma once

#include <QDialog>
#include <QWidget>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "presentation/AxisScalePage.h"

class ELDblEdit;
class QButtonGroup;
class QCheckBox;
class QDialogButtonBox;
class QTabWidget;
class QToolButton;

// The page shows its model's values in attached edit boxes and takes the
// enabled state of its other controls from the model after every change.
class AxisScalePPage : public QWidget {
 public:
  explicit AxisScalePPage(AxisSettings* settings, const std::string& title, QWidget* parent = nullptr);

  bool KillActive() { return model_.KillActive(); }
  AxisScalePage& Model() { return model_; }
  QWidget* Control(int id) const;
  // The up (true) or down arrow of a spin control.
  QToolButton* Arrow(int spinId, bool up) const;

 private:
  void Place(QWidget* w, int x, int y, int width, int height);
  void AddLabel(const char* text, int x, int y, int w);
  void AddEdit(int id, int value, int x, int y, int w);
  void AddSpin(int id, int x, int y);
  QWidget* AddRadio(int id, const char* text, QButtonGroup* group, int index, int x, int y, int w);
  QCheckBox* AddCheck(int id, const char* text, int x, int y, int w);
  void ShowState();

  AxisScalePage model_;
  std::map<int, QWidget*> controls_;
  std::map<std::pair<int, bool>, QToolButton*> arrows_;
  QButtonGroup* rangeMode_;
  QButtonGroup* scaleKind_;
  QButtonGroup* divisionMode_;
};

// One page per axis, each titled; a page is written when it is left and on
// OK; the caller applies the records after OK.
class AxisScaleSheet : public QDialog {
 public:
  AxisScaleSheet(const std::vector<std::pair<std::string, AxisSettings*>>& axes, QWidget* parent = nullptr);
  void accept() override;

  QTabWidget* Tabs() const { return tabs_; }
  AxisScalePPage* Page(int i) const { return pages_.at(i); }
  QDialogButtonBox* Buttons() const { return buttons_; }

 private:
  QTabWidget* tabs_;
  QDialogButtonBox* buttons_;
  std::vector<AxisScalePPage*> pages_;
  int current_ = 0;
  bool reverting_ = false;
};

// Installs the runner of the plots' axes sheet: this sheet over `parent`.
void InstallAxesSheetRunner(QWidget* parent);
