// Trace import from text files of (x, y) pairs and export of a plot's traces as a table of columns.
#pragma once

#include <string>
#include <vector>

class PlotDocument;

// The choices of the two dialogs, kept by the plot between uses.
namespace TraceFile {
enum Separator { kComma = 0, kBlank = 1 };  // import: blank or tab; export: tab
enum FirstLine { kData = 0, kTitles = 1, kCount = 2 };
constexpr int kMaxPoints = 10000;
constexpr int kMaxCountedLines = 40000;
constexpr int kMaxLineLength = 1023;
constexpr int kMaxColumns = 20;
constexpr const char* kFilter = "CSV Files (*.csv)|*.csv|Text Files (*.txt)|*.txt|All Files (*.*)|*.*||";
}  // namespace TraceFile

struct TraceImport {
  bool ok = false;
  std::string message;  // why nothing was loaded
  std::vector<double> x;
  std::vector<double> y;
};

// Reads the points of a file's text; a refusal leaves x and y empty.
TraceImport ReadTraceText(const std::string& text, int separator, int firstLine);
// A file that cannot be opened reads as empty.
TraceImport ReadTraceFile(const std::string& path, int separator, int firstLine);

// The table of the plot's first trace and its later traces (id below 100,
// with data; components only when asked), at most kMaxColumns of them; empty
// when the first trace has no data or no x range.
std::string WriteTraceTable(const PlotDocument& plot, int separator, bool includeComponents, bool titles);

// True when the name ends in ".csv" after its first character, which makes comma the right separator.
bool NamesCsvFile(const std::string& name);
