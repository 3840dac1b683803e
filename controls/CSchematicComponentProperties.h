// "Edit Component Properties": a component's designator and value with their visibility, its link label,
// scale, colour, control string and, for symbols that have them, its pins.
#pragma once

#include <QDialog>

#include "schematic/SchematicComponent.h"

class QCheckBox;
class QDialogButtonBox;
class QGroupBox;
class QLineEdit;

namespace platform::gui {
class ColourBox;
}

class CSchematicComponentProperties : public QDialog {
 public:
  explicit CSchematicComponentProperties(const SchematicComponent::Properties& properties,
                                         QWidget* parent = nullptr);

  // What OK gives back; the values the dialog was given until then.
  const SchematicComponent::Properties& Result() const { return result_; }
  // A scale outside 0.1 to 10 is refused with its message and the dialog stays open.
  void accept() override;

  QLineEdit* DesignatorEdit() const { return designator_; }
  QLineEdit* ValueEdit() const { return value_; }
  QCheckBox* DesignatorVisible() const { return designatorVisible_; }
  QCheckBox* ValueVisible() const { return valueVisible_; }
  QLineEdit* LinkEdit() const { return link_; }
  QLineEdit* ScaleEdit() const { return scale_; }
  platform::gui::ColourBox* Swatch() const { return swatch_; }
  QLineEdit* ControlEdit() const { return control_; }
  QGroupBox* PinGroup() const { return pinGroup_; }
  // North, South, East, West.
  QCheckBox* Pin(int index) const { return pins_[index]; }
  QDialogButtonBox* Buttons() const { return buttons_; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  SchematicComponent::Properties result_;
  QLineEdit* designator_;
  QLineEdit* value_;
  QCheckBox* designatorVisible_;
  QCheckBox* valueVisible_;
  QLineEdit* link_;
  QLineEdit* scale_;
  platform::gui::ColourBox* swatch_;
  QLineEdit* control_;
  QGroupBox* pinGroup_;
  QCheckBox* pins_[4];
  QDialogButtonBox* buttons_;
};

// Installs the component's dialog over `parent`; null removes it.
void InstallSchematicComponentDialog(QWidget* parent);
