// Hash-table symbol node; the inherited child chain stays empty.
#include "dataflow/YASymbolEx.h"

YASymbolEx::YASymbolEx(const char* name, int bucketCount) : YASymbol(name), table_(bucketCount) {}

YASymbolEx::~YASymbolEx() {
  for (int i = 0; i < table_.nbuckets; ++i) {
    Slist<YASymbol>& bucket = table_.buckets[i];
    while (YASymbol* child = bucket.head) {
      bucket.Remove(child);
      --table_.count;
      child->next = nullptr;
      // Cleared first: the child's destructor then has nothing to unlink here.
      if (child->GetParent() == this) ClearParentOf(child);
      if (!child->IsEmbedded()) delete child;
    }
  }
}

int YASymbolEx::RemoveChild(YASymbol* child) {
  if (!child || table_.nbuckets <= 0) return 0;
  const std::string name = child->GetName();
  const int home = HashBucket(HashName(name.c_str()), table_.nbuckets);
  bool found = table_.buckets[home].Remove(child);
  // A child being destroyed may answer a different name than it was filed under
  // (its own name getter is already gone), so look in every bucket before giving up.
  for (int i = 0; !found && i < table_.nbuckets; ++i)
    if (i != home) found = table_.buckets[i].Remove(child);
  if (!found) return 0;
  --table_.count;
  child->next = nullptr;
  ClearParentOf(child);
  return 1;
}

void YASymbolEx::AddChild(YASymbol* child) {
  if (!child) return;
  table_.Add(child);
  AdoptChild(child);
}

void YASymbolEx::AddEmbeddedChild(YASymbol* child) {
  if (!child) return;
  AddChild(child);
  MarkChildEmbedded(child);
}

int YASymbolEx::HasChildren() const { return table_.count > 0; }

YASymbol* YASymbolEx::FindChild(const char* name) const { return table_.Find(name ? name : ""); }

YASymbol* YASymbolEx::FirstChild() const { return table_.First(); }

YASymbol* YASymbolEx::NextChild(const YASymbol* child) const { return table_.Next(child); }

int YASymbolEx::CountChildren() const { return table_.count; }
