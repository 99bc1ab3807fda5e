// Number formatters and the axis maximum: pure functions, checked against the texts the
// screens must show.
#include "ui/widgets/formatters.h"
#include "ui/widgets/nice.h"

#include <QTest>

#include <cmath>
#include <limits>
#include <optional>

using Opt = std::optional<double>;
// Lets the test tables carry an optional figure in a column, since addColumn and QFETCH find a
// type through its meta-type.
Q_DECLARE_METATYPE(Opt)

namespace {
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
} // namespace

// Qt Test runs a slot whose name ends in _data first, then calls the slot of the same name without
// that ending once per row.
class FormattersTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void bytes_data()
    {
        // Values streamed into a row must match their column's type, hence qint64(0) rather than a
        // plain 0, which is an int.
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<QString>("expected");
        QTest::newRow("zero") << qint64(0) << "0 B";
        QTest::newRow("1023") << qint64(1023) << "1023 B";
        QTest::newRow("1024") << qint64(1024) << "1.0 KB";
        QTest::newRow("1536") << qint64(1536) << "1.5 KB";
        // The unit follows the byte count before rounding: 1048575 / 1024 is 1023.999, which one
        // decimal turns into 1024.0 without moving on to MB.
        QTest::newRow("just under a mebibyte prints 1024.0") << qint64(1048575) << "1024.0 KB";
        QTest::newRow("one mebibyte") << qint64(1048576) << "1.00 MB";
        QTest::newRow("5.5 MiB") << qint64(5 * 1048576 + 524288) << "5.50 MB";
        QTest::newRow("1076 B rounds up") << qint64(1024 + 51 + 1) << "1.1 KB";                     // 1.05078
        QTest::newRow("just over a half hundredth of a MB") << qint64(1048576 + 5243) << "1.01 MB"; // 1.005000...
        QTest::newRow("negative") << qint64(-5) << "-5 B";
        // There is no unit above MB: 2^63 / 2^20 is 2^43, or 8796093022208.
        QTest::newRow("huge") << std::numeric_limits<qint64>::max() << "8796093022208.00 MB";
    }
    void bytes()
    {
        QFETCH(qint64, bytes);
        QFETCH(QString, expected);
        QCOMPARE(fmtBytes(bytes), expected);
    }

    void rates_data()
    {
        QTest::addColumn<QString>("formatter");
        QTest::addColumn<Opt>("value");
        QTest::addColumn<QString>("expected");
        QTest::newRow("Mbps absent") << "Mbps" << Opt() << "N/A";
        QTest::newRow("Mbps 9.5") << "Mbps" << Opt(9.5) << "9.50";
        // 0.125 is exact in binary, so this is a true tie. It goes away from zero; rounding half
        // to even would give 0.12.
        QTest::newRow("Mbps 0.125") << "Mbps" << Opt(0.125) << "0.13";
        QTest::newRow("Mbps 9.999 rounds up past the branch") << "Mbps" << Opt(9.999) << "10.00";
        QTest::newRow("Mbps 10") << "Mbps" << Opt(10) << "10.0";
        QTest::newRow("Mbps 123.456") << "Mbps" << Opt(123.456) << "123.5";
        QTest::newRow("Mbps NaN is no figure") << "Mbps" << Opt(kNaN) << "N/A";
        QTest::newRow("Mbps negative") << "Mbps" << Opt(-1.234) << "-1.23";
        QTest::newRow("ms absent") << "ms" << Opt() << "N/A";
        QTest::newRow("ms 0") << "ms" << Opt(0) << "0.0";
        QTest::newRow("ms 2.5") << "ms" << Opt(2.5) << "2.5";
        QTest::newRow("ms 9.94") << "ms" << Opt(9.94) << "9.9";
        QTest::newRow("ms 9.96") << "ms" << Opt(9.96) << "10.0";
        QTest::newRow("ms 10") << "ms" << Opt(10) << "10";
        QTest::newRow("ms 12.5") << "ms" << Opt(12.5) << "13";
        QTest::newRow("ms infinity is no figure") << "ms" << Opt(kInf) << "N/A";
        QTest::newRow("kbps absent") << "kbps" << Opt() << "N/A";
        QTest::newRow("kbps 0") << "kbps" << Opt(0) << "0 kbps";
        QTest::newRow("kbps 999.4") << "kbps" << Opt(999.4) << "999 kbps";
        QTest::newRow("kbps 999.6") << "kbps" << Opt(999.6) << "1000 kbps";
        QTest::newRow("kbps 1000") << "kbps" << Opt(1000) << "1.0 Mbps";
        // The double nearest to 1.15 lies slightly below it, so correctly rounding that quotient
        // to one decimal would give 1.1, not 1.2.
        QTest::newRow("kbps 1150 from the exact quotient") << "kbps" << Opt(1150) << "1.2 Mbps";
        QTest::newRow("kbps 12345") << "kbps" << Opt(12345) << "12.3 Mbps";
        QTest::newRow("kbps 25300") << "kbps" << Opt(25300) << "25.3 Mbps";
        // Unlike an absent value, which gives a bare N/A, NaN carries the unit of the upper range.
        QTest::newRow("kbps NaN keeps its unit") << "kbps" << Opt(kNaN) << "N/A Mbps";
        QTest::newRow("kbps huge") << "kbps" << Opt(1e300) << QString();
    }
    void rates()
    {
        QFETCH(QString, formatter);
        QFETCH(Opt, value);
        QFETCH(QString, expected);
        QString text;
        // Any other name ends up in fmtKbps, so a misspelt formatter in a row would test the wrong
        // function.
        if (formatter == QLatin1String("Mbps"))
            text = fmtMbps(value);
        else if (formatter == QLatin1String("ms"))
            text = fmtMs(value);
        else
            text = fmtKbps(value);
        // 1e300 kbps is 1e297 Mbps: 298 digits, ".0" and " Mbps" make 305 characters, hence the
        // bound of 300.
        if (expected.isEmpty()) // only sanity: a finite figure with its unit
            QVERIFY2(text.endsWith(QLatin1String(" Mbps")) && text.size() > 300, qPrintable(text));
        else
            QCOMPARE(text, expected);
    }

    void niceMax_data()
    {
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("expected");
        // An exact power of ten must stay as it is, not climb to the next step, 2000.
        QTest::newRow("exact power 1000") << 1000.0 << 1000.0;
        QTest::newRow("exact power 100") << 100.0 << 100.0;
        // 57.5 is 50 with 15 % added. As 5.75 times 10 it is past the 5 step, so it goes up to 10
        // times 10.
        QTest::newRow("57.5 (minTop 50)") << 57.5 << 100.0;
        QTest::newRow("1.15 (minTop 1)") << 1.15 << 2.0;
        QTest::newRow("11.5 (minTop 10)") << 11.5 << 20.0;
        QTest::newRow("1092.5 (950 ms)") << 1092.5 << 2000.0;
        QTest::newRow("2.5 step") << 2.3 << 2.5;
        QTest::newRow("5 step") << 4.1 << 5.0;
        QTest::newRow("ten step") << 7.0 << 10.0;
        QTest::newRow("below one") << 0.23 << 0.25;
        QTest::newRow("zero falls back") << 0.0 << 1.0;
        QTest::newRow("negative falls back") << -5.0 << 1.0;
        QTest::newRow("NaN falls back") << kNaN << 1.0;
    }
    void niceMax()
    {
        QFETCH(double, x);
        QFETCH(double, expected);
        // For doubles QCOMPARE allows a tiny relative difference, so a last-bit error in scaling a
        // step passes.
        QCOMPARE(nice(x), expected);
    }

    void niceIsAlwaysAtLeastItsInput()
    {
        // Multiplying by 1.37 lands on varied places within each decade. The lower bound has no
        // tolerance, so a top even slightly under x fails; the upper one catches a result a decade
        // too high.
        for (double x = 1e-6; x < 1e9; x *= 1.37)
            QVERIFY2(nice(x) >= x && nice(x) <= 10.0 * x, qPrintable(QString::number(x)));
        // Infinity passes through, whereas NaN falls back to 1.
        QVERIFY(std::isinf(nice(kInf)));
    }
};

QTEST_GUILESS_MAIN(FormattersTest)
#include "formatters_test.moc"
