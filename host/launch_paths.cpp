#include "launch_paths.h"

#include <QFileInfo>
#include <QStringDecoder>

#include <cstring>

LaunchPaths LaunchPaths::fromBase(const QString &dataFolder, QStringList arguments)
{
    LaunchPaths paths;
    paths.assetsPath = dataFolder + QStringLiteral("/assets");
    paths.appModulePath = dataFolder + QStringLiteral("/app.so");
    paths.entrypointArguments = std::move(arguments);
    return paths;
}

LaunchPaths LaunchPaths::resolvedAgainst(const QDir &executableDir) const
{
    LaunchPaths resolved = *this;
    // An already absolute path passes through unchanged, so resolving twice does no harm.
    resolved.assetsPath = QDir::cleanPath(executableDir.absoluteFilePath(assetsPath));
    resolved.appModulePath = QDir::cleanPath(executableDir.absoluteFilePath(appModulePath));
    return resolved;
}

QString moduleFolderFor(const QDir &executableDir, const QString &installedFolder)
{
    const QString data = QStringLiteral("data");
    // With no installedFolder the answer is "data" even when that folder does not exist.
    if (installedFolder.isEmpty() || QFileInfo(executableDir.filePath(data)).isDir())
        return data;
    return installedFolder;
}

QString historyWriterPath(const QDir &executableDir, const QString &installedFolder)
{
    const QString folder = moduleFolderFor(executableDir, installedFolder);
#ifdef Q_OS_WIN
    const QString name = QStringLiteral("pelinor-history-writer.exe");
#else
    const QString name = QStringLiteral("pelinor-history-writer");
#endif
    return QDir::cleanPath(executableDir.absoluteFilePath(folder == QLatin1String("data") ? name
                                                                                          : folder + u'/' + name));
}

QStringList collectArguments(int argc, const char *const *argv)
{
    QStringList arguments;
    for (int i = 1; i < argc && argv; ++i) {
        if (!argv[i]) {
            arguments.append(QString());
            continue;
        }
        // A fresh decoder per argument: an error in one must not leak into the next.
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        // Converting to QString runs the decoding, so it must happen before hasError() is asked.
        QString text = decoder(QByteArrayView(argv[i], qsizetype(std::strlen(argv[i]))));
        arguments.append(decoder.hasError() ? QString() : text);
    }
    return arguments;
}
