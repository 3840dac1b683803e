// The opening block of the design report: title line, restricted-chip notice, the parts in use,
// exact-frequency line.
#pragma once

#include <ctime>
#include <string>

class PLLManager;
class PLLReport;
class RichTextReport;

// The local time as the C locale writes it ("Sun Dec 27 03:27:11 2026");
// empty when a field is out of range.
std::string FormatReportTime(const std::tm& when);

// Bold: the title (escaped), " analysed at " and the time, then an empty line.
void WriteReportTitle(RichTextReport& out, const std::string& documentTitle, const std::string& when);
// The restricted-chip notice, then one line for each part in use with its notes, and the exact-frequency
// line.
void WriteReportComponents(RichTextReport& out, const PLLReport& report, PLLManager& system);
