// "Edit Grid Properties": the snap and visible grid spacings, in metres, and whether the host snaps and
// shows its grid.
#pragma once

#include <QDialog>

#include "dataflow/ELDouble.h"
#include "dataflow/YAUpdateSource.h"

class ELDblEdit;
class QCheckBox;
class QDialogButtonBox;

struct GridProperties {
  double snapSpacing = 0.0025;  // metres
  double visibleSpacing = 0.005;
  bool snapOn = true;
  bool showGrid = false;
};

// The dialog owns its two spacings and accepts a change only above 0; a
// refused value keeps what it had.
class EditSnapGridDlg : public QDialog, public YAUpdateSource {
 public:
  static constexpr int kSnapId = 1;
  static constexpr int kVisibleId = 2;
  static constexpr const char* kSnapRefusal = "Snap Grid Spacing must be > 0";
  static constexpr const char* kVisibleRefusal = "Visible Grid Spacing must be > 0";

  explicit EditSnapGridDlg(const GridProperties& properties, QWidget* parent = nullptr);
  ~EditSnapGridDlg() override;

  // What OK gave back; the properties the dialog was given until then.
  const GridProperties& Result() const { return result_; }
  // Commits both edits first; a refused one keeps the dialog open.
  void accept() override;

  int CheckUpdate(int id) override;
  // A window owner: its values are typed into.
  int IsWindow() const override { return 1; }

  ELDouble& SnapSpacing() { return snap_; }
  ELDouble& VisibleSpacing() { return visible_; }
  ELDblEdit* SnapEdit() const { return snapEdit_; }
  ELDblEdit* VisibleEdit() const { return visibleEdit_; }
  QCheckBox* SnapBox() const { return snapBox_; }
  QCheckBox* ShowBox() const { return showBox_; }
  QDialogButtonBox* Buttons() const { return buttons_; }

 private:
  GridProperties result_;
  ELDouble snap_;
  ELDouble visible_;
  ELDblEdit* snapEdit_;
  ELDblEdit* visibleEdit_;
  QCheckBox* snapBox_;
  QCheckBox* showBox_;
  QDialogButtonBox* buttons_;
};
