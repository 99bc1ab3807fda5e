/*
 * Answers questions about a network interface from the small text files and symlinks in its folder
 * under the class directory. Most readers go through attribute, which checks the name and then
 * reads one trimmed value, so a bad name and an unreadable file both come back as absent. Each
 * reader then turns absent or unparsable text into its own fallback: false, "other" or no value.
 * Nothing is cached, so each call sees the files as they are then.
 */
#include "platform/bridge/linux_sysfs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {
constexpr int kLinkTypeEther = 1;
constexpr unsigned kFlagUp = 0x1;

std::optional<QString> readSmallFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // sysfs attributes are one page at most; the limit guards a fixture gone wrong.
    const QByteArray data = file.read(4096);
    // Some attributes open but fail on read, as speed can while a link is down. Without this check
    // the failure would look like an empty value.
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    return QString::fromUtf8(data).trimmed();
}

QString attributePath(const QString &classNetDir, const QString &name, const QString &attribute)
{
    return classNetDir + QLatin1Char('/') + name + QLatin1Char('/') + attribute;
}

std::optional<QString> attribute(const QString &classNetDir, const QString &name, const QString &attr)
{
    // The name becomes part of a path, so one such as ".." or "a/b" must be stopped here before it
    // leads out of the class folder.
    if (!isPlainInterfaceName(name))
        return std::nullopt;
    return readSmallFile(attributePath(classNetDir, name, attr));
}
} // namespace

QString classifyLink(bool wireless, const QString &typeText, const QString &ueventText)
{
    // Wireless and WWAN are tested before the link type, because such devices can also report type
    // 1 and would otherwise be called ethernet.
    if (wireless)
        return QStringLiteral("wifi");
    const QStringList uevent = ueventText.split(QLatin1Char('\n'));
    for (const QString &line : uevent) {
        if (line.trimmed() == QLatin1String("DEVTYPE=wwan"))
            return QStringLiteral("cellular");
    }
    bool ok = false;
    if (typeText.trimmed().toInt(&ok) == kLinkTypeEther && ok)
        return QStringLiteral("ethernet");
    return QStringLiteral("other");
}

bool isPlainInterfaceName(const QString &name)
{
    // Linux limits an interface name to 16 bytes including the terminating null, hence 15.
    return !name.isEmpty() && name.size() <= 15 && name != QLatin1String(".")
           && name != QLatin1String("..") && !name.contains(QLatin1Char('/'))
           && !name.contains(QChar(0));
}

bool interfaceIsUp(const QString &classNetDir, const QString &name)
{
    const auto operstate = attribute(classNetDir, name, QStringLiteral("operstate"));
    if (!operstate)
        return false;
    if (*operstate == QLatin1String("up"))
        return true;
    if (*operstate != QLatin1String("unknown"))
        return false;
    // Drivers that report no state need two more facts. The flags are hexadecimal, so "0x1003" has
    // the up bit 0x1 set, and carrier must read "1". A missing file or failed parse counts as
    // down.
    bool ok = false;
    const unsigned flags = attribute(classNetDir, name, QStringLiteral("flags")).value_or(QString()).toUInt(&ok, 16);
    const auto carrier = attribute(classNetDir, name, QStringLiteral("carrier"));
    return ok && (flags & kFlagUp) && carrier && *carrier == QLatin1String("1");
}

QString interfaceKind(const QString &classNetDir, const QString &name)
{
    // attributePath does not check the name as attribute does, so it is checked here before the
    // existence tests.
    if (!isPlainInterfaceName(name))
        return QStringLiteral("other");
    const bool wireless = QFileInfo::exists(attributePath(classNetDir, name, QStringLiteral("wireless")))
                          || QFileInfo::exists(attributePath(classNetDir, name, QStringLiteral("phy80211")));
    return classifyLink(wireless, attribute(classNetDir, name, QStringLiteral("type")).value_or(QString()),
                        attribute(classNetDir, name, QStringLiteral("uevent")).value_or(QString()));
}

std::optional<double> interfaceSpeedMbps(const QString &classNetDir, const QString &name)
{
    bool ok = false;
    const int speed = attribute(classNetDir, name, QStringLiteral("speed")).value_or(QString()).toInt(&ok);
    if (!ok || speed <= 0)
        return std::nullopt;
    return speed;
}

std::optional<int> interfaceIndex(const QString &classNetDir, const QString &name)
{
    bool ok = false;
    // An absent attribute becomes empty text, which fails toInt, so one test covers missing,
    // malformed and non-positive values.
    const int index = attribute(classNetDir, name, QStringLiteral("ifindex")).value_or(QString()).toInt(&ok);
    if (!ok || index <= 0)
        return std::nullopt;
    return index;
}

std::optional<QString> interfaceDriver(const QString &classNetDir, const QString &name)
{
    if (!isPlainInterfaceName(name))
        return std::nullopt;
    const QFileInfo driver(attributePath(classNetDir, name, QStringLiteral("device/driver")));
    if (!driver.isSymLink())
        return std::nullopt;
    // The link's last path element is the driver name: a target ending in "drivers/e1000e" gives
    // "e1000e".
    const QString target = QFileInfo(driver.symLinkTarget()).fileName();
    if (target.isEmpty())
        return std::nullopt;
    return target;
}

bool interfaceHasDevice(const QString &classNetDir, const QString &name)
{
    return isPlainInterfaceName(name) && name != QLatin1String("lo")
           && QFileInfo::exists(attributePath(classNetDir, name, QStringLiteral("device")));
}

std::optional<QString> interfaceNameForIndex(const QString &classNetDir, int index)
{
    if (index <= 0)
        return std::nullopt;
    const QStringList names = QDir(classNetDir).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::System);
    for (const QString &name : names) {
        // An interface whose index cannot be read gives an absent value, which never equals the
        // number sought, so it is passed over.
        if (interfaceIndex(classNetDir, name) == index)
            return name;
    }
    return std::nullopt;
}
