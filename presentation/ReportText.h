// The whole design report, written in order after every recalculation and shown on the report page.
#pragma once

#include <ctime>
#include <functional>

#include "analysis/PLLManager.h"

class PLLReport;
class RichTextReport;
class YARichEditDoc;

// What the report text needs of the world outside the design.
struct ReportTextHooks {
  // The local time of the title line; absent, the system clock's.
  std::function<std::tm()> clock;
  // The workbook's report page; absent or null, the text is built and dropped.
  std::function<YARichEditDoc*()> reportPage;
};

// The whole document, from the header to the closing brace.
void WriteReportText(RichTextReport& out, PLLReport& report, PLLManager& system, const std::tm& now);
// Streams the document into the page and keeps the same part of it in view.
void ShowReportText(RichTextReport& text, YARichEditDoc& page);
// Makes the report write its text, through the hooks, whenever it recalculates.
void InstallReportText(PLLReport& report, PLLManager& system, ReportTextHooks hooks);
// The system's report maker: a "Report" that writes its text and takes the analyses' figures.
PLLManagerParts::ChildMaker MakeReportPart(ReportTextHooks hooks);
