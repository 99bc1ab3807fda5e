#pragma once

#include <QUrl>

#include <functional>

// Opens a web address in the user's browser: only an http or https address with
// a host (isWebAddress); anything else is refused and false returned. The
// system's own handler (QDesktopServices) opens it unless a test put another
// opener in place.
bool openWebAddress(const QUrl &url);

// Replaces the opener for the rest of the run (an empty one puts the system's
// back).
void setWebAddressOpener(std::function<bool(const QUrl &)> opener);

// The address as the user reads it before it is opened: no name or password,
// decoded, cut to `limit` characters with an ellipsis.
QString shownWebAddress(const QUrl &url, int limit = 90);
