// The progress dialog of a design's long runs: opened by the run, moved and pumped by it, closed by it.
#include "app/DesignRunProgress.h"

#include <QApplication>
#include <QWidget>

#include "analysis/PLLManager.h"
#include "analysis/PLLTimeSimulation.h"
#include "app/ProgressDialog.h"

DesignRunProgress::DesignRunProgress(std::function<QWidget*()> owner) : owner_(std::move(owner)) {
  clock_.start();
}

DesignRunProgress::~DesignRunProgress() = default;

void DesignRunProgress::AttachTimeSimulation(PLLManager& system) {
  if (auto* timeDomain = dynamic_cast<PLLTimeSimulation*>(system.FindChild("TimeDomain")))
    timeDomain->SetProgress(this);
}

std::int64_t DesignRunProgress::ElapsedMs() { return clock_.elapsed(); }

void DesignRunProgress::Open(const char* title, const char* prompt) {
  // Without a parent, as the runs' own dialog: it stays up over whichever window is in front.
  dialog_ = std::make_unique<ProgressDialog>();
  dialog_->SetTexts(title ? title : "", prompt ? prompt : "");
  if (QWidget* owner = owner_ ? owner_() : nullptr) {
    const QRect over = owner->window()->frameGeometry();
    dialog_->adjustSize();
    dialog_->move(over.center() - dialog_->rect().center());
  }
  dialog_->show();
  dialog_->raise();
  dialog_->activateWindow();
  dialog_->Pump();
}

bool DesignRunProgress::Update(int percent) {
  if (!dialog_) return false;
  dialog_->SetPos(percent);
  return dialog_->Pump();
}

void DesignRunProgress::Close() {
  if (!dialog_) return;
  dialog_->close();
  // Deleting it asks again the closes it held back.
  dialog_.reset();
}
