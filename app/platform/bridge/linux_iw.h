#pragma once

#include "core/models/wlan_info.h"

#include <QString>

#include <optional>

// Reads the report of `iw dev IF link` into the Wi-Fi record: the network name, the signal
// as a percentage, the band, the radio standard and the receive rate. Fields the report
// does not give stay absent; "Not connected." gives an all-absent record.
WlanInfo parseIwLink(const QString &text);

// The SSID as text: UTF-8 where the bytes are UTF-8, else Latin-1, so no name is lost;
// control characters and bidirectional overrides become U+FFFD.
QString decodeSsid(const QByteArray &bytes);

// A name with `\xNN` escapes (as `iw` prints bytes outside printable ASCII) decoded.
QString unescapeSsid(const QString &escaped);

// The percentage the desktop shows for a signal in dBm: -100 dBm and below is 0,
// -50 dBm and above is 100, linear between.
int signalPercentFromDbm(double dbm);

// "2.4 GHz", "5 GHz" or "6 GHz" for a channel frequency in MHz; absent otherwise.
std::optional<QString> bandForFrequency(double mhz);

// The 802.11 standard a bit-rate description names ("HE-MCS" is 802.11ax...), or absent
// for a legacy rate that names none.
std::optional<QString> radioTypeForBitrate(const QString &bitrate);
