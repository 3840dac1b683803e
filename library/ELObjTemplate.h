// An object template (or one case block of a switch member) and the manager that loads "templates.dat".
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "foundation/SimpleList.h"
#include "foundation/Slist.h"
#include "library/ELTemplate.h"

namespace platform {
class Archive;
}

// The members, in file order and owned, of one kind of component model.
class ELObjTemplate : public SimpleNameList<ELTemplate> {
 public:
  // Bit of flags.
  static constexpr std::int32_t kCaseBlock = 0x1;
  // Version, name, identifier, flags and member count with an empty name.
  static constexpr std::size_t kMinRecordBytes = 2 + 1 + 4 + 4 + 4;

  ELObjTemplate() = default;
  ~ELObjTemplate() override;

  // The object-template record; loading appends the members it reads.
  void Serialize(platform::Archive& ar);
  // The same for a case block nested `depth` deep.
  void Serialize(platform::Archive& ar, int depth);

  std::int32_t flags = 0;
  std::string name;              // for a case block, the case's text
  std::int32_t identifier = -1;  // for a case block, the controlling value that selects it
  ELObjTemplate* next = nullptr;
};

// Every object template of the run, in file order and owned.
class ELObjTemplateManager {
 public:
  ELObjTemplateManager() = default;
  ELObjTemplateManager(const ELObjTemplateManager&) = delete;
  ELObjTemplateManager& operator=(const ELObjTemplateManager&) = delete;
  virtual ~ELObjTemplateManager() = default;

  // Reads fileName from the program data folder and appends its templates.
  // 1 after a complete read; 0 when the file cannot be opened (nothing
  // changes). A damaged file throws platform::ArchiveError naming the file
  // and the record, and the templates read before the damage are dropped.
  int Load(const char* fileName);
  // Reads (appending) or writes the whole file layout.
  void Serialize(platform::Archive& ar);
  // The first template of exactly that name (case matters), or null.
  ELObjTemplate* FindTemplate(const char* name) const;

  Slist<ELObjTemplate> templates;
};
