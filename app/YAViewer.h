// YAViewer: a worksheet shown whole and read-only inside a dialog.
#pragma once

#include <QWidget>

class CYADoc;
class CYAView;

// Covers its own area with a fitted, disabled worksheet view (identifier 101).
class YAViewer : public QWidget {
 public:
  static constexpr int kViewId = 101;

  explicit YAViewer(CYADoc& sheet, QWidget* parent = nullptr);
  CYAView* View() const { return view_; }
  // Fits the sheet into the viewer again.
  void Refit();

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  CYAView* view_;
};
