// Symbol tree node: child chain, path names, lookup by name and dotted path, broadcast.
#include "dataflow/YASymbol.h"

#include <cstring>

// Keeps children in a singly linked chain threaded through their own next pointers, each child
// pointing back to its parent. Counting, result lookup and broadcasts reach the children through
// the virtual FirstChild, NextChild and FindChild, so a derived node that stores them elsewhere
// can reuse this code. FindByPath consumes one name per level and ends in FindResult, which asks
// CreateResult when it meets a placeholder. Destruction empties the chain before the node leaves
// its own parent.
YASymbol::YASymbol(const char* name) : name_(name ? name : "") {}

YASymbol::~YASymbol() {
  ReleaseChildren();
  if (parent_) parent_->RemoveChild(this);
}

void YASymbol::ReleaseChildren() {
  // The head is reread on each round and popped before the delete, so a second call finds an empty
  // chain and does nothing.
  while (YASymbol* child = children_.head) {
    children_.head = child->next;
    child->next = nullptr;
    // Cleared first, so the child's destructor does not look for itself here.
    child->parent_ = nullptr;
    if (!child->IsEmbedded()) delete child;
  }
}

YAResult* YASymbol::CreateResult(int, int) { return nullptr; }

int YASymbol::RemoveChild(YASymbol* child) {
  if (!child) return 0;
  // link addresses the pointer that leads to the current node, so the head and a middle child are
  // unlinked the same way.
  for (YASymbol** link = &children_.head; *link; link = &(*link)->next) {
    if (*link != child) continue;
    *link = child->next;
    child->next = nullptr;
    child->parent_ = nullptr;
    return 1;
  }
  return 0;
}

std::string YASymbol::GetName() const { return name_; }

void YASymbol::SetName(const char* name) { name_ = name ? name : ""; }

std::string YASymbol::GetPathName() const {
  std::string path = GetName();
  // The root's own name is left out: Gain under Sheet under a kPathRoot node gives "Sheet.Gain".
  for (const YASymbol* ancestor = parent_; ancestor && !(ancestor->flags_ & kPathRoot);
       ancestor = ancestor->parent_)
    path = ancestor->GetName() + "." + path;
  return path;
}

std::string YASymbol::Describe() const { return "YASymbol: \"" + GetName() + "\""; }

void YASymbol::AddChild(YASymbol* child) {
  if (!child) return;
  children_.Prepend(child);
  child->parent_ = this;
}

void YASymbol::AddEmbeddedChild(YASymbol* child) {
  if (!child) return;
  AddChild(child);
  child->flags_ |= kEmbedded;
}

int YASymbol::IsVariable() const { return 0; }

int YASymbol::GetValueType() const { return 0; }

int YASymbol::GetValue(double*) const { return 0; }

int YASymbol::HasChildren() const { return children_.head != nullptr; }

YASymbol* YASymbol::FindChild(const char* name) const { return children_.Find(name ? name : ""); }

YASymbol* YASymbol::FirstChild() const { return children_.head; }

YASymbol* YASymbol::NextChild(const YASymbol* child) const { return child ? child->next : nullptr; }

int YASymbol::CountChildren() const { return children_.Count(); }

int YASymbol::IsResultsSource() const { return 0; }

int YASymbol::CountResults() const {
  int n = 0;
  for (const YASymbol* child = FirstChild(); child; child = NextChild(child))
    if (child->IsResult()) ++n;
  return n;
}

YAResult* YASymbol::FirstResult() const {
  for (YASymbol* child = FirstChild(); child; child = NextChild(child))
    if (child->IsResult()) return child->AsResult();
  return nullptr;
}

YAResult* YASymbol::NextResult(const YAResult* result) const {
  if (!result) return nullptr;
  const YASymbol* at = nullptr;
  // Finds the result's position by pointer, as two children may share a name.
  for (YASymbol* child = FirstChild(); child && !at; child = NextChild(child))
    if (child->IsResult() && child->AsResult() == result) at = child;
  if (!at) return nullptr;
  for (YASymbol* child = NextChild(at); child; child = NextChild(child))
    if (child->IsResult()) return child->AsResult();
  return nullptr;
}

YAResult* YASymbol::FindResult(const char* name, int arg) {
  YASymbol* child = FindChild(name);
  if (!child || !child->IsResult()) return nullptr;
  if (child->IsPlaceholder()) return CreateResult(child->ResultTypeCode(), arg);
  return child->AsResult();
}

YAResult* YASymbol::FindByPath(const char* path, int arg) {
  if (!path) return nullptr;
  const char* dot = std::strchr(path, '.');
  if (!dot) return FindResult(path, arg);
  // Rejects ".a" and "a."; "a..b" fails one level down, where the rest starts with a dot.
  if (dot == path || dot[1] == '\0') return nullptr;
  const std::string head(path, dot);
  YASymbol* child = FindChild(head.c_str());
  return child ? child->FindByPath(dot + 1, arg) : nullptr;
}

void YASymbol::Broadcast(int code, int arg) {
  OnBroadcast(code, arg);
  // The sibling link is read after the child's subtree has run, so a handler must not delete the
  // child being visited.
  for (YASymbol* child = FirstChild(); child; child = NextChild(child)) child->Broadcast(code, arg);
}

void YASymbol::OnBroadcast(int, int) {}

int YASymbol::IsResult() const { return 0; }

int YASymbol::IsPlaceholder() const { return 1; }

YAResult* YASymbol::AsResult() { return nullptr; }

const YAResult* YASymbol::AsResult() const { return nullptr; }

int YASymbol::ResultTypeCode() const { return 0; }
