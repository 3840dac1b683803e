// The opening block of the design report.
#include "presentation/ReportComponents.h"

#include "analysis/PLLManager.h"
#include "design/PLLSpecifications.h"
#include "foundation/ValueWithUnits.h"
#include "loopfilter/YAOpAmp.h"
#include "models/PLLSynthChipI.h"
#include "models/ReferenceOscillator.h"
#include "models/VCO.h"
#include "platform/core/NumberText.h"
#include "presentation/PLLReport.h"
#include "presentation/RichTextEscape.h"
#include "presentation/RichTextReport.h"

namespace {

// The title's time must not follow a locale the process may have set, so the
// C locale's names and layout are written out here.
constexpr const char* kDays[7] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
// Indexed by tm_mon, which counts from 0, so December is entry 11; FormatReportTime rejects a
// month outside the table before it reads here.
constexpr const char* kMonths[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                     "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// A chip joins its two note texts with a line feed, so notes made only of
// line feeds are no notes at all.
bool HasNotes(const std::string& notes) { return notes.find_first_not_of("\r\n") != std::string::npos; }

// Writes nothing at all when the notes are blank. The notes may hold several lines, hence
// WriteLines where a name uses WriteLine.
void WriteNotes(RichTextReport& out, const std::string& notes) {
  if (HasNotes(notes)) out.WriteLines(("Notes: " + EscapeRichText(notes)).c_str());
}

// The name is escaped but the label is not, so a label must already be valid rich text.
void WriteNamed(RichTextReport& out, const char* label, const std::string& name) {
  out.WriteLine((label + EscapeRichText(name)).c_str());
}

}  // namespace

// The range test has to come first, because tm_wday and tm_mon index the name tables directly.
// Seconds run to 60, which leaves room for a leap second as std::tm does.
std::string FormatReportTime(const std::tm& t) {
  if (t.tm_wday < 0 || t.tm_wday > 6 || t.tm_mon < 0 || t.tm_mon > 11 || t.tm_mday < 1 || t.tm_mday > 31 ||
      t.tm_hour < 0 || t.tm_hour > 23 || t.tm_min < 0 || t.tm_min > 59 || t.tm_sec < 0 || t.tm_sec > 60 ||
      t.tm_year < -1900 || t.tm_year > 9999 - 1900)
    return std::string();
  // The day is padded with a space rather than a zero, so the 5th of May reads "May  5". tm_year
  // counts from 1900: a stored 126 prints as 2026.
  return platform::FormatC("%s %s %2d %02d:%02d:%02d %d", kDays[t.tm_wday], kMonths[t.tm_mon], t.tm_mday,
                           t.tm_hour, t.tm_min, t.tm_sec, t.tm_year + 1900);
}

// The time goes out unescaped, which suits the plain letters, digits and colons of
// FormatReportTime. If that function returned an empty string, the line simply ends after "at ".
void WriteReportTitle(RichTextReport& out, const std::string& documentTitle, const std::string& when) {
  out.SetBold(1);
  out.WriteLine((EscapeRichText(documentTitle) + " analysed at " + when).c_str());
  out.WriteLine(nullptr);
  // Bold is a state of the writer that lasts until it is changed, so it is switched off here to
  // keep the following blocks from inheriting it.
  out.SetBold(0);
}

void WriteReportComponents(RichTextReport& out, const PLLReport& report, PLLManager& system) {
  if (report.options.ndaRequired) out.WriteParagraph("NDA Required", 1, 1, 22, 1);

  // Each part is optional: a null pointer drops its name and its notes together and the block goes
  // on with the next part.
  if (PLLSynthChipI* chip = system.GetActiveChip()) {
    WriteNamed(out, "PLL Chip is ", chip->GetModelName());
    WriteNotes(out, chip->GetNotes());
  }
  if (const VCO* vco = system.GetVCO()) {
    WriteNamed(out, "VCO is ", vco->GetModelName());
    WriteNotes(out, vco->notes);
  }
  // Held in a variable because its name and its notes are written at two separate places below.
  const ReferenceOscillator* reference = system.GetReference();
  if (reference) WriteNamed(out, "Reference is ", reference->GetModelName());
  const PLLSpecifications* specs = system.GetSpecifications();
  if (specs && specs->translationLoop) {
    if (const ReferenceOscillator* lo = system.GetLocalOscillator())
      WriteNamed(out, "Local Oscillator is ", lo->GetModelName());
  }
  // The reference's notes come after the local oscillator's line.
  if (reference) WriteNotes(out, reference->GetNotes());
  if (const YAOpAmp* opAmp = system.GetOpAmp()) {
    WriteNamed(out, "OpAmp is ", opAmp->GetModelName());
    WriteNotes(out, opAmp->GetNotes());
  }

  // The specifications may be null, so the pointer is tested before the mode. The spacing is
  // printed as entered in exactFrequency, next to the label and value of the modulus that goes
  // with it.
  if (specs && specs->exactFrequencyMode != 0) {
    ValueWithUnits spacing(specs->exactFrequency);
    spacing.SetAutoDigits(2, 5);
    out.WriteLine(platform::FormatC("Exact Frequency Mode, VCO channel spacing: %s   %s = %d", spacing.Text(),
                                    specs->GetModulus2Label().c_str(), specs->exactModulus)
                      .c_str());
  }
}
