// String-table texts of validation errors and warnings; the recalculation-error codes come from foundation.
#include "dataflow/RecalcMessageTexts.h"

#include "foundation/Exceptions.h"

namespace {

// Turns a message id into its text by searching a fixed table, and hands an id that the table
// lacks to the recalculation codes of foundation.
struct IdText {
  int id;
  const char* text;
};

// The number printed in a text is not the id: the id is the text's place in the string table.
constexpr IdText kMessageTexts[] = {
    {134, "OLE initialization failed.  Make sure that the OLE libraries are the correct version."},
    {1111, "Error 111: Can't find file %s\nReinstall Vanto Tarvis."},
    {1112, "Fatal error: "},
    {1113, "Corrupted or missing schdat.lib"},
    {1114, "Corrupted or missing schchipdat.lib"},
    {1217, "No file viewer for .pdf files.   Install Adobe Acrobat."},
    {1218, "Unable to find internet browser.   "},
    {1200, "Error 200: System Specifications - "},
    {1400, "Error 400: Synthesizer Chip - "},
    {1404, "Error 404: PLL Chip Phase Detector does not support appropriate polarity "},
    {1406, "Warning 406: CSR problem -  "},
    {1407, "Aux Output: - "},
    {1501, "Error 501: Op Amp - "},
    {1504, "Error 504: Reference -"},
    {1506, "Error 506: Lock Detect Circuit - "},
    {1508, "Error 508: Prescaler - "},
    {1509, "Error 509: Auxiliary Outputs - "},
    {1601, "Warning 601- Internal Error - "},
    {1602, "Warning 621: Residual FM calculation aborted - "},
    {1603, "Warning 620: Phase Noise Table frequencies outside Freq Domain range"},
    {1604, "Warning 622: Brick Wall Phase Jitter calculation aborted - "},
    {1605, "Warning 623: Carrier Recovery Phase Jitter Calculation aborted - "},
    {1606, "Warning 624: ACI Calculation aborted - "},
    {1610, "Warning 610: Cannot set Fastlock Icp to 4x normal Icp"},
    {1611, "Warning 611: Cannot achieve contiguous channels with this prescaler ratio"},
    {2000, "Error 1000: Time Domain -  "},
};

}  // namespace

// Scans from the top and returns the first match, so the entries need no sorting, but a second
// entry with the same id would never be reached. A table text is a string literal: it lasts as
// long as the program and must not be freed. Id 1602 gives the text that prints 621, while id 621
// itself is not in the table.
const char* RecalcMessageText(int id) {
  for (const IdText& entry : kMessageTexts)
    if (entry.id == id) return entry.text;
  // A table entry wins over a recalculation code with the same id, because this runs only after
  // the whole table has missed.
  return RecalcCodeText(id);
}
