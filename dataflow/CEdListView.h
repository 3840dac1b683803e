// The parameter list window as the tables see it: rows, a tab that shows or hides it, repainting.
#pragma once

#include "dataflow/EdListRows.h"

// The desktop list derives from it; headless it remembers what it was told,
// so an owner can be checked without a window.
class CEdListView : public EdListRows {
 public:
  virtual void SetTabVisible(int visible) { tabVisible_ = visible != 0; }
  virtual void Invalidate() { ++invalidateCount_; }
  // Adds the bits of `set` and removes those of `clear`; returns the new style.
  virtual int SetListStyle(int set, int clear) { return listStyle_ = set | (listStyle_ & ~clear); }
  int GetListStyle() const { return listStyle_; }

  int IsTabVisible() const { return tabVisible_; }
  int GetInvalidateCount() const { return invalidateCount_; }

 private:
  bool tabVisible_ = true;
  int invalidateCount_ = 0;
  int listStyle_ = 0;
};
