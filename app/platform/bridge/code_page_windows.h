#pragma once

#include <QByteArray>
#include <QString>

// Windows only: decodes bytes written in a Windows code page (850, 932, 1252, ...), as
// MultiByteToWideChar does; Latin-1 when Windows knows no such code page.
QString decodeCodePage(const QByteArray &bytes, unsigned codePage);
