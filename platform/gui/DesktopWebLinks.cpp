// Opening checked web addresses with the desktop's browser.
#include "platform/gui/DesktopWebLinks.h"

#include <QDesktopServices>
#include <QUrl>

namespace platform::gui {

void DesktopWebLinks::OpenUrl(const std::string& address) {
  // Strict parsing: the address reaches the browser as one URL or not at all.
  const QUrl url(QString::fromStdString(address), QUrl::StrictMode);
  if (url.isValid() && (url.scheme() == "http" || url.scheme() == "https")) QDesktopServices::openUrl(url);
}

}  // namespace platform::gui
