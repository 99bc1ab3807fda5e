#pragma once

#include <QFile>
#include <QString>
#include <QtTest>

// The bytes of a recorded program report under fixtures/ (CRLF line ends kept).
inline QByteArray fixture(const char *name)
{
    QFile file(QStringLiteral(FIXTURES_DIR "/") + QString::fromLatin1(name));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing fixture %s", name);
    return file.readAll();
}
