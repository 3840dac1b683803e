// KestraneVCOProperties: the "VCO Graph Control" dialog that sets the graph ranges of a model.
#pragma once

#include <QDialog>
#include <array>
#include <memory>

#include "dataflow/ELDouble.h"
#include "dataflow/YAUpdateSource.h"
#include "libraryeditor/VCOGraphRanges.h"

class ELDblEdit;
class QCheckBox;
class QToolButton;

class KestraneVCOProperties : public QDialog, public YAUpdateSource {
 public:
  static constexpr int kResourceId = 330;
  enum Value { kStopVolts = 0, kStartVolts = 1, kPoints = 2, kPhaseNoiseStart = 3, kPhaseNoiseStop = 4 };
  enum Control {
    kStartVoltsEdit = 3465,
    kStopVoltsEdit = 3466,
    kPointsEdit = 3467,
    kPhaseNoiseStartEdit = 3468,
    kPhaseNoiseStopEdit = 3469,
    kKeepCheck = 3473,
    kStartSpin = 3185,
    kStopSpin = 3186,
  };

  explicit KestraneVCOProperties(const VCOGraphRanges& initial, QWidget* parent = nullptr);
  ~KestraneVCOProperties() override;

  // 1 when the values fit together; else shows why and returns 0.
  int CheckValues();
  int CheckUpdate(int id) override;
  int IsWindow() const override { return 1; }

  ELDouble& Param(int id) { return *values_.at(static_cast<std::size_t>(id)); }
  ELDblEdit* Edit(int id) const { return edits_.at(static_cast<std::size_t>(id)); }
  QCheckBox* KeepBox() const { return keep_; }
  // The up (true) or down arrow of spin 3185 or 3186.
  QToolButton* Arrow(int spinId, bool up) const;
  // The spin buttons' notification: a negative change steps the frequency up by a factor of 10.
  void OnSpin(int spinId, int delta);
  // The values as the dialog holds them.
  VCOGraphRanges Ranges() const;

  void accept() override;

 private:
  std::array<std::unique_ptr<ELDouble>, 5> values_;
  std::array<ELDblEdit*, 5> edits_{};
  std::array<QToolButton*, 4> arrows_{};
  QCheckBox* keep_ = nullptr;
};
