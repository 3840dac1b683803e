// DialogPNoiseTableProps: the "Phase Noise Table Properties" dialog that resizes the phase-noise table.
#pragma once

#include <QDialog>

class QButtonGroup;
class QCheckBox;
class QLineEdit;
class QRadioButton;

class DialogPNoiseTableProps : public QDialog {
 public:
  static constexpr int kResourceId = 331;
  static constexpr int kMinRows = 3, kMaxRows = 50;
  enum DataOption { kPreserveData = 0, kZeroFrequencyData = 1, kZeroAllCells = 2 };

  explicit DialogPNoiseTableProps(QWidget* parent = nullptr);

  // Set by the opener before the dialog runs, read after OK.
  int changeRows = 0;
  int rowCount = 0;
  int dataOption = kPreserveData;

  QCheckBox* ChangeRowsBox() const { return changeBox_; }
  QLineEdit* RowEdit() const { return rowEdit_; }
  QRadioButton* OptionButton(int option) const;

  // Shows the stored values; the framework's initialisation.
  void showEvent(QShowEvent* event) override;
  void accept() override;

 private:
  void OnChangeNumberOfRows();

  QCheckBox* changeBox_;
  QLineEdit* rowEdit_;
  QButtonGroup* options_;
};
