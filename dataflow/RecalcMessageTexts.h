// String-table texts of the messages that reach the recalculation manager.
#pragma once

// The text of a validation, warning or recalculation-error id (the XRecalc
// codes included), or null for an id without one. Texts ending in " - "
// expect a detail to follow.
const char* RecalcMessageText(int id);
