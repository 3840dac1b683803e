// String-table texts of the recalculation error codes.
#include "foundation/Exceptions.h"

namespace {

// Maps the code of a recalculation error to its fixed text by searching a small constant table.
// DescribeError puts the text found here in front of the record's own message.
struct CodeText {
  int code;
  const char* text;
};

// The number printed in a text is not the code: the code is the text's id.
constexpr CodeText kRecalcTexts[] = {
    {1401, "Error 401: Not Implemented Feature - "},
    {1405, "Error 405: Chip out of spec - "},
    {1500, "Error 500: VCO - "},
    {1502, "Error 502: Freq Domain - "},
    {1503, "Error 503: Loop Filter - "},
    {1505, "Error 505: Zero Loop Gain at Design Frequency"},
    {1507, "Error 507: Phase Noise - "},
    {1600, "Error 600: Internal Error - "},
    {1607, "Error 602: Out of Memory - "},
    {1608, "Error 608:  VCO input capacitance too large for this design."},
    {1612, "Error 612: Phase Detector Output capacitance too large for this design"},
    {1613, "Error 613: Sum of VCO Input capacitance and PD output capacitance is too large for this design."},
    {1614, "Error 614: Resistance of SW1 is too large for fastlock synthesis"},
    {1615, "Error 615: Resistance of SW3 is too large for fastlock synthesis"},
    {1616, "Error 616: Unable to synthesise filter"},
    {1617, "Error 616: Loop Filter impedance too low for parasitic Rx, decrease Icp"},
    {2001, "Error 1001: Time Domain - Loop cannot lock at start frequency."},
    {2002, "Error 1002: Time Domain simulation failure - "},
};

}  // namespace

const char* RecalcCodeText(int code) {
  // The search compares codes, not printed numbers: 1616 and 1617 both print 616 but have
  // different texts. Rows may stand in any order, and the first match wins.
  for (const CodeText& entry : kRecalcTexts)
    if (entry.code == code) return entry.text;
  // Callers must handle null; DescribeError then shows the record's message alone.
  return nullptr;
}
