/*
 * Maps the connection state, the log level and the HTTP check outcome to text, and tells whether a
 * URL is a web address. The state has fixed English names from one private switch and separate
 * translated labels. The switches have no default branch, so a compiler that warns about unhandled
 * enumerators points at them when a value is added.
 */
#include "core/models/http_check.h"
#include "core/models/log_level.h"
#include <QCoreApplication>
#include "core/models/net_state.h"

namespace {
// Both stateCode() and enumText() build on this spelling: busy becomes "BUSY" and "NetState.busy".
QString netStateName(NetState state)
{
    switch (state) {
    case NetState::stopped: return QStringLiteral("stopped");
    case NetState::idle: return QStringLiteral("idle");
    case NetState::normal: return QStringLiteral("normal");
    case NetState::busy: return QStringLiteral("busy");
    case NetState::unstable: return QStringLiteral("unstable");
    case NetState::offline: return QStringLiteral("offline");
    }
    return {};
}
} // namespace

QString stateCode(NetState state) { return netStateName(state).toUpper(); }

// Looked up on each call, so the text follows the translator installed at that moment. The English
// source strings are lookup keys: changing one loses its translation.
QString label(NetState state)
{
    switch (state) {
    case NetState::stopped: return QCoreApplication::translate("NetState", "STOPPED");
    case NetState::idle: return QCoreApplication::translate("NetState", "IDLE");
    case NetState::normal: return QCoreApplication::translate("NetState", "NORMAL");
    case NetState::busy: return QCoreApplication::translate("NetState", "BUSY");
    case NetState::unstable: return QCoreApplication::translate("NetState", "UNSTABLE");
    case NetState::offline: return QCoreApplication::translate("NetState", "OFFLINE");
    }
    return {};
}
QString enumText(NetState state) { return QStringLiteral("NetState.") + netStateName(state); }

QString levelName(LogLevel level)
{
    switch (level) {
    case LogLevel::info: return QStringLiteral("info");
    case LogLevel::good: return QStringLiteral("good");
    case LogLevel::warn: return QStringLiteral("warn");
    case LogLevel::error: return QStringLiteral("error");
    }
    return {};
}
QString enumText(LogLevel level) { return QStringLiteral("LogLevel.") + levelName(level); }

QString enumText(HttpCheck check)
{
    switch (check) {
    case HttpCheck::ok: return QStringLiteral("HttpCheck.ok");
    case HttpCheck::captivePortal: return QStringLiteral("HttpCheck.captivePortal");
    case HttpCheck::failed: return QStringLiteral("HttpCheck.failed");
    }
    return {};
}

bool isWebAddress(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    // The host test turns away addresses that have the right scheme but name no server; a relative
    // URL fails earlier, its scheme being empty.
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
        && !url.host().isEmpty();
}
