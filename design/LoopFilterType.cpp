// LoopFilterType: the record's tests, its archive form and the catalogue list.
#include "design/LoopFilterType.h"

#include <memory>

#include "design/RecordVersion.h"

// Keeps the loop-filter types in one process-wide linked list, where each node owns the next.
// Appending and prepending store copies, and lookups and the position walk hand copies back, so
// callers can't alter an entry. A position is a bare pointer to a node and owns nothing. No lock
// guards the list.
struct LoopFilterTypeNode {
  LoopFilterType type;
  std::unique_ptr<LoopFilterTypeNode> next;
};

namespace {

struct Catalogue {
  std::unique_ptr<LoopFilterTypeNode> head;
  LoopFilterTypeNode* tail = nullptr;
  int count = 0;
};

// Built on the first call, so entries can be added even while other static objects are still being
// initialised.
Catalogue& TheCatalogue() {
  static Catalogue catalogue;
  return catalogue;
}

}  // namespace

// A default record has speedupType -1 and mask 0, so it matches in neither mode.
int LoopFilterType::MatchesChip(int chipMask, int switched) const {
  if (switched) return (speedupMask & chipMask) != 0 ? 1 : 0;
  return speedupType == 0 ? 1 : 0;
}

void LoopFilterType::Serialize(platform::Archive& ar) {
  if (ar.IsStoring()) {
    ar.WriteInt16(kVersion);
    ar.WriteInt32(pdOutputType);
    ar.WriteInt32(speedupType);
    ar.WriteInt32(active);
    ar.WriteInt32(family);
    ar.WriteInt32(subtype);
    ar.WriteInt32(poles);
    ar.WriteString(name);
    ar.WriteString(description);
    ar.WriteInt32(flags);
    return;
  }
  int version = ReadRecordVersion(ar, "loop-filter type", kVersion);
  pdOutputType = ar.ReadInt32();
  speedupType = ar.ReadInt32();
  active = ar.ReadInt32();
  family = ar.ReadInt32();
  subtype = ar.ReadInt32();
  poles = ar.ReadInt32();
  name = ar.ReadString();
  description = ar.ReadString();
  flags = version >= 2 ? ar.ReadInt32() : 0;
}

void AppendLoopFilterType(const LoopFilterType& type) {
  Catalogue& c = TheCatalogue();
  auto node = std::make_unique<LoopFilterTypeNode>();
  node->type = type;
  // Taken before the move below, which leaves node empty.
  LoopFilterTypeNode* added = node.get();
  if (c.tail)
    c.tail->next = std::move(node);
  else
    c.head = std::move(node);
  c.tail = added;
  ++c.count;
}

void PrependLoopFilterType(const LoopFilterType& type) {
  Catalogue& c = TheCatalogue();
  auto node = std::make_unique<LoopFilterTypeNode>();
  node->type = type;
  node->next = std::move(c.head);
  c.head = std::move(node);
  // The first entry is also the tail. Without this, a later append would see no tail and replace
  // the head, losing the prepended entries.
  if (!c.tail) c.tail = c.head.get();
  ++c.count;
}

int GetLoopFilterTypeCount() { return TheCatalogue().count; }

LoopFilterType FindLoopFilterType(const char* name) {
  for (const LoopFilterTypeNode* n = TheCatalogue().head.get(); n; n = n->next.get())
    if (name && n->type.name == name) return n->type;
  return LoopFilterType();
}

LoopFilterTypePosition GetFirstLoopFilterTypePosition() { return TheCatalogue().head.get(); }

LoopFilterType GetNextLoopFilterType(LoopFilterTypePosition& pos) {
  if (!pos) return LoopFilterType();
  // Copied before pos moves on to the next node.
  LoopFilterType type = pos->type;
  pos = pos->next.get();
  return type;
}
