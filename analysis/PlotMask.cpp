// PlotMask: polyline texts, library text, the mask value and the stored form.
#include "analysis/PlotMask.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <sstream>

#include "analysis/InstalledHook.h"
#include "dataflow/YADataSource.h"
#include "dataflow/YAMaskResult.h"
#include "foundation/Exceptions.h"
#include "foundation/FormatValue.h"
#include "foundation/NumberParser.h"
#include "foundation/TextForms.h"
#include "platform/core/Archive.h"

namespace {

std::string LineMessage(const char* format, const std::string& line) {
  char buffer[400];
  std::snprintf(buffer, sizeof buffer, format, line.c_str());
  return buffer;
}

}  // namespace

void PlotMaskItem::SetValues(const std::vector<double>& v) {
  values.dimension(static_cast<int>(v.size()));
  for (int i = 0; i < values.n; ++i) values.data[i] = v[i];
  const int points = values.n / 2;
  usable = points >= 2 && values.data[0] > 0;
  for (int i = 1; usable && i < points; ++i)
    if (!(values.data[2 * i] > values.data[2 * i - 2])) usable = false;
}

void PlotMask::Reset() {
  name.clear();
  items.clear();
  thickness = 1;
  colour = kRed;
}

bool PlotMask::ParseText(const std::string& text, std::string& errors) {
  items.clear();
  try {
    NumberParser p(text.c_str(), true);
    p.SkipNewlines();
    while (p.tokenType != NumberParser::kEnd) {
      const std::string line = p.GetCurrentLine();
      std::vector<double> numbers;
      while (static_cast<int>(numbers.size()) < kMaxNumbersPerLine && p.tokenType == NumberParser::kNumber) {
        numbers.push_back(p.GetNumber(true));
        // "1e308k" reads as infinity, which the mask would write back as text that reads as nothing.
        if (!std::isfinite(numbers.back())) {
          errors += LineMessage("Number out of range on line \"%s\"\n", line);
          return false;
        }
        if (p.tokenType == ',') {
          p.NextToken();
          if (p.tokenType == NumberParser::kLineEnd) break;
        }
      }
      if (p.tokenType != NumberParser::kLineEnd && p.tokenType != NumberParser::kEnd) {
        errors += LineMessage("Bad syntax on line \"%s\"\n", line);
        return false;
      }
      if (static_cast<int>(numbers.size()) == kMaxNumbersPerLine) {
        errors += LineMessage("Too many entries on line \"%s\"\n", line);
        return false;
      }
      if (numbers.size() % 2) {
        errors += LineMessage("Odd number of entries on line \"%s\"\n", line);
        return false;
      }
      PlotMaskItem item;
      item.SetValues(numbers);
      items.push_back(std::move(item));
      p.SkipNewlines();
    }
  } catch (const NPSyntaxErr& e) {
    errors += e.message;
    return false;
  }
  return true;
}

bool PlotMask::LoadFromModelText(const std::string& text, std::string& errors) {
  std::istringstream in(text);
  std::string line;
  std::getline(in, line);  // the block header
  unsigned long c = 0;
  int t = 0;
  if (!(in >> c >> t)) {
    errors += "Bad colour or thickness in mask \"" + name + "\"\n";
    return false;
  }
  std::getline(in, line);  // the rest of the thickness line
  std::string lines;
  // A line is kept whole however long: cutting it could end it inside a number and change that number.
  while (std::getline(in, line)) {
    const std::size_t first = line.find_first_not_of(" \t\r");
    if (first == std::string::npos || line.find(".end") != std::string::npos) continue;
    // The carriage return a file line keeps separates the polylines; a bare line feed gets one.
    if (line.back() != '\r') line += '\r';
    lines += line;
  }
  colour = static_cast<std::uint32_t>(c);
  thickness = t;
  return ParseText(lines, errors);
}

void PlotMask::WriteModelText(std::string& text) const {
  text = std::to_string(colour) + "\n" + std::to_string(thickness) + "\n";
  for (const PlotMaskItem& item : items) text += PolylineText(item) + "\n";
}

int PlotMask::GetLinesText(std::string& text) const {
  text.clear();
  for (const PlotMaskItem& item : items) text += PolylineText(item) + "\r\n";
  return static_cast<int>(items.size());
}

namespace {

// The number as the mask's reader reads it; NaN when the text is no number.
double ReadBack(const std::string& text) {
  try {
    NumberParser p(text.c_str(), true);
    p.SkipNewlines();
    if (p.tokenType != NumberParser::kNumber) return std::nan("");
    return p.GetNumber(true);
  } catch (const NPSyntaxErr&) {
    return std::nan("");
  }
}

std::string PointText(double value, int digits) {
  // Formatted from its 15 significant digits: "100u" reads as 99.99999999999999u, which the formatter
  // would round across the decade into "100.0u".
  char buffer[32];
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 15).ptr;
  double shown = value;
  std::from_chars(buffer, end, shown);
  std::string number;
  FormatValue(number, shown, digits, nullptr, FormatValueFlags::SIPrefix);
  // The formatter pads for column alignment; the text keeps only the number.
  const std::string text = WithoutPadding(number);
  return text.empty() ? "0" : text;
}

}  // namespace

std::string PlotMask::PolylineText(const PlotMaskItem& item) {
  std::string out;
  for (int i = 0; i < item.values.n; ++i) {
    const double v = item.values.data[i];
    // The fewest digits from 3 whose text this reader reads back as the same number: with 3 alone
    // 9999 rounds up to 10.00k, and counting the digits of the number itself would give "100u", read
    // as 100 times a millionth, a fourth digit it never had.
    std::string number = PointText(v, kMinDigits);
    for (int d = kMinDigits + 1; d <= kMaxDigits && ReadBack(number) != v; ++d) number = PointText(v, d);
    if (i) out += ", ";
    out += number;
  }
  return out;
}

bool PlotMask::ValueAt(double x, double* y) const {
  bool found = false;
  double best = 0;
  for (const PlotMaskItem& item : items) {
    if (!item.usable) continue;
    const double* v = item.values.data;
    const int points = item.values.n / 2;
    if (!(x >= v[0] && x <= v[2 * points - 2])) continue;  // also a NaN
    for (int i = 1; i < points; ++i) {
      const double x0 = v[2 * i - 2], x1 = v[2 * i];
      if (x < x0 || x > x1) continue;
      const double y0 = v[2 * i - 1], y1 = v[2 * i + 1];
      const double value = y0 + (std::log(x) - std::log(x0)) / (std::log(x1) - std::log(x0)) * (y1 - y0);
      if (!found || value < best) best = value;
      found = true;
      break;
    }
  }
  if (found && y) *y = best;
  return found;
}

void PlotMask::FillResult(YAMaskResult& result) const {
  int count = 0;
  for (const PlotMaskItem& item : items) count += 1 + item.values.n;
  result.maskValues.dimension(count);
  int k = 0;
  for (const PlotMaskItem& item : items) {
    result.maskValues.data[k++] = item.values.n / 2;
    for (int i = 0; i < item.values.n; ++i) result.maskValues.data[k++] = item.values.data[i];
  }
  result.colour = static_cast<int>(colour);
  result.value2 = thickness;
  result.thirdText = name.empty() ? std::string() : "Mask: \"" + name + "\"";
  result.mask = this;
  result.computed = 1;
}

void PlotMask::Serialize(platform::Archive& ar) {
  if (ar.IsStoring()) {
    ar.WriteInt16(kArchiveVersion);
    ar.WriteInt32(reserved);
    ar.WriteString(name);
    ar.WriteString(libraryName);
    ar.WriteInt32(thickness);
    ar.WriteUInt32(colour);
    ar.WriteInt32(static_cast<std::int32_t>(items.size()));
    for (const PlotMaskItem& item : items) ar.WriteString(PolylineText(item));
    return;
  }
  // Read into copies: a damaged record leaves the mask as it was.
  ar.ReadInt16();
  const std::int32_t r = ar.ReadInt32();
  std::string n = ar.ReadString();
  std::string lib = ar.ReadString();
  const std::int32_t t = ar.ReadInt32();
  const std::uint32_t c = ar.ReadUInt32();
  const std::size_t count = ar.CheckCount(ar.ReadInt32(), 1);  // every text takes its length byte
  std::vector<PlotMaskItem> read;
  for (std::size_t i = 0; i < count; ++i) {
    const std::string line = ar.ReadString();
    PlotMask one;
    std::string ignored;
    PlotMaskItem item;
    // A stored line that no longer parses becomes an empty polyline, without a message.
    if (one.ParseText(line, ignored) && one.items.size() == 1) item = std::move(one.items[0]);
    read.push_back(std::move(item));
  }
  reserved = r;
  name = std::move(n);
  libraryName = std::move(lib);
  thickness = t;
  colour = c;
  items = std::move(read);
}

PlotMask::EditRunner PlotMask::SetEditRunner(EditRunner runner) {
  return InstalledHook<PlotMask, EditRunner>::Set(std::move(runner));
}

bool PlotMask::EditMask() {
  const EditRunner& runner = InstalledHook<PlotMask, EditRunner>::Get();
  if (!runner || !runner(*this)) return false;
  if (owner) owner->Changed(1);
  return true;
}
