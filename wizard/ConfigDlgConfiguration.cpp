// ConfigDlgConfiguration: loading the sub-schematic into the drawing and binding its named text boxes.
#include "wizard/ConfigDlgConfiguration.h"

#include "dataflow/YAStringSource.h"
#include "library/ELTemplateLibrary.h"
#include "schematic/DrawObject.h"
#include "schematic/YASchematicLib.h"
#include "schematic/YASubSchematic.h"

ConfigDlgConfiguration::ConfigDlgConfiguration() = default;

ConfigDlgConfiguration::~ConfigDlgConfiguration() = default;

// The listener is set before loading, so notices raised while the drawing fills already arrive. A
// null surface is accepted, and loading then returns 0.
int ConfigDlgConfiguration::Attach(ConfigDrawingSurface* surface) {
  drawing = surface;
  if (drawing) drawing->SetListener(this);
  return LoadAndBind();
}

// Names are looked up in the drawing, so binding has to follow a successful load; a failed load
// returns its 0 unbound.
int ConfigDlgConfiguration::LoadAndBind() {
  const int loaded = LoadSchematic();
  return loaded ? BindFields() : loaded;
}

int ConfigDlgConfiguration::LoadSchematic() {
  const YASchematicLib* library = GetSchematicLib(schematicLibrary);
  const YASubSchematic* sub = library ? library->FindSubSchematic(subSchematicName) : nullptr;
  // A missing library, an unknown sub-schematic name and an absent drawing all end here, before
  // anything is shown.
  if (!sub || !drawing) return 0;
  drawing->ShowSubSchematic(*sub);
  return 1;
}

int ConfigDlgConfiguration::Validate(std::vector<std::string>&) { return 1; }

void ConfigDlgConfiguration::EnableNext(bool on) {
  if (host) host->EnableNext(on);
}

void ConfigDlgConfiguration::ShowMessages(const std::vector<std::string>* lines) {
  if (host) host->SetMessageText(lines);
}

int ConfigDlgConfiguration::BindNamedFields(
    const std::vector<std::pair<const char*, YAStringSource*>>& fields) {
  // A miss does not stop the loop: the remaining names are still bound, and the caller decides
  // what the count means.
  int misses = 0;
  for (const auto& [name, source] : fields) {
    NamedTextRequest request;
    request.code = NamedTextRequest::kGetTextView;
    request.name = name;
    // An answered request must also carry a view, otherwise there is nothing to attach and the
    // name counts as a miss.
    if (drawing && drawing->ProcessNamedTextRequest(request) && request.result)
      source->AttachView(request.result);
    else
      ++misses;
  }
  return misses;
}
