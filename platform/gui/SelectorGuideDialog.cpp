// The "Select Device" dialog: filling on open, widening for the columns, layout on resize, OK, Help.
#include "platform/gui/SelectorGuideDialog.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>

#include "platform/core/HelpSink.h"
#include "platform/gui/DialogUnits.h"
#include "platform/gui/ListCtrlEx.h"

namespace platform::gui {

SelectorGuideDialog::SelectorGuideDialog(SelectorGuide& guide, QWidget* parent)
    : QDialog(parent), guide_(guide) {
  setWindowTitle(QString::fromLatin1(SelectorGuide::kCaption));
  setSizeGripEnabled(true);
  const DialogUnits du(font());
  list_ = new CListCtrlEx(this);
  status_ = new QLabel(this);
  status_->setTextFormat(Qt::PlainText);
  hint_ = new QLabel(QString::fromLatin1(SelectorGuide::kHint), this);
  hint_->setTextFormat(Qt::PlainText);
  ok_ = new QPushButton(QStringLiteral("OK"), this);
  ok_->setDefault(true);
  cancel_ = new QPushButton(QStringLiteral("Cancel"), this);
  help_ = new QPushButton(QStringLiteral("Help"), this);
  // The sizes of the dialog's design, in dialog units.
  ok_->resize(du.Size(50, 14));
  cancel_->resize(du.Size(50, 14));
  help_->resize(du.Size(50, 14));
  hint_->resize(du.Size(152, 26));
  status_->resize(du.Size(213, 8));
  resize(du.Size(284, 221));
  connect(ok_, &QPushButton::clicked, this, &SelectorGuideDialog::accept);
  connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
  connect(help_, &QPushButton::clicked, this, [this] {
    if (guide_.helpContextId != 0) CurrentHelpSink().ShowHelp(guide_.helpContextId);
  });
  list_->onRowActivated = [this](int) { accept(); };
  LayOut();
}

void SelectorGuideDialog::Initialise() {
  if (initialised_) return;
  initialised_ = true;
  if (guide_.hideOk) ok_->hide();
  guide_.FillList(list_->Table(), &statusBoxes_);
  // The guide sized its columns without the list's font; at any font every title and cell shows whole.
  list_->FitColumnsToText();
  list_->SetStatusWindow(status_);
  const int needed = list_->GetTotalColumnWidth() + style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 8;
  // Over the window that opened it, on that window's screen.
  const QWidget* owner = parentWidget() ? parentWidget()->window() : nullptr;
  QRect area = screenArea_;
  if (area.isEmpty()) {
    const QScreen* on = QGuiApplication::screenAt(owner ? owner->geometry().center() : geometry().center());
    if (!on) on = owner ? owner->screen() : screen();
    if (on) area = on->availableGeometry();
  }
  if (owner) {
    // Widened as it would be in the middle of the screen, where both sides have room, then centred on
    // its owner: where the owner stands does not narrow the list.
    const int middle = area.left() + (area.width() - width()) / 2;
    resize(WidenDialogForList(middle, width(), list_->width(), needed, area.left(), area.width()).width,
           height());
    PlaceOver(owner->frameGeometry(), area);
  } else {
    const DialogSpan span =
        WidenDialogForList(x(), width(), list_->width(), needed, area.left(), area.width());
    if (span.left != x() || span.width != width()) setGeometry(span.left, y(), span.width, height());
  }
  if (!guide_.caption.empty()) setWindowTitle(QString::fromStdString(guide_.caption));
  status_->clear();
}

void SelectorGuideDialog::PlaceOver(const QRect& owner, const QRect& area) {
  // A move places the window's frame, which is what has to stay on the screen.
  const QSize frame = frameGeometry().size();
  move(CentredOnOwner(owner.left(), owner.width(), frame.width(), area.left(), area.width()),
       CentredOnOwner(owner.top(), owner.height(), frame.height(), area.top(), area.height()));
}

void SelectorGuideDialog::showEvent(QShowEvent* event) {
  Initialise();
  QDialog::showEvent(event);
}

void SelectorGuideDialog::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  LayOut();
}

void SelectorGuideDialog::LayOut() {
  const QSize button = cancel_->size();
  const std::optional<SelectorLayout> l = LayOutSelectorGuide(
      width(), height(), button.width(), button.height(), hint_->height(), status_->height());
  if (!l) return;
  auto place = [](QWidget* w, const Rect& r) {
    w->setGeometry(r.left, r.top, r.right - r.left, r.bottom - r.top);
  };
  place(cancel_, l->cancel);
  place(help_, l->help);
  place(ok_, l->ok);
  place(hint_, l->hint);
  place(status_, l->status);
  place(list_, l->list);
  update();
}

void SelectorGuideDialog::accept() {
  guide_.Accept(list_->Table());
  QDialog::accept();
}

}  // namespace platform::gui
