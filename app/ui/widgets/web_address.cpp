/*
 * Removes any name and password from an address before it goes to the opener or is shown as text.
 */
#include "ui/widgets/web_address.h"

#include "core/models/http_check.h"

#include <QDesktopServices>

namespace {
std::function<bool(const QUrl &)> &opener() {
  static std::function<bool(const QUrl &)> current;
  return current;
}
} // namespace

bool openWebAddress(const QUrl &url) {
  if (!isWebAddress(url))
    return false;
  const QUrl clean = url.adjusted(QUrl::RemoveUserInfo);
  return opener() ? opener()(clean) : QDesktopServices::openUrl(clean);
}

void setWebAddressOpener(std::function<bool(const QUrl &)> replacement) {
  opener() = std::move(replacement);
}

QString shownWebAddress(const QUrl &url, int limit) {
  const QString text = url.adjusted(QUrl::RemoveUserInfo).toDisplayString();
  if (text.size() <= limit)
    return text;
  // The ellipsis counts towards the limit: at 90, a text of 91 characters keeps its first 89.
  return text.left(std::max(0, limit - 1)) + QChar(0x2026);
}
