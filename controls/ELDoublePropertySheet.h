// The numeric parameter's property sheet: pages "Edit" and "Format", OK and Cancel, no Apply.
#pragma once

#include <QDialog>
#include <QWidget>

#include "dataflow/ELDoubleProperties.h"

class ELDblEdit;
class QButtonGroup;
class QCheckBox;
class QDialogButtonBox;
class QLineEdit;
class QTabWidget;

// Page "Edit": how Page Up and Page Down step the value.
class ELDoubleEditPPage : public QWidget {
 public:
  ELDoubleEditPPage(ELDoubleEditPageData& data, QWidget* parent);
  // Fields to data, with the ratio's range check; false leaves the focus in the bad field.
  bool Read();
  ELDblEdit* Increment() const { return increment_; }
  QLineEdit* Ratio() const { return ratio_; }
  QButtonGroup* StepModes() const { return modes_; }
  QCheckBox* SmartExponents() const { return smart_; }

 private:
  ELDoubleEditPageData& data_;
  QButtonGroup* modes_;
  ELDblEdit* increment_;
  QLineEdit* ratio_;
  QCheckBox* smart_;
};

// Page "Format": how the value is written.
class ELDoubleFormatPPage : public QWidget {
 public:
  ELDoubleFormatPPage(ELDoubleFormatPageData& data, QWidget* parent);
  bool Read();
  QButtonGroup* Styles() const { return styles_; }
  QLineEdit* Digits() const { return digits_; }
  QLineEdit* Units() const { return units_; }
  QCheckBox* DisableUnits() const { return disable_; }

 private:
  ELDoubleFormatPageData& data_;
  QButtonGroup* styles_;
  QLineEdit* digits_;
  QLineEdit* units_;
  QCheckBox* disable_;
};

class ELDoublePropertySheet : public QDialog {
 public:
  ELDoublePropertySheet(ELDoublePropertiesData& data, QWidget* parent = nullptr);
  void accept() override;

  QTabWidget* Tabs() const { return tabs_; }
  ELDoubleEditPPage* EditPage() const { return edit_; }
  ELDoubleFormatPPage* FormatPage() const { return format_; }
  QDialogButtonBox* Buttons() const { return buttons_; }

 private:
  QTabWidget* tabs_;
  ELDoubleEditPPage* edit_;
  ELDoubleFormatPPage* format_;
  QDialogButtonBox* buttons_;
};

// Runs the sheet for "Properties" over a parent window; the application installs it.
class DesktopPropertiesRunner : public ELDoublePropertiesRunner {
 public:
  explicit DesktopPropertiesRunner(QWidget* parent = nullptr) : parent_(parent) {}
  int Run(ELDoublePropertiesData& sheet) override;

 private:
  QWidget* parent_;
};

// Makes "Properties" on a numeric parameter's row open the sheet over `parent`; null removes it.
void InstallPropertiesSheet(QWidget* parent);
