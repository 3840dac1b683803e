// The tip-of-the-day dialog: its layout, pictures, the delayed buttons and the stepping through tips.
#include "app/CXHTMLTipOfTheDayDlg.h"

#include <QCheckBox>
#include <QPainter>
#include <QPushButton>
#include <QStyleOptionFrame>
#include <QSvgRenderer>

#include "app/AppFolders.h"
#include "app/CYAApp.h"
#include "controls/CXHTMLStatic.h"
#include "platform/gui/DialogUnits.h"

namespace {

// Lays out a fixed-size dialog that shows one tip at a time and keeps the application's stored tip
// index in step with it. Construction asks the application for the next index, loads the tip file
// and shows that tip, while a timer holds the buttons back. Next and Previous go through ShowTip,
// which moves the index that done, or else the destructor, hands back to the application. The
// application object must therefore outlive the dialog.
QRect Dlu(const platform::gui::DialogUnits& u, int x, int y, int w, int h) {
  return QRect(u.X(x), u.Y(y), u.X(w), u.Y(h));
}

ColourRef Ref(const QColor& c) { return MakeColourRef(c.red(), c.green(), c.blue()); }

}  // namespace

CXHTMLTipOfTheDayDlg::CXHTMLTipOfTheDayDlg(const std::string& fileName, CYAApp& app, QWidget* parent)
    : QDialog(parent), app_(app) {
  setWindowTitle(kCaption);
  const platform::gui::DialogUnits u(font());
  setFixedSize(u.Size(332, 222));
  side_ = Dlu(u, 7, 7, 40, 163);
  // The pictures keep their pixel size while the layout scales with the font, so positions mix
  // both units. A band 60 pixels wide puts the 26-pixel bulb (60 - 26) / 2 = 17 pixels from its
  // left edge.
  bulb_ = QRect(side_.left() + (side_.width() - 26) / 2, side_.top() + u.Y(8), 26, 32);
  logo_ = QRect(u.X(7), u.Y(215) - 61, 150, 61);
  header_ = new CXHTMLStatic(this);
  header_->setGeometry(Dlu(u, 47, 7, 278, 32));
  tip_ = new CXHTMLStatic(this);
  tip_->setGeometry(Dlu(u, 47, 39, 278, 131));
  continue_ = new QPushButton("&Continue", this);
  continue_->setDefault(true);
  next_ = new QPushButton("Next Tip >>", this);
  previous_ = new QPushButton("<< Prev Tip", this);
  previous_->setGeometry(Dlu(u, 163, 199, 50, 14));
  next_->setGeometry(Dlu(u, 219, 199, 50, 14));
  continue_->setGeometry(Dlu(u, 275, 199, 50, 14));
  showAtStartup_ = new QCheckBox("&Show tips at startup", this);
  showAtStartup_->setGeometry(Dlu(u, 163, 180, 100, 10));
  showAtStartup_->setChecked(showTips_);
  showAtStartup_->hide();
  connect(continue_, &QPushButton::clicked, this, &QDialog::accept);
  connect(next_, &QPushButton::clicked, this, [this] { OnNextTip(); });
  connect(previous_, &QPushButton::clicked, this, [this] { OnPrevTip(); });

  // This already stores the advanced index, even when the file then fails to load and no tip is
  // shown.
  tipIndex_ = app_.NextTipIndex(kTipLimit);
  fileOpen_ = tips_.Load(app_.GetAppPathFile(AppFolders::kResource, fileName));

  const QColor shadow = palette().color(QPalette::Dark);
  header_->SetMargins(10, 10);
  header_->SetText(QString("<br><b><font size=\"+8\" face=\"Times New Roman\">%1</font></b><br><font "
                           "color=\"%2,%3,%4\"></font>")
                       .arg(kHeading)
                       .arg(shadow.red())
                       .arg(shadow.green())
                       .arg(shadow.blue()));
  header_->SetBackColor(MakeColourRef(255, 255, 255));
  tip_->SetMargins(10, 20);
  tip_->SetTopRule(true, Ref(shadow));
  QFont tipFont = font();
  // QFont::pixelSize is -1 for a font set in points, so the size comes from QFontInfo, which
  // reports the resolved one.
  tipFont.setPixelSize(QFontInfo(font()).pixelSize() + 2);
  tip_->SetCustomFont(tipFont);
  if (fileOpen_) ShowTip(tipIndex_);

  // Hidden and disabled, the default button cannot be clicked by Enter during the pause; Escape
  // still closes the dialog.
  for (QPushButton* b : {continue_, next_, previous_}) {
    b->setEnabled(false);
    b->hide();
  }
  buttonTimer_.setSingleShot(true);
  buttonTimer_.setInterval(kButtonDelayMs);
  connect(&buttonTimer_, &QTimer::timeout, this, [this] { RevealButtons(); });
  buttonTimer_.start();
}

CXHTMLTipOfTheDayDlg::~CXHTMLTipOfTheDayDlg() {
  // Covers a dialog destroyed without passing through done, which sets stored_.
  if (!stored_) app_.SetTipIndex(tipIndex_);
}

void CXHTMLTipOfTheDayDlg::RevealButtons() {
  for (QPushButton* b : {continue_, next_, previous_}) {
    b->setEnabled(true);
    b->show();
  }
  // Focus comes last because a disabled button cannot take it.
  continue_->setFocus();
}

void CXHTMLTipOfTheDayDlg::ShowTip(int n) {
  const std::string text = tips_.Read(n);
  // The index moves even when the text read is empty; the control then keeps the text it had.
  tipIndex_ = n;
  tipText_ = text;
  if (!text.empty()) {
    tip_->SetText(QString::fromStdString(text));
    tip_->SetBackColor(MakeColourRef(255, 255, 255));
  }
}

void CXHTMLTipOfTheDayDlg::OnNextTip() {
  // Without a loaded file holding tips there is no index to step to, so the press does nothing.
  if (fileOpen_ && !tips_.Empty()) ShowTip(tips_.NextIndex(tipIndex_));
}

void CXHTMLTipOfTheDayDlg::OnPrevTip() {
  if (fileOpen_ && !tips_.Empty()) ShowTip(tips_.PreviousIndex(tipIndex_));
}

void CXHTMLTipOfTheDayDlg::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (!showTips_)
    QMetaObject::invokeMethod(
        this, [this] { reject(); }, Qt::QueuedConnection);
}

void CXHTMLTipOfTheDayDlg::done(int result) {
  // Accepting and rejecting both end here, so either way of closing stores the tip.
  showTips_ = showAtStartup_->isChecked();
  app_.SetTipIndex(tipIndex_);
  stored_ = true;
  QDialog::done(result);
}

void CXHTMLTipOfTheDayDlg::paintEvent(QPaintEvent*) {
  // QRect's right and bottom are inclusive, hence the extra pixel in each extent. With the header
  // at y 10 and the band's bottom at 200, the frame runs from 8 to 202, and 200 + 2 - 10 + 3 gives
  // its height of 195.
  QPainter painter(this);
  // A sunken edge around the side band, the header and the tip.
  const QRect framed(side_.left() - 2, header_->geometry().top() - 2,
                     header_->geometry().right() + 2 - (side_.left() - 2) + 1,
                     side_.bottom() + 2 - header_->y() + 3);
  QStyleOptionFrame frame;
  frame.initFrom(this);
  frame.rect = framed;
  frame.state |= QStyle::State_Sunken;
  frame.lineWidth = 2;
  style()->drawPrimitive(QStyle::PE_Frame, &frame, &painter, this);
  // The band is filled before the bulb, which lies on top of it.
  painter.fillRect(side_, palette().color(QPalette::Dark));
  bulbPicture_.render(&painter, bulb_);
  logoPicture_.render(&painter, logo_);
}
