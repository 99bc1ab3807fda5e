#include "platform/autostart/start_at_login.h"

#include <QDir>

namespace {

bool hasControlCharacter(const QString &text)
{
    for (const QChar c : text) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            return true;
    }
    return false;
}

} // namespace

QString autostartEntryPath(const QString &xdgConfigHome, const QString &home)
{
    // A relative XDG_CONFIG_HOME is not valid and is to be ignored.
    const QString config = !xdgConfigHome.isEmpty() && QDir::isAbsolutePath(xdgConfigHome)
                               ? xdgConfigHome
                               : home + QStringLiteral("/.config");
    return QDir::cleanPath(config + QStringLiteral("/autostart/org.pelinor.Pelinor.desktop"));
}

std::optional<QByteArray> autostartEntry(const QString &program)
{
    // A percent sign would be written "%%", but GLib looks for the program before it
    // undoes that and would never start it: such a path is refused rather than written
    // into an entry that does nothing.
    if (program.isEmpty() || hasControlCharacter(program) || program.contains(QLatin1Char('%')))
        return std::nullopt;
    // Quoted whole; inside the quotes ", `, $ and \ take a backslash.
    QString quoted = QStringLiteral("\"");
    for (const QChar c : program) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
            quoted += QLatin1Char('\\');
        quoted += c;
    }
    quoted += QLatin1Char('"');
    // The file's own string escapes are undone before the quoting is read: every
    // backslash is written twice.
    quoted.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    const QString text = QStringLiteral("[Desktop Entry]\n"
                                        "Type=Application\n"
                                        "Name=Pelinor\n"
                                        "Comment=Network monitoring in the background\n"
                                        "Exec=%1 --background\n"
                                        "Icon=org.pelinor.Pelinor\n"
                                        "Terminal=false\n"
                                        "X-GNOME-Autostart-enabled=true\n")
                             .arg(quoted);
    return text.toUtf8();
}

std::optional<QString> runValue(const QString &program)
{
    if (program.isEmpty() || program.contains(QLatin1Char('"')) || hasControlCharacter(program))
        return std::nullopt;
    return QStringLiteral("\"%1\" --background").arg(QDir::toNativeSeparators(program));
}
