// The "Load Plot Trace" and "Save Plot Data to CSV file" dialogs, and the runners the GUI installs.
#pragma once

#include <QDialog>
#include <functional>
#include <map>

#include "presentation/PlotPeripheryCommands.h"

class QButtonGroup;
class QCheckBox;
class QLineEdit;

namespace platform {
class FileChooser;
}

// What both dialogs share: the file-name box with its browse button and the
// separator pair whose second button is questioned for a ".csv" name.
class TraceFileDialog : public QDialog {
 public:
  QWidget* Control(int id) const;
  QLineEdit* FileName() const { return fileName_; }
  // The chooser behind "..."; the desktop's own when none is set (tests set theirs).
  void SetFileChooser(platform::FileChooser* chooser) { chooser_ = chooser; }

 protected:
  TraceFileDialog(const char* caption, QWidget* parent);
  void Place(QWidget* w, int x, int y, int width, int height);
  void AddLabel(const char* text, int x, int y, int w, int h = 8);
  void AddFileRow(const char* label, const char* intro);
  void AddSeparators(const char* second, const char* example2);
  void AddButtons(int y);
  // The browse dialog; true with the name set when one was chosen.
  bool Browse(bool open);
  int Separator() const;
  void SetSeparator(int index);

  std::map<int, QWidget*> controls_;
  QLineEdit* fileName_ = nullptr;
  QButtonGroup* separators_ = nullptr;
  platform::FileChooser* chooser_ = nullptr;
};

class PlotLoadTraceDialog : public TraceFileDialog {
 public:
  PlotLoadTraceDialog(TraceLoadChoices& choices, QWidget* parent = nullptr);
  void accept() override;

 private:
  TraceLoadChoices& choices_;
  QButtonGroup* firstLine_;
};

class PlotSaveTraceDialog : public TraceFileDialog {
 public:
  PlotSaveTraceDialog(TraceSaveChoices& choices, QWidget* parent = nullptr);
  void accept() override;

 private:
  TraceSaveChoices& choices_;
  QCheckBox* components_;
  QCheckBox* titles_;
  std::string browsed_;  // the name the save dialog chose (and asked about already)
};

// Installs both runners: the dialogs over `parent`.
void InstallTraceFileDialogs(QWidget* parent);
