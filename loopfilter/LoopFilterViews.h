// What a loop filter reaches outside the engine: the schematic's value texts and the evaluation-board record.
#pragma once

#include <string>

class ELStringView;

// The loop schematic implements it: the value-text view of the loop-filter
// part drawn with a label, or null when the drawing has no such label.
class LoopFilterValueViews {
 public:
  virtual ~LoopFilterValueViews() = default;
  virtual ELStringView* GetLoopFilterValueView(const char* label, int create) = 0;
};

// The evaluation-board record a filter exports its components into; the
// topologies that have a board add their own setters in a derived record.
class EvalBoard {
 public:
  virtual ~EvalBoard() = default;
  virtual void AddError(const std::string& text) = 0;
};
