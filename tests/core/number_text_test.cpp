// The one number formatter behind every text of the program, in the log and on the
// screens: fixed decimals, an exact half away from zero, "N/A" for what is no figure.
#include "core/format/number_text.h"

#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTest>

#include <cmath>
#include <limits>
#include <optional>

namespace {
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
} // namespace

class TestNumberText : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void fixed_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<QString>("expected");
        // Exact binary halves go away from zero, where printf would round to even.
        QTest::newRow("0.5 whole") << 0.5 << 0 << "1";
        QTest::newRow("2.5 whole") << 2.5 << 0 << "3";
        QTest::newRow("12.5 whole") << 12.5 << 0 << "13";
        QTest::newRow("-2.5 whole") << -2.5 << 0 << "-3";
        QTest::newRow("0.125 two") << 0.125 << 2 << "0.13";
        QTest::newRow("0.375 two") << 0.375 << 2 << "0.38";
        QTest::newRow("-0.125 two") << -0.125 << 2 << "-0.13";
        QTest::newRow("exact half at 6 decimals") << 0.0078125 << 6 << "0.007813";
        QTest::newRow("below the half at 5 decimals") << 0.0078125 << 5 << "0.00781";
        // Not exact halves in binary: judged by the stored value, never by a rounded product.
        QTest::newRow("1.005 stored below half") << 1.005 << 2 << "1.00";
        QTest::newRow("0.15 stored below half") << 0.15 << 1 << "0.1";
        QTest::newRow("0.35 stored below half") << 0.35 << 1 << "0.3";
        QTest::newRow("0.45 stored above half") << 0.45 << 1 << "0.5";
        QTest::newRow("2.675 stored below half") << 2.675 << 2 << "2.67";
        QTest::newRow("9.96 one") << 9.96 << 1 << "10.0";
        QTest::newRow("9.94 one") << 9.94 << 1 << "9.9";
        QTest::newRow("carry through nines") << 99.96 << 1 << "100.0";
        QTest::newRow("carry into new digit") << 99.995 << 2 << "100.00"; // stored 99.99500000000000454
        QTest::newRow("traffic truncates to kbps") << 1234.4 << 0 << "1234";
        QTest::newRow("router average") << 12.3 << 1 << "12.3";
        QTest::newRow("large value") << 9596.8 << 1 << "9596.8";
        QTest::newRow("small value, 2 decimals") << 0.004 << 2 << "0.00";
        QTest::newRow("tiny positive") << 1e-300 << 3 << "0.000";
        // A result that rounds to zero carries no sign.
        QTest::newRow("negative rounding to zero") << -0.4 << 0 << "0";
        QTest::newRow("tiny negative is zero") << -0.001 << 1 << "0.0";
        QTest::newRow("negative zero") << -0.0 << 0 << "0";
        QTest::newRow("large with fraction") << 4503599627370495.5 << 0 << "4503599627370496";
        QTest::newRow("beyond 2^53") << 1e20 << 1 << "100000000000000000000.0";
        // No figure at all: the same word as for an absent one, in the log and on screen.
        QTest::newRow("NaN") << kNaN << 1 << "N/A";
        QTest::newRow("infinity") << kInf << 0 << "N/A";
        QTest::newRow("minus infinity") << -kInf << 2 << "N/A";
    }
    void fixed()
    {
        QFETCH(double, value);
        QFETCH(int, decimals);
        QFETCH(QString, expected);
        QCOMPARE(fixedText(value, decimals), expected);
    }

    // Away from exact halves the rounding agrees with printf's.
    void fixedAgreesWithPrintfOffTheHalves()
    {
        QRandomGenerator random(20240301);
        for (int i = 0; i < 20000; ++i) {
            const double value = (random.generateDouble() - 0.3) * std::pow(10.0, random.bounded(-3, 7));
            const int decimals = random.bounded(0, 6);
            QCOMPARE(fixedText(value, decimals), QString::asprintf("%.*f", decimals, value).replace(
                QRegularExpression(QStringLiteral("^-(?=0(\\.0*)?$)")), QString()));
        }
    }

    void absentFigureReadsNA()
    {
        QCOMPARE(fixedText(std::optional<double>(), 0), QStringLiteral("N/A"));
        QCOMPARE(fixedText(std::optional<double>(4.25), 1), QStringLiteral("4.3"));
    }

    void thousandths_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<QString>("expected");
        // 1150 / 1000 is stored as 1.1499...: the exact quotient is a half and goes up.
        QTest::newRow("1150 from the exact quotient") << 1150.0 << 1 << "1.2";
        QTest::newRow("1149.9 below the half") << 1149.9 << 1 << "1.1";
        QTest::newRow("25300") << 25300.0 << 1 << "25.3";
        QTest::newRow("whole thousands") << 2500.0 << 0 << "3";
        QTest::newRow("three decimals keep the units") << 1234.5 << 3 << "1.235";
        QTest::newRow("negative half away from zero") << -1150.0 << 1 << "-1.2";
        QTest::newRow("negative rounding to zero") << -0.4 << 1 << "0.0";
        QTest::newRow("beyond 2^53") << 1e20 << 1 << "100000000000000000.0";
        QTest::newRow("NaN") << kNaN << 1 << "N/A";
        QTest::newRow("infinity") << kInf << 1 << "N/A";
    }
    void thousandths()
    {
        QFETCH(double, value);
        QFETCH(int, decimals);
        QFETCH(QString, expected);
        QCOMPARE(thousandthsText(value, decimals), expected);
    }
};

QTEST_GUILESS_MAIN(TestNumberText)
#include "number_text_test.moc"
