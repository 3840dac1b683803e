// The HTML-subset static: tags to font and colour state, runs wrapped into lines, rules and link areas.
#include "controls/CXHTMLStatic.h"

#include <QCursor>
#include <QFontInfo>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cstring>
#include <iterator>

#include "platform/core/WebLink.h"

namespace {

// The name holds the "&" and the ";", and is matched by exact case. An entry's place in the table
// decides its code in marked text, so MarkEntities and Unmark must use the same table.
struct Entity {
  const char* name;
  char16_t character;
};

// The characters are the ones the old single-byte page gave these entities.
constexpr Entity kEntities[] = {
    {"&amp;", u'&'},        {"&bull;", u'\u2022'},   {"&copy;", u'\u00A9'}, {"&euro;", u'\u20AC'},
    {"&gt;", u'>'},         {"&iquest;", u'\u00BF'}, {"&lt;", u'<'},        {"&nbsp;", u' '},
    {"&para;", u'\u00B6'},  {"&pound;", u'\u00A3'},  {"&quot;", u'"'},      {"&reg;", u'\u00AE'},
    {"&trade;", u'\u2122'},
};
// A control character that ordinary text does not contain, so it can flag the code that follows
// it.
constexpr char16_t kEntityMark = 1;

// Entities become a mark and a code before tags are read, so "&lt;b&gt;" can never be taken for a tag.
QString MarkEntities(QString text) {
  // Codes start at 2, so none equals the terminator 0 or the mark 1: "&lt;" is entry 6 and becomes
  // the mark and 8. "&amp;lt;" is not decoded twice, since after the first replacement no "&" is
  // left before "lt;", and it shows as "&lt;".
  for (int i = 0; i < static_cast<int>(std::size(kEntities)); ++i)
    text.replace(QLatin1String(kEntities[i].name), QString(QChar(kEntityMark)) + QChar(char16_t(i + 2)),
                 Qt::CaseSensitive);
  return text;
}

// Undoes the marking at the last moment, when text is measured, stored in a piece or used as an
// attribute or target. A mark without a valid code after it is copied as it stands.
QString Unmark(const QString& text) {
  QString out;
  out.reserve(text.size());
  for (int i = 0; i < text.size(); ++i) {
    if (text[i] == QChar(kEntityMark) && i + 1 < text.size()) {
      const int code = text[i + 1].unicode() - 2;
      if (code >= 0 && code < static_cast<int>(std::size(kEntities))) {
        out += QChar(kEntities[code].character);
        ++i;
        continue;
      }
    }
    out += text[i];
  }
  return out;
}

// These two convert between the stored QColor and the ColourRef the callers use; alpha is not
// carried.
QColor ToQColor(ColourRef c) { return QColor(RedOf(c), GreenOf(c), BlueOf(c)); }
ColourRef ToRef(const QColor& c) { return MakeColourRef(c.red(), c.green(), c.blue()); }

// The font, colours and nesting while the text is read.
struct RunState {
  // Depth counts, not flags: in "<B>a<B>b</B>c</B>" the c is still bold, because the first closing
  // tag takes the count from 2 to 1.
  int bold = 0, italic = 0, underline = 0, strike = 0, sub = 0, sup = 0;
  QString family;
  int pixels = 12;  // character height
  // Set by a FONT tag with a SIZE; its closing tag then adds extra space below.
  bool sized = false;
  // An invalid background means that none is painted behind the run.
  QColor colour, background;
  QString link;
  bool inLink = false;

  // Builds the font from the base each time, so whatever the tags do not set, such as the family
  // when none is named, comes from the base.
  QFont Font(const QFont& base) const {
    QFont f = base;
    if (!family.isEmpty()) f.setFamily(family);
    // Where the face is missing, the hint steers Qt to another fixed-width font.
    if (family == QLatin1String("Courier New")) f.setStyleHint(QFont::Monospace);
    f.setPixelSize(std::max(1, pixels));
    f.setBold(bold > 0);
    f.setItalic(italic > 0);
    f.setUnderline(underline > 0);
    f.setStrikeOut(strike > 0);
    return f;
  }
};

// Ignores case and compares the beginning only, so a tag given without its ">" also matches when
// attributes follow.
bool StartsWith(const QString& text, int pos, const char* tag) {
  return QStringView(text).mid(pos).startsWith(QLatin1String(tag), Qt::CaseInsensitive);
}

// One attribute of a tag: its name and the value in double quotes.
struct Attribute {
  QString name, value;
};

// Takes name="value" pairs and passes over the rest. From ` COLOR="red" SIZE=3` comes COLOR with
// red; SIZE has no quote after its "=" and is skipped.
std::vector<Attribute> ReadAttributes(const QString& inside) {
  std::vector<Attribute> out;
  int i = 0;
  const int n = static_cast<int>(inside.size());
  while (i < n) {
    while (i < n && inside[i].isSpace()) ++i;
    const int start = i;
    while (i < n && inside[i] != '=' && !inside[i].isSpace()) ++i;
    const QString name = inside.mid(start, i - start);
    if (i < n && inside[i] == '=' && i + 1 < n && inside[i + 1] == '"') {
      const int open = i + 2;
      int close = static_cast<int>(inside.indexOf('"', open));
      // A value whose quote is never closed runs to the end of the tag, and the loop then stops.
      if (close < 0) close = n;
      out.push_back({name, inside.mid(open, close - open)});
      i = close + 1;
    } else {
      // Anything else is skipped to the next blank.
      while (i < n && !inside[i].isSpace()) ++i;
    }
  }
  return out;
}

}  // namespace

CXHTMLStatic::CXHTMLStatic(QWidget* parent) : QWidget(parent) {
  back_ = palette().color(QPalette::Base);
  text_ = palette().color(QPalette::Text);
  // Without tracking, moves would arrive only while a button is held, and the cursor would not
  // change over a link.
  setMouseTracking(true);
  // The timer is set up here but starts with the first paint that finds a link.
  hoverTimer_.setInterval(kHoverCheckMs);
  connect(&hoverTimer_, &QTimer::timeout, this, [this] { CheckHover(); });
}

void CXHTMLStatic::SetText(const QString& html) {
  html_ = html;
  // Old areas must not answer clicks for the new text; the next paint fills the list again.
  links_.clear();
  back_ = palette().color(QPalette::Base);
  text_ = palette().color(QPalette::Text);
  repaint();
}

ColourRef CXHTMLStatic::SetBackColor(const std::string& colour) {
  return SetBackColor(CXNamedColors(colour).GetColor());
}

// Call after SetText, which puts the palette's colours back. The returned colour lets a caller
// restore the earlier one.
ColourRef CXHTMLStatic::SetBackColor(ColourRef colour) {
  const ColourRef previous = ToRef(back_);
  back_ = ToQColor(colour);
  update();
  return previous;
}

ColourRef CXHTMLStatic::SetTextColor(const std::string& colour) {
  return SetTextColor(CXNamedColors(colour).GetColor());
}

ColourRef CXHTMLStatic::SetTextColor(ColourRef colour) {
  const ColourRef previous = ToRef(text_);
  text_ = ToQColor(colour);
  update();
  return previous;
}

// Stores the margins without asking for a paint. SetText keeps them, so set them before it and its
// repaint uses them; the same holds for the top rule and the custom font.
void CXHTMLStatic::SetMargins(int left, int right) {
  leftMargin_ = left;
  rightMargin_ = right;
}

void CXHTMLStatic::SetTopRule(bool on, ColourRef colour) {
  topRule_ = on;
  topRuleColour_ = ToQColor(colour);
}

void CXHTMLStatic::SetCustomFont(const QFont& font) {
  customFont_ = font;
  useCustomFont_ = true;
}

// Reads the marked text once from left to right: tags change the state `s`, and the text between
// them goes to drawRun, which places it at x and y. It neither paints nor changes the control, so
// a caller can ask for any size.
CXHTMLStatic::Layout CXHTMLStatic::LayoutText(const QSize& size) const {
  Layout layout;
  const QString text = MarkEntities(html_);
  const QFont base = useCustomFont_ ? customFont_ : font();
  // The state that a closing FONT or CODE tag goes back to.
  RunState baseState;
  // QFontInfo gives pixels even for a font set in points, where QFont::pixelSize() would answer
  // -1.
  baseState.pixels = QFontInfo(base).pixelSize();
  baseState.colour = text_;
  RunState s = baseState;

  const QRect area(leftMargin_, 0, size.width() - leftMargin_ - rightMargin_, size.height());
  int y = area.top();
  // A top rule stands half a menu bar's height above the text.
  if (topRule_) y += (QFontMetrics(font()).height() + 8) / 2;
  int x = 0;  // where the next run starts on its line
  // Kept from rule to rule: after one with SIZE="4", a plain <HR> is 4 high too.
  int ruleSize = 2;

  // Splits one run into lines, adds their pieces and leaves x and y where the next run continues,
  // so differently styled runs can share a line.
  auto drawRun = [&](const QString& run) {
    // Nothing more is placed once y has passed the bottom.
    if (area.bottom() + 1 - y < 1) return;
    const QFont f = s.Font(base);
    const QFontMetrics m(f);
    const int lineHeight = m.height();
    // Half the ascent down for subscript, up for superscript; with an ascent of 12 that is 6
    // pixels. Subscript wins if both are open. Only the box moves, not y, so the rest of the line
    // keeps its place.
    const int shift = s.sub > 0 ? m.ascent() / 2 : s.sup > 0 ? -m.ascent() / 2 : 0;
    struct Line {
      QString text;
      bool broken = false;  // ended by a line break
    };
    std::vector<Line> lines;
    Line current;
    // What earlier runs already use of the first line; later lines start at 0.
    int offset = x;
    // Measured unmarked, since an entity is two characters in the run but one on the screen.
    auto width = [&](const QString& t) { return m.horizontalAdvance(Unmark(t)); };
    int i = 0;
    const int n = static_cast<int>(run.size());
    // A run that starts a line drops its leading blanks.
    if (x == 0)
      while (i < n && run[i] == ' ') ++i;
    while (i < n) {
      if (run[i] == '\r') {
        ++i;
        continue;
      }
      if (run[i] == '\n') {
        current.broken = true;
        lines.push_back(current);
        current = Line();
        offset = 0;
        ++i;
        continue;
      }
      int end = i;
      while (end < n && run[end] != ' ' && run[end] != '\n' && run[end] != '\r') ++end;
      while (end < n && run[end] == ' ') ++end;  // a word keeps its trailing blanks
      const QString word = run.mid(i, end - i);
      i = end;
      // The first word of a line is taken whatever its width, so an overlong word is placed rather
      // than pushed on for ever. After that, in an area 200 wide with 50 already used, the text
      // must stay below 148.
      if (current.text.isEmpty() || width(current.text + word) < area.width() - offset - 2) {
        current.text += word;
      } else {
        lines.push_back(current);
        current = Line{word, false};
        offset = 0;
      }
    }
    if (!current.text.isEmpty()) lines.push_back(current);
    int endX = x;
    for (std::size_t l = 0; l < lines.size(); ++l) {
      const int left = l == 0 ? x : 0;
      const int w = width(lines[l].text);
      const QRect box(area.left() + left, y + shift, w, lineHeight);
      // Only whole lines are drawn.
      if (!lines[l].text.isEmpty() && y + lineHeight <= area.bottom() + 1)
        layout.pieces.push_back(
            {Unmark(lines[l].text), box, f, s.colour, s.background, s.inLink ? s.link : QString()});
      endX = left + w;
      if (l + 1 == lines.size() && s.inLink && !lines[l].text.isEmpty())
        layout.links.emplace_back(QRect(area.left() + endX - w, y, w, lineHeight), s.link);
      // The last line moves y only if a break ended it. For "a\nb" y advances once, and the next
      // run continues beside the b.
      if (l + 1 < lines.size() || lines[l].broken) y += lineHeight;
    }
    // After a break the next run starts at the left; a run that gave no lines leaves x alone.
    x = !lines.empty() && lines.back().broken ? 0 : (lines.empty() ? x : endX);
    // Holds y just below the area, where the test at the top of drawRun turns later runs away.
    y = std::min(y, area.bottom() + 1);
  };

  int pos = 0;
  const int n = static_cast<int>(text.size());
  // Negative when the tag is never closed; such a "<" falls through to the last branch and is
  // shown.
  auto closeOf = [&](int from) { return static_cast<int>(text.indexOf('>', from)); };
  // The member pointer lets one loop serve all the paired tags.
  struct Counter {
    const char* open;
    const char* close;
    int RunState::*count;
  };
  // The closing ">" belongs to each name, so "<B>" does not match "<BR>" or "<BIG>".
  static constexpr Counter kCounters[] = {
      {"<B>", "</B>", &RunState::bold},      {"<I>", "</I>", &RunState::italic},
      {"<U>", "</U>", &RunState::underline}, {"<STRIKE>", "</STRIKE>", &RunState::strike},
      {"<SUB>", "</SUB>", &RunState::sub},   {"<SUP>", "</SUP>", &RunState::sup},
  };
  // Every pass moves pos forward, by a stretch of text, a whole tag or a single "<", so the loop
  // ends on any input.
  while (pos < n) {
    if (text[pos] != '<') {
      int next = static_cast<int>(text.indexOf('<', pos));
      if (next < 0) next = n;
      drawRun(text.mid(pos, next - pos));
      pos = next;
      continue;
    }
    bool taken = false;
    for (const Counter& c : kCounters) {
      if (StartsWith(text, pos, c.open)) {
        ++(s.*c.count);
        pos += static_cast<int>(std::strlen(c.open));
        taken = true;
      } else if (StartsWith(text, pos, c.close)) {
        // Stops at zero, so a stray closing tag does not cancel an opening one further on.
        s.*c.count = std::max(0, s.*c.count - 1);
        pos += static_cast<int>(std::strlen(c.close));
        taken = true;
      }
      if (taken) break;
    }
    if (taken) continue;
    if (StartsWith(text, pos, "<BIG>") || StartsWith(text, pos, "</SMALL>")) {
      ++s.pixels;
      // The slash tells the two spellings apart: "</SMALL>" is 8 characters, "<BIG>" 5.
      pos += text[pos + 1] == '/' ? 8 : 5;
    } else if (StartsWith(text, pos, "</BIG>") || StartsWith(text, pos, "<SMALL>")) {
      s.pixels = std::max(1, s.pixels - 1);
      pos += text[pos + 1] == '/' ? 6 : 7;
    } else if (StartsWith(text, pos, "<FONT") && closeOf(pos) >= 0) {
      const int close = closeOf(pos);
      // The 5 skips "<FONT"; the text up to the ">" holds the attributes.
      for (const Attribute& a : ReadAttributes(text.mid(pos + 5, close - pos - 5))) {
        const std::string value = Unmark(a.value).toStdString();
        if (a.name.compare(QLatin1String("COLOR"), Qt::CaseInsensitive) == 0)
          s.colour = ToQColor(CXNamedColors(value).GetColor());
        else if (a.name.compare(QLatin1String("BGCOLOR"), Qt::CaseInsensitive) == 0)
          s.background = ToQColor(CXNamedColors(value).GetColor());
        else if (a.name.compare(QLatin1String("FACE"), Qt::CaseInsensitive) == 0)
          s.family = Unmark(a.value).left(31);
        else if (a.name.compare(QLatin1String("SIZE"), Qt::CaseInsensitive) == 0) {
          bool ok = false;
          // SIZE is added to the current height and does not replace it: 12 with "4" gives 16, and
          // with "-20" it stops at 1. A value that is no number is ignored.
          const int grow = a.value.trimmed().toInt(&ok);
          if (ok) {
            // Any figure is taken, but the height stays within what a font can be drawn at.
            s.pixels = static_cast<int>(std::clamp(static_cast<long long>(s.pixels) + grow, 1LL, 1000LL));
            s.sized = true;
          }
        }
      }
      pos = close + 1;
    } else if (StartsWith(text, pos, "</FONT>")) {
      // A sized run leaves its descent below the line it ended.
      if (s.sized) y += QFontMetrics(s.Font(base)).descent();
      // FONT settings are not stacked: the closing tag goes back to the base even inside another
      // FONT, and steps made by BIG or SMALL go too. Bold and the other counts are kept.
      s.colour = baseState.colour;
      s.background = QColor();
      s.family.clear();
      s.pixels = baseState.pixels;
      s.sized = false;
      pos += 7;
    } else if (StartsWith(text, pos, "<CODE>")) {
      s.family = QStringLiteral("Courier New");
      pos += 6;
    } else if (StartsWith(text, pos, "</CODE>")) {
      s.family.clear();
      // The height returns to the base along with the face.
      s.pixels = baseState.pixels;
      pos += 7;
    } else if (StartsWith(text, pos, "<A HREF=") && closeOf(pos) >= 0) {
      const int close = closeOf(pos);
      // The 8 skips "<A HREF=". Quotes stay in the target and OpenTarget removes them.
      s.link = Unmark(text.mid(pos + 8, close - pos - 8));
      s.inLink = true;
      pos = close + 1;
    } else if (StartsWith(text, pos, "</A>")) {
      s.inLink = false;
      s.link.clear();
      pos += 4;
    } else if (StartsWith(text, pos, "<BR>")) {
      // A lone line break as a run: it ends the line at the current font's height and sets x to 0.
      drawRun(QStringLiteral("\n"));
      pos += 4;
    } else if (StartsWith(text, pos, "<HR") && closeOf(pos) >= 0) {
      const int close = closeOf(pos);
      const QString inside = text.mid(pos + 3, close - pos - 3);
      const int at = static_cast<int>(inside.indexOf(QLatin1String("SIZE"), 0, Qt::CaseInsensitive));
      if (at >= 0) {
        // For ` SIZE="4"` the rest is cut to `="4"`, then `"4"`, then `4"`, and the digits before
        // the closing quote give 4. Without a "=" or digits the height stays as it was.
        QString digits = inside.mid(at + 4).trimmed();
        if (digits.startsWith('=')) {
          digits = digits.mid(1).trimmed();
          if (digits.startsWith('"')) digits = digits.mid(1);
          int k = 0;
          while (k < digits.size() && digits[k].isDigit()) ++k;
          if (k > 0) ruleSize = std::min(digits.left(k).toInt(), 1000);
        }
      }
      // Ends the line in progress, so the rule stands below it.
      drawRun(QStringLiteral("\n"));
      if (area.bottom() + 1 - y >= 1) {
        // Widened by both margins, the rule runs from edge to edge of the control while the text
        // keeps inside them.
        layout.rules.push_back(
            {QRect(area.left() - leftMargin_, y, area.width() + leftMargin_ + rightMargin_, ruleSize),
             s.colour});
        y += ruleSize;
      }
      x = 0;
      pos = close + 1;
    } else {
      // A "<" that starts no tag we know (or one never closed) shows as itself.
      drawRun(QStringLiteral("<"));
      ++pos;
    }
  }
  return layout;
}

// The prefix is tested with and without a leading quote, because targets arrive as they were
// written in the tag.
bool CXHTMLStatic::OpenTarget(const QString& target) {
  QString t = target;
  if (t.startsWith(QLatin1String("APP:"), Qt::CaseInsensitive) ||
      t.startsWith(QLatin1String("\"APP:"), Qt::CaseInsensitive))
    return false;  // no application command is registered for links
  if (t.startsWith('"')) t.remove(0, 1);
  if (t.endsWith('"')) t.chop(1);
  return platform::OpenWebLink(t.toStdString());
}

// Areas are those of the last paint, so before the first one, or just after SetText on a hidden
// control, there is no link anywhere.
QString CXHTMLStatic::LinkAt(const QPoint& point) const {
  for (const auto& [area, target] : links_)
    if (area.contains(point)) return target;
  return {};
}

void CXHTMLStatic::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), back_);
  if (topRule_) {
    painter.setPen(topRuleColour_);
    painter.drawLine(0, 0, width() - 1, 0);
  }
  // Laid out anew for the current size on each paint, so a resize needs no handling of its own.
  const Layout layout = LayoutText(size());
  for (const Rule& r : layout.rules) painter.fillRect(r.box, r.colour);
  for (const Piece& p : layout.pieces) {
    // Goes under the text, so it must be painted first.
    if (p.background.isValid()) painter.fillRect(p.box, p.background);
    painter.setFont(p.font);
    painter.setPen(p.colour);
    // drawText takes the baseline, not the top: a box at 20 with an ascent of 12 is drawn at 32.
    painter.drawText(p.box.left(), p.box.top() + QFontMetrics(p.font).ascent(), p.text);
  }
  // Replaced together with the picture, so clicks and hovering match what is on the screen.
  links_ = layout.links;
  // Starting a running timer would begin its interval again, and frequent paints could then hold
  // the hover check off.
  if (!links_.empty() && !hoverTimer_.isActive()) hoverTimer_.start();
}

void CXHTMLStatic::CheckHover() { CheckHoverAt(mapFromGlobal(QCursor::pos())); }

// Acts on a change alone, so the timer and the mouse moves can both call it without setting the
// cursor again and again.
void CXHTMLStatic::CheckHoverAt(const QPoint& point) {
  const bool over = !LinkAt(point).isEmpty();
  if (over && !hovering_) {
    hovering_ = true;
    setCursor(Qt::PointingHandCursor);
  } else if (!over && hovering_) {
    hovering_ = false;
    unsetCursor();
    update();
  }
}

void CXHTMLStatic::mouseMoveEvent(QMouseEvent* event) {
  CheckHoverAt(event->position().toPoint());
  QWidget::mouseMoveEvent(event);
}

// A link opens when the left button is released over it; where the button was pressed does not
// matter.
void CXHTMLStatic::mouseReleaseEvent(QMouseEvent* event) {
  QWidget::mouseReleaseEvent(event);
  if (event->button() != Qt::LeftButton) return;
  const QString target = LinkAt(event->position().toPoint());
  if (!target.isEmpty()) OpenTarget(target);
}
