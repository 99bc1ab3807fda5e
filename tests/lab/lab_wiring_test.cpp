// What a lab's endpoints, given as text, aim the checks at, and what is refused.
#include "shell/lab_wiring.h"

#include "coro_wait.h"

#include <QTest>

// Feeds endpoint texts to labWiringFromText, which answers with an optional wiring. One
// well-formed text must give a wiring whose targets, domain and speed test are then checked; each
// malformed row of the data table must give an empty optional.
class LabWiringTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void aimsEveryCheckAtTheLab()
    {
        const std::optional<EngineWiring> wiring = labWiringFromText(u"192.0.2.1:9443:9080");
        QVERIFY(wiring);
        // The text names only the first target port: 9443 stands for three consecutive ports, 9443
        // to 9445, on the same address.
        const QList<ProbeTarget> expected{{QStringLiteral("192.0.2.1"), 9443}, {QStringLiteral("192.0.2.1"), 9444},
                                          {QStringLiteral("192.0.2.1"), 9445}};
        QCOMPARE(wiring->targets, expected);
        // The IPv6 list holds the same IPv4 lab targets, so those checks stay in the lab too.
        QCOMPARE(wiring->targets6, expected);
        QCOMPARE(wiring->diagnosisDomain, QStringLiteral("router.test"));
        // The speed test never reaches its public server: it answers at once.
        const SpeedResult result = testing_support::awaitTask(wiring->speedTest(1000, {}, {}));
        QVERIFY(result.error.has_value());
    }

    void refusesWhatIsNotALab_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("a name, not an address") << QStringLiteral("router.test:9443:9080");
        QTest::newRow("an IPv6 address") << QStringLiteral("::1:9443:9080");
        QTest::newRow("no check port") << QStringLiteral("192.0.2.1:9443");
        QTest::newRow("a part too many") << QStringLiteral("192.0.2.1:9443:9080:1");
        QTest::newRow("port 0") << QStringLiteral("192.0.2.1:0:9080");
        QTest::newRow("port above 65535") << QStringLiteral("192.0.2.1:9443:65536");
        // 65534 is itself a valid port, but the second fallback would need 65534 + 2 = 65536, one
        // past the largest.
        QTest::newRow("no room for the two fallbacks") << QStringLiteral("192.0.2.1:65534:9080");
        QTest::newRow("a port that is not a number") << QStringLiteral("192.0.2.1:https:9080");
        QTest::newRow("empty") << QString();
    }
    void refusesWhatIsNotALab()
    {
        QFETCH(QString, text);
        QVERIFY(!labWiringFromText(text));
    }
};

QTEST_GUILESS_MAIN(LabWiringTest)
#include "lab_wiring_test.moc"
