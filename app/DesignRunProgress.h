// DesignRunProgress: the progress dialog with Cancel that a design's long runs (the time simulation, the
// jitter sweep) open once they have kept the window waiting.
#pragma once

#include <QElapsedTimer>
#include <QPointer>
#include <cstdint>
#include <functional>
#include <memory>

#include "analysis/TimeSimulationRun.h"

class PLLManager;
class ProgressDialog;
class QWidget;

class DesignRunProgress : public TimeSimulationProgress {
 public:
  // `owner` names the window the dialog is shown over when it opens (null: none).
  explicit DesignRunProgress(std::function<QWidget*()> owner = {});
  ~DesignRunProgress() override;
  DesignRunProgress(const DesignRunProgress&) = delete;
  DesignRunProgress& operator=(const DesignRunProgress&) = delete;

  std::int64_t ElapsedMs() override;
  void Open(const char* title, const char* prompt) override;
  bool Update(int percent) override;
  void Close() override;

  // The system's time simulation reports to this object from now on.
  void AttachTimeSimulation(PLLManager& system);

  // The open dialog, or null.
  ProgressDialog* Dialog() const { return dialog_.get(); }

 private:
  std::function<QWidget*()> owner_;
  QElapsedTimer clock_;
  std::unique_ptr<ProgressDialog> dialog_;
};
