#include "window_memory.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {
constexpr qint64 largestFile = 64 * 1024;
}

std::optional<RememberedWindow> readRememberedWindow(const QString &file)
{
    // Only a regular file of a plausible size: a FIFO or a device in its place must not
    // hold the start-up.
    const QFileInfo info(file);
    if (!info.isFile() || info.size() > largestFile)
        return std::nullopt;
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray text = in.read(largestFile);
    return parseRememberedWindow(std::string_view(text.constData(), size_t(text.size())));
}

bool writeRememberedWindow(const QString &file, const RememberedWindow &window)
{
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    const std::string text = rememberedWindowText(window);
    out.write(text.data(), qint64(text.size()));
    return out.commit();
}
