#pragma once

#include "core/models/checkup_record.h"
#include "net/checkup/checkup_finding.h"

#include <QDateTime>

#include <optional>

// How a finished checkup is kept in the history, and how a kept one is named again.

// The key a check is kept under: "link", "router", "path", "dns", "ipv6", "path_mtu",
// "portal", "under_load". Never changes, whatever the language.
QString checkKey(CheckKind kind);
std::optional<CheckKind> checkKindOfKey(const QString &key);
// The name a kept check is shown under: its title, or the key as it stands for a check
// this version does not know (a file written by a newer one).
QString keptCheckTitle(const QString &key);

// The record of a checkup that concluded at `at`.
CheckupRecord checkupRecord(const QDateTime &at, const QList<CheckFinding> &findings, const QString &summary);
