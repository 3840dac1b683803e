// SimpleList<T> and its refinements: owning intrusive lists that keep only a head.
#pragma once

#include "foundation/ListElement.h"

template <class T>
class SimpleList {
 public:
  SimpleList() : head(nullptr) {}
  SimpleList(const SimpleList&) = delete;
  SimpleList& operator=(const SimpleList&) = delete;
  virtual ~SimpleList() { DeleteAll(); }

  // Deletes every element (embedded ones are only dropped) and empties the list.
  void DeleteAll() {
    list_detail::DisposeChain(head);
    head = nullptr;
  }

  T* Prepend(T* e) {
    e->next = head;
    head = e;
    return e;
  }

  // Walks to the end: appending is linear in the list length.
  T* Append(T* e) {
    e->next = nullptr;
    if (!head) {
      head = e;
      return e;
    }
    T* last = head;
    while (T* following = list_detail::NextOf(last)) last = following;
    last->next = e;
    return e;
  }

  T* Next(const T* e) const { return e ? list_detail::NextOf(e) : nullptr; }

  int Count() const {
    int n = 0;
    for (T* e = head; e; e = list_detail::NextOf(e)) ++n;
    return n;
  }

  T* head;
};

// Finds elements by exact, case-sensitive name.
template <class T>
class SimpleNameList : public SimpleList<T> {
 public:
  T* Find(const char* name) const {
    for (T* e = this->head; e; e = list_detail::NextOf(e))
      if (list_detail::NameEquals(*e, name)) return e;
    return nullptr;
  }
};

// Finds elements by integer id.
template <class T>
class SimpleIDList : public SimpleList<T> {
 public:
  T* Find(int id) const {
    for (T* e = this->head; e; e = list_detail::NextOf(e))
      if (list_detail::IdOf(*e) == id) return e;
    return nullptr;
  }
};
