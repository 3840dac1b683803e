// The results text box: binding, its stored record, drawing its lines with tab stops, copying and editing.
#include "presentation/PlotFormattedText.h"

#include <algorithm>

#include "dataflow/CYAWorkbookDoc.h"
#include "dataflow/YAFormattedTextResult.h"
#include "platform/core/Archive.h"
#include "platform/core/Commands.h"
#include "platform/core/DrawContext.h"
#include "schematic/DrawDelegates.h"
#include "schematic/YADrawOptions.h"

namespace {

// Shows the lines of a workbook result, found by its path, in a box on the worksheet. A new box
// and one read from an archive both go through BindOrWait, which binds at once or keeps the
// workbook in pendingWorkbook until AttachDocDelegate completes the binding. The box holds a
// pointer to the result and no copy of its lines, so drawing and copying read the current text and
// a recalculation needs just a repaint. Only the path, title, look and tab stops are stored.
DrawObject* MakeText(DocDelegate* doc) {
  auto* text = new PlotFormattedText;
  text->docDelegate = doc;
  return text;
}

// The result's "Arial" is drawn in the metric-compatible face every desktop here has.
platform::Font FontOf(const YAFont* f) {
  platform::Font font;
  font.family = "Liberation Sans";
  // Without a result font the default height and weight of platform::Font apply.
  if (!f) return font;
  font.height = f->height;
  // Weights from 600 up are drawn bold, so 700 is bold and 400 is not.
  font.bold = f->weight >= 600;
  return font;
}

constexpr std::uint32_t kUnavailable = 0x2000000u;

}  // namespace

void RegisterResultsTextMaker() { DrawObject::RegisterMaker(PlotFormattedText::kTypeCode, &MakeText); }

PlotFormattedText::PlotFormattedText(const YADrawOptions& options, const std::string& path,
                                     const std::string& title, int help)
    : FramedPlotObject(options), helpId(help), resultPath(path), boxTitle(title) {
  // Without a delegate there is no workbook, and the box stays unbound with nothing pending.
  BindOrWait(docDelegate ? docDelegate->GetWorkbook() : nullptr);
}

PlotFormattedText::PlotFormattedText(const PlotFormattedText& other)
    // The copy is an edit copy: it has no input links, so it is never told of a recalculation.
    : FramedPlotObject(other),
      pendingWorkbook(other.pendingWorkbook),
      textResult(other.textResult),
      helpId(other.helpId),
      resultPath(other.resultPath),
      boxTitle(other.boxTitle),
      tabCount(other.tabCount) {
  // The array is copied whole, whatever tabCount says. A field added to the class must also be
  // added to this constructor, or copies will start with its default value.
  std::copy(std::begin(other.tabStops), std::end(other.tabStops), std::begin(tabStops));
}

PlotFormattedText::~PlotFormattedText() = default;

// A path may not lead to its result while the workbook is still initialising, so the lookup is put
// off rather than tried and lost.
void PlotFormattedText::BindOrWait(CYAWorkbookDoc* workbook) {
  if (!workbook) return;
  if (workbook->IsInitialising()) {
    pendingWorkbook = workbook;
    return;
  }
  Bind(workbook, resultPath);
}

void PlotFormattedText::Bind(CYAWorkbookDoc* workbook, const std::string& path) {
  // Cleared first, so that each early return leaves the box empty instead of showing the previous
  // result.
  textResult = nullptr;
  if (!workbook || path.empty()) return;
  YAResult* r = workbook->FindByPath(path.c_str(), 0);
  if (!r) return;
  // Registration comes before the type test, so a result of another kind also gets this box as a
  // user; the cast then yields null and nothing is drawn.
  r->AddUser(this, 0xFFFFFFFFu, 1);
  textResult = dynamic_cast<YAFormattedTextResult*>(r);
}

// A null delegate keeps the present one. A waiting binding is made here without asking again
// whether the workbook is initialising, so the call must come once its results can be found.
void PlotFormattedText::AttachDocDelegate(DocDelegate* delegate) {
  if (delegate) docDelegate = delegate;
  if (pendingWorkbook) {
    CYAWorkbookDoc* workbook = pendingWorkbook;
    // Cleared before binding, so that a later attach does not bind again.
    pendingWorkbook = nullptr;
    Bind(workbook, resultPath);
  }
  RecalcBounds();
}

void PlotFormattedText::Serialize(platform::Archive& ar) {
  if (ar.IsStoring()) {
    // The order of these writes is the record's format. The reading half takes the fields after
    // the rectangle in the same order, so both must change together, along with kRecordVersion.
    ar.WriteInt16(kTypeCode);
    SerializeRectangle(ar);
    ar.WriteInt16(kRecordVersion);
    ar.WriteInt32(0);
    ar.WriteString(resultPath);
    ar.WriteString(boxTitle);
    ar.WriteInt32(widthFlags);
    ar.WriteInt32(style);
    ar.WriteUInt32(colour);
    ar.WriteInt32(tabCount);
    for (int i = 0; i < tabCount; ++i) ar.WriteInt32(tabStops[i]);
    return;
  }
  const std::int16_t tag = ar.ReadInt16();
  // Both accepted tags lead to the same rectangle read; the old one also marks the object as first
  // version beforehand.
  if (tag == kOldRectangleTag) {
    firstVersion = 1;
  } else if (tag != YADrawRectangle::kTypeCode) {
    ar.Fail("results text record with a rectangle tag of " + std::to_string(tag));
  }
  SerializeRectangle(ar);
  const std::int16_t version = ar.ReadInt16();
  if (version < 1 || version > kRecordVersion)
    ar.Fail("results text record of version " + std::to_string(version));
  ar.ReadInt32();  // reserved
  resultPath = ar.ReadString();
  boxTitle = ar.ReadString();
  widthFlags = ar.ReadInt32();
  style = ar.ReadInt32();
  colour = ar.ReadUInt32();
  // Version 1 records hold no tab stops. The count then stays 0 and Draw writes each line whole.
  tabCount = 0;
  if (version >= 2) {
    const std::int32_t stored = ar.ReadInt32();
    // Every stored stop is read, so the stream stays aligned; only the first kMaxTabs are kept.
    const std::int32_t count = std::max<std::int32_t>(stored, 0);
    for (std::int32_t i = 0; i < count; ++i) {
      const std::int32_t stop = ar.ReadInt32();
      if (i < kMaxTabs) tabStops[i] = stop;
    }
    // A stored count of 12 reads twelve stops and keeps ten; a negative count reads none.
    tabCount = std::min<std::int32_t>(count, kMaxTabs);
  }
  CYAWorkbookDoc* workbook = docDelegate ? docDelegate->GetWorkbook() : nullptr;
  // The sheet being read becomes the delegate. The workbook was fetched through the old delegate
  // just before, and binding comes last because it needs the path read above.
  if (workbook && workbook->GetSheetBeingRead()) docDelegate = workbook->GetSheetBeingRead();
  BindOrWait(workbook);
}

bool PlotFormattedText::Unavailable() const { return !textResult || (textResult->flags & kUnavailable) != 0; }

std::string PlotFormattedText::CopyAsText() const {
  std::string out;
  if (!textResult) return out;
  for (int i = 0; i < textResult->lines.n; ++i) out += textResult->lines[i].text + "\r\n";
  return out;
}

// An erase request only invalidates the frame and draws nothing. An unavailable result ends the
// call before that, so such a box asks for no repaint here.
void PlotFormattedText::Draw(platform::DrawContext& dc, bool erase) {
  if (Unavailable()) return;
  const DrawRect f = frame.Normalised();
  if (erase) {
    if (docDelegate) docDelegate->InvalidateLogicalRect(f);
    return;
  }
  const platform::Font oldFont = dc.GetFont();
  const double x = f.left;
  // The worksheet's y grows upward: the box's upper edge is its larger y.
  double y = std::max(frame.top, frame.bottom);
  const unsigned align = platform::TextAlign::Left | platform::TextAlign::Bottom;
  for (int i = 0; i < textResult->lines.n; ++i) {
    const YATextLine& line = textResult->lines[i];
    dc.SetFont(FontOf(line.font));
    // Text stands on its bottom edge, so y drops by the line's size before drawing. From an upper
    // edge of 1000, a size of 40 and an indent of 5 put the text at 960 and start the next line at
    // 955.
    y -= line.size;
    if (tabCount > 0) {
      // The added tab closes the last segment, so the loop needs no special case for it. Segment k
      // goes to stop k: "a\tb" puts a at the first stop and b at the second. Segments beyond the
      // last stop are not drawn.
      const std::string text = line.text + '\t';
      std::size_t from = 0;
      for (int k = 0; k < tabCount; ++k) {
        const std::size_t tab = text.find('\t', from);
        if (tab == std::string::npos) break;
        // An empty segment draws nothing but still uses up its stop, which keeps later columns
        // aligned.
        if (tab > from) dc.DrawText(x + tabStops[k], y, text.substr(from, tab - from), align);
        from = tab + 1;
      }
    } else {
      dc.DrawText(x, y, line.text, align);
    }
    // The line's indent word is the space left under it (5 under a text line, 10 under a heading).
    y -= line.indent;
    dc.SetFont(oldFont);
  }
}

// The edit-copy argument makes no difference: every clone comes from the same copy constructor.
DrawObject* PlotFormattedText::Clone(bool) const { return new PlotFormattedText(*this); }

void PlotFormattedText::Calculate(YARecalcManager*, int) {
  if (docDelegate) docDelegate->InvalidateLogicalRect(frame.Normalised());
}
