#include "window_memory.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

#include <algorithm>

namespace {
// The part of the top edge that must be on a screen: enough to grab and move it.
constexpr int reachableWidth = 120;
constexpr int reachableHeight = 24;
constexpr int largestSide = 100000;
} // namespace

std::optional<RememberedWindow> readRememberedWindow(const QString &file)
{
    // Only a regular file of a plausible size: a FIFO or a device in its place must not
    // hold the start-up.
    const QFileInfo info(file);
    if (!info.isFile() || info.size() > 64 * 1024)
        return std::nullopt;
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QJsonObject o = QJsonDocument::fromJson(in.read(64 * 1024)).object();
    const auto number = [&o](const char *key) -> std::optional<int> {
        const QJsonValue v = o.value(QLatin1String(key));
        if (!v.isDouble() || v.toDouble() != double(qint64(v.toDouble())) || qAbs(v.toDouble()) > largestSide)
            return std::nullopt;
        return int(v.toDouble());
    };
    const auto x = number("x");
    const auto y = number("y");
    const auto width = number("width");
    const auto height = number("height");
    if (!x || !y || !width || !height || *width < 200 || *height < 150)
        return std::nullopt;
    return RememberedWindow{WindowRect{*x, *y, *width, *height}, o.value(QLatin1String("maximised")).toBool(false)};
}

bool writeRememberedWindow(const QString &file, const RememberedWindow &window)
{
    const QJsonObject o{{QStringLiteral("x"), window.rect.x},
                        {QStringLiteral("y"), window.rect.y},
                        {QStringLiteral("width"), window.rect.width},
                        {QStringLiteral("height"), window.rect.height},
                        {QStringLiteral("maximised"), window.maximised}};
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    out.write(QJsonDocument(o).toJson(QJsonDocument::Indented));
    return out.commit();
}

namespace {
bool reachableOn(const WindowRect &rect, const WindowRect &s)
{
    // The title bar lies above the client.
    const int top = rect.y - frameTitleRoom;
    const int left = std::max(rect.x, s.x);
    const int right = std::min(rect.x + rect.width, s.x + s.width);
    const int upper = std::max(top, s.y);
    const int lower = std::min(top + frameTitleRoom, s.y + s.height);
    return right - left >= reachableWidth && lower - upper >= reachableHeight;
}
} // namespace

std::optional<WindowRect> usableRememberedRect(const WindowRect &rect, const QList<WindowRect> &screens)
{
    for (const WindowRect &s : screens) {
        if (!reachableOn(rect, s))
            continue;
        if (rect.width + 2 * frameMargin > s.width || rect.height + frameTitleRoom + 2 * frameMargin > s.height)
            return fittedWindowRect(s, rect.width, rect.height);
        return rect;
    }
    return std::nullopt;
}

bool placeReachable(const WindowRect &rect, const QList<WindowRect> &screens)
{
    return std::any_of(screens.cbegin(), screens.cend(), [&rect](const WindowRect &s) { return reachableOn(rect, s); });
}
