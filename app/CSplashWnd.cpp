// The splash window: picture, wipe, closing on time or input, and the start-up flow after it.
#include "app/CSplashWnd.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QSvgRenderer>

#include "app/CYAApp.h"
#include "platform/core/EventGuard.h"
#include "platform/core/MessageSink.h"

namespace {

QPixmap SplashPicture(qreal ratio) {
  QSvgRenderer svg(QStringLiteral(":/app/splash.svg"));
  if (!svg.isValid()) return {};
  QPixmap picture(svg.defaultSize() * ratio);
  picture.setDevicePixelRatio(ratio);
  picture.fill(Qt::white);
  QPainter painter(&picture);
  svg.render(&painter, QRectF(QPointF(0, 0), svg.defaultSize()));
  return picture;
}

// The flow's dialogs run their own loops: the flow starts from the event loop, under the guard of every
// piece of work it starts.
void StartFlowLater(CYAApp& app, QWidget& owner) {
  if (!app.StartupFlowWanted()) return;
  QTimer::singleShot(0, &owner,
                     [&app] { platform::RunGuarded([&app] { app.OnCommand(AppCommand::StartupFlow); }); });
}

}  // namespace

void CSplashWnd::Show(CYAApp& app, QWidget& owner) {
  if (current_) return;
  const QPixmap picture = SplashPicture(owner.devicePixelRatioF());
  if (picture.isNull()) {
    platform::ShowMessageBox(kMissingPicture);
    // No picture is no reason to skip the greeting that follows it.
    StartFlowLater(app, owner);
    return;
  }
  current_ = new CSplashWnd(app, owner, picture);
}

CSplashWnd::CSplashWnd(CYAApp& app, QWidget& owner, const QPixmap& picture)
    : QWidget(&owner, Qt::SplashScreen | Qt::FramelessWindowHint),
      app_(app),
      owner_(owner),
      picture_(picture) {
  setAttribute(Qt::WA_DeleteOnClose);
  setCursor(Qt::ArrowCursor);
  const QSize size = picture_.deviceIndependentSize().toSize();
  resize(size);
  const QRect over = owner.isVisible() ? owner.frameGeometry() : owner.screen()->availableGeometry();
  move(over.center() - QPoint(size.width() / 2, size.height() / 2));
  qApp->installEventFilter(this);
  showTimer_.setSingleShot(true);
  connect(&showTimer_, &QTimer::timeout, this, [this] { Hide(); });
  showTimer_.start(kShowMs);
  // The picture wipes in from the top, some rows a tick.
  connect(&wipeTimer_, &QTimer::timeout, this, [this] {
    rows_ = std::min(height(), rows_ + std::max(1, height() / kWipeTicks));
    update();
    if (rows_ >= height()) wipeTimer_.stop();
  });
  wipeTimer_.start(kWipeTickMs);
  show();
}

CSplashWnd::~CSplashWnd() {
  qApp->removeEventFilter(this);
  if (current_ == this) current_ = nullptr;
}

void CSplashWnd::Hide() {
  if (current_ != this) return;
  current_ = nullptr;
  qApp->removeEventFilter(this);
  CYAApp& app = app_;
  QWidget& owner = owner_;
  close();
  owner.update();
  // It starts once the press that closed the splash is done.
  StartFlowLater(app, owner);
}

bool CSplashWnd::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::KeyPress:
      Hide();
      return true;
    case QEvent::MouseButtonPress:
    case QEvent::NonClientAreaMouseButtonPress: {
      const Qt::MouseButton b = static_cast<QMouseEvent*>(event)->button();
      if (b == Qt::LeftButton || b == Qt::RightButton || b == Qt::MiddleButton) {
        Hide();
        return true;
      }
      break;
    }
    default:
      break;
  }
  return QWidget::eventFilter(watched, event);
}

void CSplashWnd::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.drawPixmap(QRect(0, 0, width(), rows_), picture_,
                     QRect(0, 0, picture_.width(), qRound(rows_ * picture_.devicePixelRatio())));
}
