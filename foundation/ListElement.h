// How the intrusive lists reach an element's link, name, id and ownership.
//
// An element type carries a member `next`: a pointer to the type itself or to
// one of its bases (the elements derived from nlink link through nlink*).
// Its name is taken from a member function GetName() when it has one, else
// from a member `name` (std::string or zero-terminated text). Its id is taken
// from GetID() when it has one, else from a member `id`. An element type with
// a member function IsEmbedded() that answers true for an element is only
// unlinked, never deleted, by the lists' DeleteAll (an embedded child lives
// inside its parent).
#pragma once

#include <cstring>
#include <string>

namespace list_detail {

template <class T>
T* NextOf(const T* e) {
  return static_cast<T*>(e->next);
}

inline const char* Text(const char* s) { return s ? s : ""; }
inline const char* Text(const std::string& s) { return s.c_str(); }

// Calls f with the element's name text, which stays valid for the call only.
template <class T, class F>
decltype(auto) WithName(const T& e, F&& f) {
  if constexpr (requires { e.GetName(); })
    return f(Text(e.GetName()));
  else
    return f(Text(e.name));
}

template <class T>
bool NameEquals(const T& e, const char* name) {
  return WithName(e, [name](const char* own) { return std::strcmp(own, Text(name)) == 0; });
}

template <class T>
int IdOf(const T& e) {
  if constexpr (requires { e.GetID(); })
    return e.GetID();
  else
    return e.id;
}

// Deletes e unless it is embedded in another object.
template <class T>
void Dispose(T* e) {
  if constexpr (requires { e->IsEmbedded(); }) {
    if (e->IsEmbedded()) return;
  }
  delete e;
}

// Disposes of every element from `first` on along the links.
template <class T>
void DisposeChain(T* first) {
  while (first) {
    T* following = NextOf(first);
    Dispose(first);
    first = following;
  }
}

}  // namespace list_detail
