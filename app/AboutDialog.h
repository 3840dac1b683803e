// AboutDialog: the program's name, version and build date.
#pragma once

#include <QDialog>

class AboutDialog : public QDialog {
 public:
  explicit AboutDialog(QWidget* parent = nullptr);

  static QString VersionLine();
  static QString BuildLine();
};
