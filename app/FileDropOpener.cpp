// Opening the local files of a drop on the main window.
#include "app/FileDropOpener.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

FileDropOpener::FileDropOpener(QWidget* window, std::function<void(const std::string&)> open)
    : QObject(window), open_(std::move(open)) {
  window->setAcceptDrops(true);
  window->installEventFilter(this);
}

namespace {

bool HasLocalFiles(const QMimeData* data) {
  if (!data || !data->hasUrls()) return false;
  for (const QUrl& url : data->urls())
    if (url.isLocalFile()) return true;
  return false;
}

}  // namespace

bool FileDropOpener::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove) {
    auto* drag = static_cast<QDragMoveEvent*>(event);
    if (HasLocalFiles(drag->mimeData())) {
      drag->acceptProposedAction();
      return true;
    }
  } else if (event->type() == QEvent::Drop) {
    auto* drop = static_cast<QDropEvent*>(event);
    if (HasLocalFiles(drop->mimeData())) {
      drop->acceptProposedAction();
      // The list is copied: opening a file may show a box that runs an event loop.
      const QList<QUrl> urls = drop->mimeData()->urls();
      for (const QUrl& url : urls)
        if (url.isLocalFile()) open_(url.toLocalFile().toStdString());
      return true;
    }
  }
  return QObject::eventFilter(watched, event);
}
