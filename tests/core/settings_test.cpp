/*
 * Checks how the settings turn into JSON text and back, and what happens to values that are out of
 * range, missing or of the wrong type. A slot whose name ends in _data fills a table, and Qt Test
 * runs the slot of the same name once per row. The cases build Settings from a short literal or by
 * setting fields, then compare fields or encoded text. They share no state, so their order doesn't
 * matter.
 */
#include "core/models/settings.h"
#include "core/models/thresholds.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

namespace {
QJsonObject parse(const char *json)
{
    // Malformed text gives an empty object here, not an error, so a typo in a literal would leave
    // a case testing the defaults.
    return QJsonDocument::fromJson(QByteArray(json)).object();
}
} // namespace

class TestSettings : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void defaultsEncodeExactly()
    {
        // The whole text is compared, so key order and the lack of spaces are fixed too; an absent
        // backup is written as null, not left out.
        QCOMPARE(Settings{}.toJsonText(),
                 QByteArray("{\"adaptive\":true,\"manualIntervalSec\":10,\"backgroundChecks\":true,\"idleSec\":20,"
                            "\"normalSec\":5,\"busySec\":30,\"unstableSec\":3,\"offlineSec\":10,\"busyKbps\":800,"
                            "\"idleKbps\":30,\"jitterThresholdMs\":40,\"lossThresholdPct\":20,\"speedBudgetMb\":40,"
                            "\"meteredBudgetMb\":8,\"dnsBackup\":null}"));
    }

    void roundTrips()
    {
        QCOMPARE(Settings::fromJson(Settings{}.toJson()), Settings{});
        Settings s;
        s.adaptive = false;
        s.busyKbps = 1234;
        s.dnsBackup = parse(R"({"index":12,"static":false,"servers":["192.168.1.1"]})");
        // Goes through the text, with a boolean, a number and the nested object all changed from
        // their defaults, so a field lost on the way shows up.
        QCOMPARE(Settings::fromJson(QJsonDocument::fromJson(s.toJsonText()).object()), s);
        // QJsonObject sorts its keys, which would put servers before static; the text must use its
        // own order.
        QVERIFY(s.toJsonText().endsWith(R"("dnsBackup":{"index":12,"static":false,"servers":["192.168.1.1"]}})"));
        s.dnsBackup->insert(QStringLiteral("note"), QStringLiteral("a \"quoted\" word"));
        QVERIFY(s.toJsonText().endsWith("\"servers\":[\"192.168.1.1\"],\"note\":\"a \\\"quoted\\\" word\"}}"));
        QCOMPARE(Settings::fromJson(QJsonDocument::fromJson(s.toJsonText()).object()), s);
        // What names the change follows the servers in the order it is written, before any other key.
        s.dnsBackup->insert(QStringLiteral("families"), QJsonArray{QStringLiteral("ipv6")});
        s.dnsBackup->insert(QStringLiteral("connection"), QStringLiteral("c-1"));
        QVERIFY(s.toJsonText().endsWith("\"servers\":[\"192.168.1.1\"],\"connection\":\"c-1\",\"families\":[\"ipv6\"],"
                                        "\"note\":\"a \\\"quoted\\\" word\"}}"));
    }

    void fromJsonValues_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("expected");
        QTest::newRow("below lowest") << QByteArray(R"({"idleSec":1})") << "idleSec" << 2;
        QTest::newRow("above highest") << QByteArray(R"({"busyKbps":5000000})") << "busyKbps" << 1000000;
        QTest::newRow("zero loss") << QByteArray(R"({"lossThresholdPct":0})") << "lossThresholdPct" << 1;
        QTest::newRow("fraction dropped") << QByteArray(R"({"normalSec":7.9})") << "normalSec" << 7;
        // -0.5 is cut to 0, which is below the lowest value and becomes 1.
        QTest::newRow("negative fraction toward zero") << QByteArray(R"({"idleKbps":-0.5})") << "idleKbps" << 1;
        QTest::newRow("null takes default") << QByteArray(R"({"busySec":null})") << "busySec" << 30;
        QTest::newRow("missing takes default") << QByteArray("{}") << "offlineSec" << 10;
        // Converting 1e300 straight to a 64-bit integer is undefined behaviour in C++; the result
        // must be the upper limit, 500.
        QTest::newRow("past 64-bit range") << QByteArray(R"({"speedBudgetMb":1e300})") << "speedBudgetMb" << 500;
        QTest::newRow("past 64-bit range negative")
            << QByteArray(R"({"meteredBudgetMb":-1e300})") << "meteredBudgetMb" << 1;
        QTest::newRow("huge integer") << QByteArray(R"({"jitterThresholdMs":99999999999999999999999})")
                                      << "jitterThresholdMs" << 1000;
        QTest::newRow("other keys ignored") << QByteArray(R"({"theme":"x","unstableSec":4})") << "unstableSec" << 4;
    }
    void fromJsonValues()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, key);
        const Settings s = Settings::fromJson(QJsonDocument::fromJson(json).object());
        // Reading back by key lets one slot check any integer field. An unknown key would give 0,
        // which no row expects.
        QTEST(s.toJson().value(key).toInt(), "expected");
    }

    void wrongTypesFail_data()
    {
        // Null and missing keys take the default, but a present value of another type is refused:
        // "20" isn't read as 20, nor 1 as true.
        QTest::addColumn<QByteArray>("json");
        QTest::newRow("text for boolean") << QByteArray(R"({"adaptive":"yes"})");
        QTest::newRow("number for boolean") << QByteArray(R"({"backgroundChecks":1})");
        QTest::newRow("text for number") << QByteArray(R"({"idleSec":"20"})");
        QTest::newRow("boolean for number") << QByteArray(R"({"busySec":true})");
        QTest::newRow("array for number") << QByteArray(R"({"busySec":[1]})");
        QTest::newRow("array for backup") << QByteArray(R"({"dnsBackup":[]})");
        QTest::newRow("text for backup") << QByteArray(R"({"dnsBackup":"x"})");
    }
    void wrongTypesFail()
    {
        QFETCH(QByteArray, json);
        QVERIFY_THROWS_EXCEPTION(SettingsFormatError, Settings::fromJson(QJsonDocument::fromJson(json).object()));
    }

    void booleansAndBackup()
    {
        const Settings s = Settings::fromJson(parse(R"({"adaptive":false,"backgroundChecks":null,"dnsBackup":{"x":1}})"));
        QCOMPARE(s.adaptive, false);
        QCOMPARE(s.backgroundChecks, true);
        QCOMPARE(s.dnsBackup, std::optional<QJsonObject>(parse(R"({"x":1})")));
    }

    void copyGoesThroughTheJsonForm()
    {
        Settings edited;
        // Plain assignment doesn't limit the value; the 1 becomes 2 only in copy().
        edited.idleSec = 1; // as a screen might set it
        edited.dnsBackup = parse(R"({"index":3,"static":true,"servers":["1.1.1.1"]})");
        Settings copy = edited.copy();
        QCOMPARE(copy.idleSec, 2);
        QCOMPARE(copy.dnsBackup, edited.dnsBackup);
        copy.dnsBackup->insert(QStringLiteral("index"), 4);
        QCOMPARE(edited.dnsBackup->value(QStringLiteral("index")).toInt(), 3); // independent
    }

    void thresholdsCopyTheirFields()
    {
        Settings s;
        s.busyKbps = 900;
        s.idleKbps = 10;
        s.jitterThresholdMs = 50;
        s.lossThresholdPct = 30;
        // Four different numbers, so two swapped fields can't go unnoticed.
        QCOMPARE(Thresholds::of(s), (Thresholds{900, 10, 50, 30}));
    }
};

QTEST_GUILESS_MAIN(TestSettings)
#include "settings_test.moc"
