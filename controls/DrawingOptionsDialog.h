// "Drawing Options": the line style, line and text colours and dot radius that new drawing objects take.
#pragma once

#include <QDialog>

#include "schematic/YADrawOptions.h"

class QButtonGroup;
class QDialogButtonBox;
class QLineEdit;

namespace platform::gui {
class ColourBox;
}

class DrawingOptionsDialog : public QDialog {
 public:
  explicit DrawingOptionsDialog(const YADrawOptions& options, QWidget* parent = nullptr);

  // The options as OK left them; pen width, text alignment and the document
  // context are passed through untouched.
  const YADrawOptions& Result() const { return result_; }
  // Stays open, the radius field focused and selected, for a radius that is
  // not a whole number from 1 to 100.
  void accept() override;

  // Ids are the pen styles: Solid 0, Dot 2, Dash 1.
  QButtonGroup* Styles() const { return styles_; }
  platform::gui::ColourBox* LineSwatch() const { return lineSwatch_; }
  platform::gui::ColourBox* TextSwatch() const { return textSwatch_; }
  QLineEdit* RadiusEdit() const { return radius_; }
  QDialogButtonBox* Buttons() const { return buttons_; }

  static constexpr int kMinRadius = 1;
  static constexpr int kMaxRadius = 100;

 private:
  YADrawOptions result_;
  QButtonGroup* styles_;
  platform::gui::ColourBox* lineSwatch_;
  platform::gui::ColourBox* textSwatch_;
  QLineEdit* radius_;
  QDialogButtonBox* buttons_;
};
