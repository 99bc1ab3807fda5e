// Windows only: console programs' reports recorded in the console's code page decode to
// the same text as their UTF-8 copies, and the ANSI code page would garble them.
#include "platform/bridge/code_page_windows.h"
#include "platform/bridge/netsh_wlan.h"

#include "fixture.h"

#include <QTest>

class TestConsoleCodePages : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void decodesInTheConsoleCodePage_data()
    {
        QTest::addColumn<QByteArray>("recorded");
        QTest::addColumn<unsigned>("codePage");
        QTest::addColumn<QByteArray>("utf8");
        QTest::addColumn<QString>("ssid");
        QTest::newRow("German netsh, OEM 850") << fixture("netsh_wlan_german.cp850.txt") << 850u
                                               << fixture("netsh_wlan_german.txt")
                                               << QStringLiteral("FRITZ!Box 7590 ÜG");
        QTest::newRow("Japanese netsh, OEM 932") << fixture("netsh_wlan_japanese.cp932.txt") << 932u
                                                 << fixture("netsh_wlan_japanese.txt")
                                                 << QStringLiteral("home-net");
    }

    void decodesInTheConsoleCodePage()
    {
        QFETCH(QByteArray, recorded);
        QFETCH(unsigned, codePage);
        QFETCH(QByteArray, utf8);
        QFETCH(QString, ssid);
        const QString text = decodeCodePage(recorded, codePage);
        QCOMPARE(text, QString::fromUtf8(utf8));
        QCOMPARE(parseNetshWlan(text).ssid, std::optional<QString>(ssid));
        // The ANSI code page reads the same bytes as other letters.
        QVERIFY(decodeCodePage(recorded, 1252) != text);
    }
};

QTEST_GUILESS_MAIN(TestConsoleCodePages)
#include "console_code_pages_test.moc"
