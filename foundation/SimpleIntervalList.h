// A set of frequency ranges kept as a list: ranges are merged in and cut out.
#pragma once

#include "foundation/Interval.h"
#include "foundation/Slist.h"

struct SimpleIntervalListNode {
  double low;
  double high;
  SimpleIntervalListNode* next;
};

// The Slist operations (Prepend, Append, Next, Delete, head, tail, count) are used as they are.
class SimpleIntervalList : public Slist<SimpleIntervalListNode> {
 public:
  using listInterval = SimpleIntervalListNode;

  // Grows the first range that r overlaps or touches to cover r, or appends r when none does.
  // Only that one range grows, even when it then overlaps ranges further on.
  void Add(const Interval& r);
  // Removes cut from every range. A range split in two keeps its longer remainder; the other
  // becomes a new range at the tail unless it is 1 (Hz) long or shorter. Ranges reduced to a
  // point disappear.
  void Subtract(const Interval& cut);
  double TotalLength() const;
  // The node at position index from the head, or null when the list is shorter.
  listInterval* ItemAt(int index) const;
  // The bounds of node index, ordered; (0, 0) when there is no such node.
  Interval GetAt(int index) const;
  // Orders the ranges by ascending low bound, rewriting the bounds of the existing nodes.
  void Sort();
};
