// ConfigDlgConfiguration: the special-chip configurations shown as a schematic whose named text boxes edit
// their parameters; the host dialog's and the drawing's faces they talk to.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "dataflow/YAUpdateSource.h"

class ELTemplateLibrary;
class YAStringSource;
class YASubSchematic;
struct NamedTextRequest;
class WizardPage;

// The dialog that shows a configuration.
class ConfigDialogHost {
 public:
  virtual ~ConfigDialogHost() = default;
  // Only in wizard mode: outside it the OK button always stays enabled.
  virtual void EnableNext(bool on) = 0;
  // The lines joined with "\r\n"; null empties the text.
  virtual void SetMessageText(const std::vector<std::string>* lines) = 0;
};

// The drawing a configuration fills and the window that shows and edits it.
class ConfigDrawingSurface {
 public:
  virtual ~ConfigDrawingSurface() = default;
  // The drawing takes copies of the sub-schematic's objects; the window lays its fields out again and
  // repaints.
  virtual void ShowSubSchematic(const YASubSchematic& sub) = 0;
  // Offered to every object; a request no object answers counts a miss.
  virtual bool ProcessNamedTextRequest(NamedTextRequest& request) = 0;
  virtual int ApplyCommandToAll(int code, void* argument) = 0;
  virtual void Repaint() = 0;
  // Begins editing the field that is the text view of the value source with this id.
  virtual void EditField(int viewId) = 0;
  // The window's notices (a field left past the last one) go to the listener's Notify.
  virtual void SetListener(YAUpdateSource* listener) = 0;
};

class ConfigDlgConfiguration : public YAUpdateSource {
 public:
  ConfigDlgConfiguration();
  ~ConfigDlgConfiguration() override;

  int SwitchChanged(int, int, int) override { return 0; }

  // Stores the drawing, makes the configuration its listener (the window's notices arrive as Notify)
  // and loads and binds the drawing.
  virtual int Attach(ConfigDrawingSurface* drawing);
  virtual int LoadAndBind();
  // Whether the sub-schematic was found in the schematic library; a missing one leaves the drawing
  // empty.
  virtual int LoadSchematic();
  // Whether the host grows to fit the drawing.
  virtual int AutoSize() { return 0; }
  // 1 when every requested name was found in the drawing.
  virtual int BindFields() { return 1; }
  virtual void SetTag(int value) { tag = value; }
  virtual void ChooseStandardConfig() {}
  // Reads the design record before the window exists.
  virtual void Initialise() {}
  // Writes the configuration into the design record.
  virtual void Commit() {}
  virtual std::string GetTitle() { return std::string(); }
  // Appends error texts; nonzero when the dialog may close with OK.
  virtual int Validate(std::vector<std::string>& errors);

  void SetHost(ConfigDialogHost* dialog) { host = dialog; }
  void EnableNext(bool on);
  void ShowMessages(const std::vector<std::string>* lines);

  ConfigDialogHost* host = nullptr;
  ConfigDrawingSurface* drawing = nullptr;
  int tag = 0;
  int helpId = 0;
  int schematicLibrary = 1;
  std::string subSchematicName;
  std::unique_ptr<ELTemplateLibrary> designLibrary;
  WizardPage* callerPage = nullptr;
  int hideChooser = 0;

 protected:
  // Binds each named text box to its value's text face; the count of names not found.
  int BindNamedFields(const std::vector<std::pair<const char*, YAStringSource*>>& fields);
};
