// Merging ranges into, and cutting ranges out of, a list of frequency ranges.
#include "foundation/SimpleIntervalList.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Pieces split off by a cut are kept only when longer than this (1 Hz).
constexpr double kMinimumPiece = 1.0;

// Both ends are included, so ranges that merely touch count as meeting in Add.
bool Within(double v, double a, double b) { return a <= v && v <= b; }

// Cuts [c1, c2] out of [lo, hi]. A cut strictly inside leaves two remainders: the node keeps the
// longer one (the left one on a tie) and the other is returned through piece, with true.
bool CutNode(double& lo, double& hi, double c1, double c2, Interval* piece) {
  if (c1 <= lo) {
    if (c2 >= hi) {
      // Equal bounds mark the node as used up; Subtract deletes such nodes after its walk.
      lo = hi = 0.0;
    } else if (lo < c2) {
      lo = c2;
    }
    return false;
  }
  if (c2 >= hi) {
    if (c1 < hi) hi = c1;
    return false;
  }
  // Cutting [2, 5] out of [0, 10] leaves 2 on the left and 5 on the right, so the node becomes [5,
  // 10] and the piece is [0, 2].
  if (hi - c2 > c1 - lo) {
    *piece = Interval(lo, c1);
    lo = c2;
  } else {
    *piece = Interval(c2, hi);
    hi = c1;
  }
  return true;
}

}  // namespace

// Walks the list until a node either contains r already or has an end inside r. That node is left
// alone or extended, and the walk stops there; r gets a node of its own only when no node
// qualifies.
void SimpleIntervalList::Add(const Interval& r) {
  const double a = r.low;
  const double h = r.high;
  for (listInterval* node = head; node; node = node->next) {
    if (Within(a, node->low, node->high) && h <= node->high) return;
    if (Within(node->low, a, h) || Within(node->high, a, h)) {
      Interval grown(node->low, node->high);
      grown.Extend(r);
      node->low = grown.low;
      node->high = grown.high;
      return;
    }
  }
  Interval ordered;
  ordered.Set(a, h);
  Append(new listInterval{ordered.low, ordered.high, nullptr});
}

// Works in three passes: shorten the nodes in place, delete those with no length, then append the
// split-off pieces. The pieces land at the end of the list, so a caller that needs ascending order
// must call Sort afterwards.
void SimpleIntervalList::Subtract(const Interval& cut) {
  const double c1 = cut.low;
  const double c2 = cut.high;
  Slist<listInterval> pieces;
  for (listInterval* node = head; node; node = node->next) {
    double& lo = node->low;
    double& hi = node->high;
    Interval piece;
    if (Within(lo, c1, c2) && hi <= c2) {
      lo = hi = 0.0;
    } else if (Within(c1, lo, hi) && Within(c2, lo, hi)) {
      // The length limit applies only to the split-off piece, not to what stays in the node.
      // Cutting [100.5, 160] out of [100, 200] keeps [160, 200] and drops the half-hertz piece.
      if (CutNode(lo, hi, c1, c2, &piece) && piece.high - piece.low > kMinimumPiece) {
        pieces.Prepend(new listInterval{piece.low, piece.high, nullptr});
      }
    } else if (Within(lo, c1, c2) || Within(hi, c1, c2)) {
      CutNode(lo, hi, c1, c2, &piece);
    }
  }
  for (listInterval* node = head; node;) {
    // The successor is fetched first because the node may be deleted in the next step.
    listInterval* following = node->next;
    if (node->low == node->high) Delete(node);
    node = following;
  }
  while (listInterval* piece = pieces.head) {
    // A node has a single next link, so it must leave the temporary list before it joins this one.
    pieces.Remove(piece);
    Append(piece);
  }
}

double SimpleIntervalList::TotalLength() const {
  double total = 0.0;
  for (const listInterval* node = head; node; node = node->next) total += std::fabs(node->high - node->low);
  return total;
}

// Counts from 0 at the head; a negative index or one past the end gives null, which GetAt turns
// into a default Interval.
SimpleIntervalList::listInterval* SimpleIntervalList::ItemAt(int index) const {
  if (index < 0) return nullptr;
  listInterval* node = head;
  for (; node && index > 0; --index) node = node->next;
  return node;
}

Interval SimpleIntervalList::GetAt(int index) const {
  Interval bounds;
  if (const listInterval* node = ItemAt(index)) bounds.Set(node->low, node->high);
  return bounds;
}

// Sorts copies of the bounds by lower end and writes them back, leaving the nodes and their links
// in place. A pointer to a node stays valid but may show a different range afterwards.
void SimpleIntervalList::Sort() {
  std::vector<Interval> bounds;
  // A negative count would turn into a huge size in the cast, hence the clamp to 0.
  bounds.reserve(static_cast<size_t>(std::max(count, 0)));
  for (const listInterval* node = head; node; node = node->next) {
    Interval b;
    b.Set(node->low, node->high);
    bounds.push_back(b);
  }
  std::sort(bounds.begin(), bounds.end(), [](const Interval& l, const Interval& r) { return l.low < r.low; });
  auto it = bounds.begin();
  for (listInterval* node = head; node; node = node->next, ++it) {
    node->low = it->low;
    node->high = it->high;
  }
}
