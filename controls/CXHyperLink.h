// A static text that is a web link: link colours, underline while hovered, a hand cursor, the target as tip.
#pragma once

#include <QColor>
#include <QLabel>
#include <QTimer>
#include <string>

// A click opens the target through the checked web-link service; a link
// opened once shows in the visited colour, one that fails beeps and stays
// unvisited. The control sizes itself to its text, keeping the edge its
// alignment names (or its centre).
class CXHyperLink : public QLabel {
 public:
  enum Underline { kUnderlineNever = 0, kUnderlineAlways = 1, kUnderlineHover = -1 };
  static constexpr QRgb kLinkColour = 0xFF0000EE;
  static constexpr QRgb kVisitedColour = 0xFF551A8B;
  static constexpr QRgb kHoverColour = 0xFFFF0000;
  static constexpr int kHoverCheckMs = 100;

  // An empty target takes the text, an empty text the target.
  explicit CXHyperLink(const QString& text, QWidget* parent = nullptr, const std::string& url = {});

  void SetURL(const std::string& url);
  const std::string& URL() const { return url_; }
  void SetLinkText(const QString& text);
  void SetVisited(bool visited);
  bool Visited() const { return visited_; }
  void SetUnderline(int mode);
  bool Hovering() const { return hovering_; }
  // Opens a target; false, nothing opened, for an empty one or one that is no web address.
  static bool GotoURL(const std::string& target);

  // The colour the text is drawn in now.
  QColor TextColour() const;
  // A window rectangle resized to hold `content` (the text plus the frame),
  // keeping its left, right or horizontal centre by the alignment, and its
  // vertical centre or top.
  static QRect SizedTo(const QRect& window, const QSize& content, Qt::Alignment alignment);
  void SizeToText();

 protected:
  void enterEvent(QEnterEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  void StartHover();
  void CheckHover();
  void Refont();

  std::string url_;
  bool hovering_ = false;
  bool visited_ = false;
  int underline_ = kUnderlineHover;
  QTimer hoverTimer_;
};
