/*
 * Turns the text that `iw dev NAME link` prints into a WlanInfo, and SSID bytes into readable
 * names. Anchored patterns cut single fields out of the report, small converters turn them into a
 * percentage, a band, a rate and a standard, and a field that is missing or malformed stays
 * absent. SSIDs go from escaped text to bytes to a decoded string. Nothing is kept between calls.
 */
#include "platform/bridge/linux_iw.h"

#include "platform/bridge/wlan_details.h"

#include <QRegularExpression>
#include <QStringDecoder>

#include <algorithm>
#include <cmath>

namespace {
std::optional<QString> firstCapture(const QString &text, const QRegularExpression &pattern)
{
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    return match.captured(1);
}

std::optional<double> number(const std::optional<QString> &text)
{
    if (!text)
        return std::nullopt;
    bool ok = false;
    const double value = text->toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}
} // namespace

// Linear scale of two points per dBm, held to 0-100: -100 gives 0, -67 gives 66, and -50 or
// stronger gives 100.
int signalPercentFromDbm(double dbm)
{
    return static_cast<int>(std::clamp(std::lround(2.0 * (dbm + 100.0)), 0L, 100L));
}

std::optional<QString> bandForFrequency(double mhz)
{
    if (mhz >= 2400 && mhz < 2500)
        return QStringLiteral("2.4 GHz");
    // The upper bound is exclusive so that 5925 falls to the 6 GHz test below; frequencies between
    // the bands get no name.
    if (mhz >= 4900 && mhz < 5925)
        return QStringLiteral("5 GHz");
    if (mhz >= 5925 && mhz <= 7125)
        return QStringLiteral("6 GHz");
    return std::nullopt;
}

std::optional<QString> radioTypeForBitrate(const QString &bitrate)
{
    // Newest first: each generation's marker also contains "MCS".
    if (bitrate.contains(QLatin1String("EHT-MCS")))
        return QStringLiteral("802.11be");
    if (bitrate.contains(QLatin1String("HE-MCS")))
        return QStringLiteral("802.11ax");
    if (bitrate.contains(QLatin1String("VHT-MCS")))
        return QStringLiteral("802.11ac");
    // Must stay last: a "VHT-MCS 9" rate would match here too and be taken for 802.11n.
    if (bitrate.contains(QLatin1String("MCS")))
        return QStringLiteral("802.11n");
    return std::nullopt;
}

WlanInfo parseIwLink(const QString &text)
{
    static const QRegularExpression connected(QStringLiteral("^Connected to "),
                                              QRegularExpression::MultilineOption);
    static const QRegularExpression ssid(QStringLiteral("^\\s*SSID: (.+?)\\s*$"),
                                         QRegularExpression::MultilineOption);
    static const QRegularExpression freq(QStringLiteral("^\\s*freq:\\s*([\\d.]+)"),
                                         QRegularExpression::MultilineOption);
    static const QRegularExpression signal(QStringLiteral("^\\s*signal:\\s*(-?[\\d.]+)\\s*dBm"),
                                           QRegularExpression::MultilineOption);
    static const QRegularExpression rxRate(QStringLiteral("^\\s*rx bitrate:\\s*(.+?)\\s*$"),
                                           QRegularExpression::MultilineOption);
    static const QRegularExpression txRate(QStringLiteral("^\\s*tx bitrate:\\s*(.+?)\\s*$"),
                                           QRegularExpression::MultilineOption);
    static const QRegularExpression mbit(QStringLiteral("^([\\d.]+)\\s*MBit/s"));

    WlanInfo info;
    // Empty text, which the bridge passes when iw failed, also ends here with every field unset.
    if (!connected.match(text).hasMatch())
        return info;

    info.ssid = firstCapture(text, ssid);
    if (info.ssid)
        info.ssid = unescapeSsid(*info.ssid);
    if (const auto dbm = number(firstCapture(text, signal)))
        info.signalPct = signalPercentFromDbm(*dbm);
    if (const auto mhz = number(firstCapture(text, freq)))
        info.band = bandForFrequency(*mhz);

    // The whole rate line is kept, since both the number at its start and the MCS marker after it
    // are needed.
    const auto rx = firstCapture(text, rxRate);
    const auto tx = firstCapture(text, txRate);
    if (rx)
        info.rxMbps = number(firstCapture(*rx, mbit));
    // A legacy receive rate names no standard while the send side often does.
    info.radioType = radioTypeForBitrate(rx.value_or(QString()));
    if (!info.radioType)
        info.radioType = radioTypeForBitrate(tx.value_or(QString()));
    return info;
}

QString decodeSsid(const QByteArray &bytes)
{
    // Stateless makes a sequence cut off at the end count as an error.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // Converting to QString runs the decoder, so hasError() means something only afterwards.
    const QString text = utf8(bytes);
    if (!utf8.hasError())
        return printableName(text);
    // Latin-1 maps every byte to a character, so this fallback cannot fail.
    return printableName(QString::fromLatin1(bytes));
}

QString unescapeSsid(const QString &escaped)
{
    if (!escaped.contains(QLatin1String("\\x")))
        return printableName(escaped);
    // Bytes are gathered first because one character may span several escapes: "\xc3\xa9" is a
    // single "é".
    QByteArray bytes;
    const QByteArray source = escaped.toUtf8();
    for (qsizetype i = 0; i < source.size(); ++i) {
        if (source[i] == '\\' && i + 3 < source.size() && source[i + 1] == 'x') {
            bool ok = false;
            const int value = source.mid(i + 2, 2).toInt(&ok, 16);
            if (ok && source.mid(i + 2, 2).size() == 2) {
                bytes.append(static_cast<char>(value));
                // With the loop's own step this passes all four characters of the escape.
                i += 3;
                continue;
            }
        }
        bytes.append(source[i]);
    }
    return decodeSsid(bytes);
}
