// Mapping a choice's current text back to its position in a fixed list of option texts.
#pragma once

#include "dataflow/ELModel.h"

// The index of the text the choice shows, or -1 when it shows none of them.
template <int N>
int IndexOfChoiceText(const ELModel& choice, const char* const (&texts)[N]) {
  for (int i = 0; i < N; ++i)
    if (choice.IsSelection(texts[i])) return i;
  return -1;
}
