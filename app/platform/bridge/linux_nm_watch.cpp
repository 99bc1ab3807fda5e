#include "platform/bridge/linux_nm_watch.h"

namespace {
const QString kService = QStringLiteral("org.freedesktop.NetworkManager");
const QString kProperties = QStringLiteral("org.freedesktop.DBus.Properties");
const QString kPropertiesChanged = QStringLiteral("PropertiesChanged");
const QString kStateChanged = QStringLiteral("StateChanged");
} // namespace

NetworkChangeWatcher::NetworkChangeWatcher(QDBusConnection bus, std::function<void()> changed,
                                           std::chrono::milliseconds settle)
    : m_bus(std::move(bus))
    , m_changed(std::move(changed))
{
    m_settle.setSingleShot(true);
    m_settle.setInterval(settle);
    connect(&m_settle, &QTimer::timeout, this, [this] {
        if (m_changed)
            m_changed();
    });
}

NetworkChangeWatcher::~NetworkChangeWatcher()
{
    if (!m_started)
        return;
    m_bus.disconnect(kService, QString(), kProperties, kPropertiesChanged, this, SLOT(onSignal(QDBusMessage)));
    m_bus.disconnect(kService, QString(), kService, kPropertiesChanged, this, SLOT(onSignal(QDBusMessage)));
    m_bus.disconnect(kService, QString(), kService, kStateChanged, this, SLOT(onSignal(QDBusMessage)));
}

bool NetworkChangeWatcher::start()
{
    if (m_started || !m_bus.isConnected())
        return m_started;
    // Any object: addresses and servers change on the IP configuration objects, not on
    // the manager. Older releases send their own PropertiesChanged on each interface.
    m_started = m_bus.connect(kService, QString(), kProperties, kPropertiesChanged, this, SLOT(onSignal(QDBusMessage)));
    m_bus.connect(kService, QString(), kService, kPropertiesChanged, this, SLOT(onSignal(QDBusMessage)));
    m_bus.connect(kService, QString(), kService, kStateChanged, this, SLOT(onSignal(QDBusMessage)));
    return m_started;
}

void NetworkChangeWatcher::onSignal(const QDBusMessage &message)
{
    // The signal strength of the access point changes every few seconds and says
    // nothing about which network is in use.
    if (message.interface() == QLatin1String("org.freedesktop.NetworkManager.AccessPoint")
        || (!message.arguments().isEmpty()
            && message.arguments().constFirst().toString() == QLatin1String("org.freedesktop.NetworkManager.AccessPoint")))
        return;
    m_settle.start();
}
