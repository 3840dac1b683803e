// The installed object-template manager.
#include "library/ObjectTemplates.h"

#include "library/ELObjTemplate.h"

namespace {
// Keeps one shared pointer to the installed manager; until one is set, lookups give null, as they
// do for a null name.
ELObjTemplateManager* installed = nullptr;
}

ELObjTemplate* FindObjectTemplate(const char* name) {
  return installed && name ? installed->FindTemplate(name) : nullptr;
}

void SetObjectTemplates(ELObjTemplateManager* manager) { installed = manager; }

ELObjTemplateManager* GetObjectTemplates() { return installed; }
