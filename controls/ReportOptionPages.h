// The five report option pages as widgets laid out in dialog units over the pages' plain models.
#pragma once

#include <QWidget>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "presentation/ReportOptionPages.h"

class ELDblEdit;
class QAbstractButton;
class QCheckBox;
class QLineEdit;

// A page shows its model's values when it is built and writes them back when
// it is left (KillActive); a failed check keeps it, with the focus in the field.
class ReportOptionPageWidget : public QWidget {
 public:
  explicit ReportOptionPageWidget(QWidget* parent) : QWidget(parent) {}
  virtual bool KillActive() = 0;
  virtual void CancelPage() {}
  virtual int HelpContext() const = 0;

  // The control of a dialog control number, null when the page has none.
  QWidget* Control(int id) const;
  QCheckBox* Check(int id) const;
  QLineEdit* Edit(int id) const;

 protected:
  // Places widgets by dialog units.
  QCheckBox* AddCheck(int id, const char* text, int x, int y, int w);
  QLineEdit* AddEdit(int id, int x, int y, int w);
  ELDblEdit* AddParamEdit(int id, ELDouble& param, int x, int y, int w);
  void AddLabel(const char* text, int x, int y, int w, QWidget* parent = nullptr);
  QWidget* AddFrame(const char* title, int x, int y, int w, int h);
  // A row of radio buttons in a container of their own, so its group ends with it.
  QWidget* AddRadios(const std::vector<std::pair<int, const char*>>& buttons, QWidget* parent, int x, int y,
                     const std::vector<int>& widths);
  void Place(QWidget* w, int x, int y, int width, int height);
  void SetPageSize(int w, int h);
  void OnClick(int id, std::function<void()> handler);
  void Enable(int id, bool on);
  bool Checked(int id) const;
  // Takes what is typed in every parameter box; false when one refuses it.
  bool CommitEdits();
  void FocusControl(int id);

  std::map<int, QWidget*> controls_;
  std::vector<ELDblEdit*> paramEdits_;
};

class PPPhaseNoiseReport : public ReportOptionPageWidget {
 public:
  PPPhaseNoiseReport(PLLReport* report, QWidget* parent = nullptr);
  void EnableFractionalSpurOption(int on);
  bool KillActive() override;
  void CancelPage() override { model_.Cancel(); }
  int HelpContext() const override { return 0x30000 + PhaseNoiseReportPage::kTemplate; }
  PhaseNoiseReportPage& Model() { return model_; }

 private:
  void OnTable();
  void Exchange(bool save);
  PhaseNoiseReportPage model_;
};

class PPPhaseJitterReport : public ReportOptionPageWidget {
 public:
  PPPhaseJitterReport(PLLReport* report, QWidget* parent = nullptr);
  bool KillActive() override;
  int HelpContext() const override { return 0x30000 + PhaseJitterReportPage::kTemplate; }
  PhaseJitterReportPage& Model() { return model_; }
  QWidget* JitterFrame() const { return frame_; }

 private:
  void OnJitter();
  void OnCarrierRecovery();
  void Exchange(bool save);
  PhaseJitterReportPage model_;
  QWidget* frame_ = nullptr;
  QWidget* filterRadios_ = nullptr;
  QWidget* unitRadios_ = nullptr;
};

class PPFMModReport : public ReportOptionPageWidget {
 public:
  PPFMModReport(PLLReport* report, QWidget* parent = nullptr);
  bool KillActive() override;
  int HelpContext() const override { return 0x30000 + FMModReportPage::kTemplate; }

 private:
  void OnResidualFm();
  void OnSnr();
  FMModReportPage model_;
};

class PPACIReport : public ReportOptionPageWidget {
 public:
  PPACIReport(PLLReport* report, QWidget* parent = nullptr);
  bool KillActive() override;
  int HelpContext() const override { return 0x30000 + ACIReportPage::kTemplate; }

 private:
  void OnChannel1();
  void OnChannel2();
  ACIReportPage model_;
};

class PPLockTimeReport : public ReportOptionPageWidget {
 public:
  PPLockTimeReport(PLLReport* report, QWidget* parent = nullptr);
  bool KillActive() override;
  int HelpContext() const override { return 0x30000 + LockTimeReportPage::kTemplate; }

 private:
  void OnFreqLock();
  void OnPhaseLock();
  void OnLockDetect();
  LockTimeReportPage model_;
};
