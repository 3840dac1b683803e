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

// The evaluation-board record a filter exports its components into. The
// board takes C1, C2, C3, R1, R2 and R1a; a record without a board variant
// selected ignores the values, hence the empty defaults.
class EvalBoard {
 public:
  virtual ~EvalBoard() = default;
  virtual void AddError(const std::string& text) = 0;
  virtual void SetC1(double farads) { (void)farads; }
  virtual void SetC2(double farads) { (void)farads; }
  virtual void SetC3(double farads) { (void)farads; }
  virtual void SetR1(double ohms) { (void)ohms; }
  virtual void SetR2(double ohms) { (void)ohms; }
  virtual void SetR1a(double ohms) { (void)ohms; }
};
