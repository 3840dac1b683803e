// Slist<T>: owning intrusive singly linked list with head, tail and count.
#pragma once

#include "foundation/ListElement.h"

template <class T>
class Slist {
 public:
  Slist() : head(nullptr), tail(nullptr), count(0) {}
  Slist(const Slist&) = delete;
  Slist& operator=(const Slist&) = delete;
  virtual ~Slist() { DeleteAll(); }

  // Deletes every element (embedded ones are only dropped) and empties the list.
  void DeleteAll() {
    list_detail::DisposeChain(head);
    head = tail = nullptr;
    count = 0;
  }

  T* Prepend(T* e) {
    e->next = head;
    head = e;
    if (!tail) tail = e;
    ++count;
    return e;
  }

  T* Append(T* e) {
    e->next = nullptr;
    if (tail)
      tail->next = e;
    else
      head = e;
    tail = e;
    ++count;
    return e;
  }

  T* Next(const T* e) const { return e ? list_detail::NextOf(e) : nullptr; }

  // Unlinks e without deleting it; e's own link is left as it was.
  bool Remove(T* e) {
    if (!e || !head) return false;
    if (e == head) {
      head = list_detail::NextOf(e);
      if (!head) tail = nullptr;
      --count;
      return true;
    }
    for (T* before = head; T* at = list_detail::NextOf(before); before = at) {
      if (at != e) continue;
      before->next = e->next;
      if (e == tail) {
        tail = before;
        before->next = nullptr;
      }
      --count;
      return true;
    }
    return false;
  }

  // Remove, then delete e when it was in the list.
  bool Delete(T* e) {
    if (!Remove(e)) return false;
    delete e;
    return true;
  }

  T* head;
  T* tail;
  int count;
};

// The list type of records that are copied as a whole: a copy holds a copy of
// every element, in the order of the source.
template <class T>
class Slist_c : public Slist<T> {
 public:
  Slist_c() = default;
  Slist_c(const Slist_c& other) : Slist<T>() { AppendCopies(other); }
  Slist_c& operator=(const Slist_c& other) {
    if (this != &other) {
      this->DeleteAll();
      AppendCopies(other);
    }
    return *this;
  }

 private:
  void AppendCopies(const Slist_c& other) {
    for (T* e = other.head; e; e = list_detail::NextOf(e)) this->Append(new T(*e));
  }
};
