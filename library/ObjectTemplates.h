// The application's object templates, looked up by name by the objects built from them.
#pragma once

class ELObjTemplate;
class ELObjTemplateManager;

// The template of exactly that name (case matters) from the installed
// manager; null when there is none or no manager is installed.
ELObjTemplate* FindObjectTemplate(const char* name);
// Installs `manager` (not owned); null removes it. The application installs
// the one it loads "templates.dat" into at start-up; tests install theirs.
void SetObjectTemplates(ELObjTemplateManager* manager);
ELObjTemplateManager* GetObjectTemplates();
