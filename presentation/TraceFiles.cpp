// Counting and reading trace files, and writing the export table.
#include "presentation/TraceFiles.h"

#include <cctype>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

#include "dataflow/YARange.h"
#include "platform/core/NumberText.h"
#include "platform/core/ReadFile.h"
#include "presentation/PlotDocument.h"

namespace {

// Lines as a reader of at most kMaxLineLength characters a time sees them, so
// a longer line counts more than once; an empty last line does not count.
int CountLines(const std::string& text) {
  int count = 0;
  std::size_t pos = 0;
  bool lastEmpty = false;
  while (pos < text.size() && count < TraceFile::kMaxCountedLines) {
    const std::size_t end = text.find('\n', pos);
    const std::size_t lineEnd = end == std::string::npos ? text.size() : end + 1;
    const std::size_t chunk = std::min<std::size_t>(lineEnd - pos, TraceFile::kMaxLineLength);
    const std::string_view line(text.data() + pos, chunk);
    lastEmpty = line == "\n" || line == "\r\n";
    ++count;
    pos += chunk;
  }
  if (lastEmpty && pos >= text.size() && count < TraceFile::kMaxCountedLines) --count;
  return count;
}

// A trace file holds plain decimal numbers: the "nan", "inf" and hexadecimal
// forms the C reader also takes, and values beyond the double range, are no
// numbers of such a file.
bool IsPlainDecimal(const char* start, const char* end, double value) {
  if (!std::isfinite(value)) return false;
  for (const char* c = start; c < end; ++c)
    if (!std::strchr("0123456789+-.eE \t\r\n\f\v", *c)) return false;
  return true;
}

class PointReader {
 public:
  PointReader(const std::string& text, std::size_t pos) : text_(text), pos_(pos) {}

  bool Number(double* out) {
    const char* start = text_.c_str() + pos_;
    const char* end = nullptr;
    *out = platform::ParseDoubleC(start, &end);
    if (end == start || !IsPlainDecimal(start, end, *out)) {
      // Blanks and line breaks before the missing number belong to the line that lacks it.
      while (pos_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[pos_]))) ++pos_;
      return false;
    }
    pos_ += static_cast<std::size_t>(end - start);
    return true;
  }
  // Blanks, then one separator character.
  void Separator() {
    while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\t')) ++pos_;
    if (pos_ < text_.size()) ++pos_;
  }
  int Line() const {
    int line = 1;
    for (std::size_t i = 0; i < pos_ && i < text_.size(); ++i)
      if (text_[i] == '\n') ++line;
    return line;
  }
  std::size_t pos() const { return pos_; }

 private:
  const std::string& text_;
  std::size_t pos_;
};

TraceImport Refused(const std::string& message) {
  TraceImport r;
  r.message = message;
  return r;
}

std::string Field(double v) { return platform::FormatC("%.13g", v); }

}  // namespace

TraceImport ReadTraceText(const std::string& text, int separator, int firstLine) {
  std::size_t start = 0;
  int n = 0;
  if (firstLine == TraceFile::kCount) {
    PointReader head(text, 0);
    double v = 0;
    const bool read = head.Number(&v);
    // The range is checked on the value read: one beyond int has no int to become.
    if (!read || v != std::floor(v) || v < 1 || v > TraceFile::kMaxPoints)
      return Refused("Bad number of entries " + (read ? Field(v) : std::string("0")) +
                     " on first line in file, loading aborted");
    n = static_cast<int>(v);
    start = head.pos();
  } else {
    n = CountLines(text);
    if (firstLine == TraceFile::kTitles) --n;
    if (n < 1 || n > TraceFile::kMaxPoints)
      return Refused(platform::FormatC("Too many lines %d in file, loading aborted", n < 0 ? 0 : n));
    if (firstLine == TraceFile::kTitles) {
      const std::size_t end = text.find('\n');
      start = end == std::string::npos ? text.size() : end + 1;
    }
  }
  TraceImport r;
  r.x.reserve(n);
  r.y.reserve(n);
  PointReader in(text, start);
  for (int i = 0; i < n; ++i) {
    double x = 0, y = 0;
    bool read = in.Number(&x);
    if (read && separator == TraceFile::kComma) in.Separator();
    read = read && in.Number(&y);
    if (!read)
      return Refused(platform::FormatC("Unreadable number on line %d in file, loading aborted", in.Line()));
    r.x.push_back(x);
    r.y.push_back(y);
  }
  r.ok = true;
  return r;
}

TraceImport ReadTraceFile(const std::string& path, int separator, int firstLine) {
  std::string text;
  if (!platform::ReadFileBytes(path, text)) text.clear();
  return ReadTraceText(text, separator, firstLine);
}

std::string WriteTraceTable(const PlotDocument& plot, int separator, bool includeComponents, bool titles) {
  const YAPlotTrace* first = plot.traces.head;
  if (!first || !first->result || !first->hasData || !first->GetXRange()) return {};
  std::vector<const YAPlotTrace*> columns = {first};
  for (const YAPlotTrace* t = first->next; t && static_cast<int>(columns.size()) < TraceFile::kMaxColumns;
       t = t->next) {
    if (t->id >= 100 || !t->hasData) continue;
    if (plot.hasComponents && !includeComponents) continue;
    columns.push_back(t);
  }
  const char* sep = separator == TraceFile::kComma ? " , " : " \t ";
  std::string out;
  if (titles) {
    out += plot.xAxis.title;
    for (const YAPlotTrace* t : columns) out += sep + t->label;
    out += '\n';
  }
  const YARange& range = *first->GetXRange();
  const int count = range.GetCount();
  for (int i = 0; i < count; ++i) {
    out += Field(range.ValueAt(i));
    for (const YAPlotTrace* t : columns) {
      out += sep;
      // A trace with fewer values than the first trace's range leaves its fields empty.
      if (i < t->values.n) out += Field(t->values.data[i]);
    }
    out += '\n';
  }
  return out;
}

bool NamesCsvFile(const std::string& name) {
  return name.size() > 1 && name.find(".csv", 1) != std::string::npos;
}
