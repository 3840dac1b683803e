// CXHTMLStatic: a static text drawn from a small HTML subset, word-wrapped to its width, with links.
#pragma once

#include <QColor>
#include <QFont>
#include <QRect>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <string>
#include <vector>

#include "controls/CXNamedColors.h"

// Bold, italic, underline, strike-through, bigger and smaller, subscript and
// superscript, font colour, background, face and size, a code face, line
// breaks, rules, character entities and links. A tag it does not know shows
// as text. The layout is a plain list of pieces, so that what is drawn where
// can be asked without painting.
class CXHTMLStatic : public QWidget {
 public:
  // One run of text on one line.
  struct Piece {
    QString text;
    QRect box;  // the run's cell: left, line top, width, line height
    QFont font;
    QColor colour;
    QColor background;  // invalid: none
    QString link;       // target, quotes as written; empty: no link
  };
  struct Rule {
    QRect box;
    QColor colour;
  };
  struct Layout {
    std::vector<Piece> pieces;
    std::vector<Rule> rules;
    std::vector<std::pair<QRect, QString>> links;  // areas and targets, in text order
  };

  static constexpr int kHoverCheckMs = 80;

  explicit CXHTMLStatic(QWidget* parent = nullptr);

  // Resets the nesting, links and base colours, shows the text at once.
  void SetText(const QString& html);
  const QString& Text() const { return html_; }
  // Colours come after SetText, which resets them; each answers the colour it replaces.
  ColourRef SetBackColor(const std::string& colour);
  ColourRef SetBackColor(ColourRef colour);
  ColourRef SetTextColor(const std::string& colour);
  ColourRef SetTextColor(ColourRef colour);
  void SetMargins(int left, int right);
  void SetTopRule(bool on, ColourRef colour);
  // The base font in place of the window's.
  void SetCustomFont(const QFont& font);

  // What a paint of the whole control at `size` draws.
  Layout LayoutText(const QSize& size) const;
  // Opens a link target: "APP:" names an application command (none is
  // registered, so nothing happens), anything else goes, without its quotes,
  // to the checked web-link service. False when nothing was opened.
  static bool OpenTarget(const QString& target);
  // The target under a point of the last paint; empty for none.
  QString LinkAt(const QPoint& point) const;
  bool Hovering() const { return hovering_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;

 private:
  // The timer notices the pointer leaving even when no move reaches the control.
  void CheckHover();
  void CheckHoverAt(const QPoint& point);

  QString html_;
  QColor back_;
  QColor text_;
  int leftMargin_ = 0;
  int rightMargin_ = 0;
  bool topRule_ = false;
  QColor topRuleColour_;
  bool useCustomFont_ = false;
  QFont customFont_;
  std::vector<std::pair<QRect, QString>> links_;
  bool hovering_ = false;
  QTimer hoverTimer_;
};
