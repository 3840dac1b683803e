// Object-template records, the template file and the lookup by name.
#include "library/ELObjTemplate.h"

#include <cstring>
#include <filesystem>
#include <fstream>

#include "library/LibraryHost.h"
#include "library/TemplateRecordError.h"
#include "platform/core/Archive.h"

namespace {

// Reads and writes the tree of object templates and finds a template by name. Manager, template
// and member each serialize their own fields and hand the archive down, so loading and storing
// must keep the same field order. A damaged record throws, and each level on the way up adds its
// record number and name to the error.
constexpr std::int16_t kTemplateFileVersion = 1;

}  // namespace

ELObjTemplate::~ELObjTemplate() = default;

void ELObjTemplate::Serialize(platform::Archive& ar) { Serialize(ar, 0); }

void ELObjTemplate::Serialize(platform::Archive& ar, int depth) {
  if (ar.IsStoring()) {
    ar.WriteInt16(kTemplateRecordVersion);
    ar.WriteString(name);
    ar.WriteInt32(identifier);
    ar.WriteInt32(flags);
    ar.WriteInt32(Count());
    // Members get the same depth; the top level starts at 0.
    for (ELTemplate* m = head; m; m = m->next) m->Serialize(ar, depth);
    return;
  }
  ar.ReadInt16();  // version: not checked
  name = ar.ReadString();
  identifier = ar.ReadInt32();
  flags = ar.ReadInt32();
  // Appending walks the list, so keep the tail for files with many members.
  ELTemplate* last = nullptr;
  const std::size_t count = ar.CheckCount(ar.ReadInt32(), ELTemplate::kMinRecordBytes);
  for (std::size_t i = 0; i < count; ++i) {
    // The member joins the list before it is read, so a throw leaves it owned by the list, and any
    // name already read can label the error.
    auto* member = new ELTemplate;
    if (last)
      last->next = member;
    else
      head = member;
    last = member;
    try {
      member->Serialize(ar, depth);
    } catch (const platform::ArchiveError& e) {
      RethrowInRecord(e, RecordLabel("member", static_cast<int>(i) + 1, member->name));
    }
  }
}

int ELObjTemplateManager::Load(const char* fileName) {
  const std::string path = GetLibraryHost().GetAppPath(kProgramDataFolder) + (fileName ? fileName : "");
  {
    // Probing first makes an absent or unopenable file a plain 0 instead of an ArchiveError from
    // FromFile.
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) return 0;
    std::ifstream probe(path, std::ios::binary);
    if (!probe.is_open()) return 0;
  }
  platform::Archive ar = platform::Archive::FromFile(path);
  // Read into a manager of its own so that a damaged file adds nothing.
  ELObjTemplateManager loaded;
  loaded.Serialize(ar);
  // Each template has a single next pointer, so it must leave one list before it enters the other.
  // Taking the head each time keeps file order.
  while (ELObjTemplate* t = loaded.templates.head) {
    loaded.templates.Remove(t);
    templates.Append(t);
  }
  return 1;
}

void ELObjTemplateManager::Serialize(platform::Archive& ar) {
  if (ar.IsStoring()) {
    ar.WriteInt16(kTemplateFileVersion);
    ar.WriteInt32(templates.count);
    for (ELObjTemplate* t = templates.head; t; t = t->next) t->Serialize(ar);
    return;
  }
  ar.ReadInt16();  // version: not checked
  const std::size_t count = ar.CheckCount(ar.ReadInt32(), ELObjTemplate::kMinRecordBytes);
  for (std::size_t i = 0; i < count; ++i) {
    ELObjTemplate* t = templates.Append(new ELObjTemplate);
    try {
      t->Serialize(ar);
    } catch (const platform::ArchiveError& e) {
      RethrowInRecord(e, RecordLabel("object-template", static_cast<int>(i) + 1, t->name));
    }
  }
}

// Among equal names the one loaded first wins, so an earlier file hides a later one's template.
// Null is looked up as the empty name.
ELObjTemplate* ELObjTemplateManager::FindTemplate(const char* name) const {
  for (ELObjTemplate* t = templates.head; t; t = t->next)
    if (t->name == (name ? name : "")) return t;
  return nullptr;
}
