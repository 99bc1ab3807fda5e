// The host's plain rules: the DPI-scaled window rectangle, the launch paths and how
// command-line arguments are decoded.
#include "launch_paths.h"
#include "window_memory.h"
#include "window_rect.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <vector>

// Runs the host's window, path and argument functions on fixed inputs and compares the results
// with worked values, with no window or running program. A slot ending in _data fills a table, and
// Qt Test then runs the slot of the same name once per row, where QFETCH reads the columns by
// name. The two registrations let WindowRect and its optional travel through those columns. The
// slots share no state: those that need files make their own temporary folder, so they pass in
// whatever order they run.
Q_DECLARE_METATYPE(WindowRect)
Q_DECLARE_METATYPE(std::optional<WindowRect>)

class HostRulesTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void scaledRect_data()
    {
        // The column type must be exactly the one QFETCH names below, which is why the rows write
        // 96u and not 96: Qt Test checks the type at run time, not when compiling.
        QTest::addColumn<unsigned>("dpi");
        QTest::addColumn<WindowRect>("expected");
        QTest::newRow("96 dpi, 100%") << 96u << WindowRect{10, 10, 1280, 720};
        // 120 / 96 is a scale of 1.25: 10 becomes 12.5 and is cut to 12, while 1280 and 720 come
        // out whole as 1600 and 900. Rounding to nearest would give 13 and fail here.
        QTest::newRow("120 dpi, 12.5 truncated") << 120u << WindowRect{12, 12, 1600, 900};
        QTest::newRow("144 dpi, 150%") << 144u << WindowRect{15, 15, 1920, 1080};
        QTest::newRow("168 dpi, 17.5 truncated") << 168u << WindowRect{17, 17, 2240, 1260};
        QTest::newRow("192 dpi, 200%") << 192u << WindowRect{20, 20, 2560, 1440};
    }
    void scaledRect()
    {
        QFETCH(unsigned, dpi);
        QFETCH(WindowRect, expected);
        // Position and size are given at 96 dpi, the scale of 1, so the same four numbers serve
        // for each row and only the dpi changes.
        const WindowRect actual = scaledWindowRect(10, 10, 1280, 720, dpi);
        QCOMPARE(actual.x, expected.x);
        QCOMPARE(actual.y, expected.y);
        QCOMPARE(actual.width, expected.width);
        QCOMPARE(actual.height, expected.height);
    }

    // The first window with a window manager: the frame, title bar included, inside the
    // screen's free area, the size held to what fits.
    void fittedRect_data()
    {
        QTest::addColumn<WindowRect>("available");
        QTest::addColumn<WindowRect>("expected");
        // Horizontally the window is centred in the full width: (1920 - 1280) / 2 = 320.
        // Vertically it is centred in what is left after 56 above and 16 below: 56 + (1080 - 72 -
        // 720) / 2 = 200, not the 180 of plain centring.
        QTest::newRow("full HD: the wanted size, centred")
            << WindowRect{0, 0, 1920, 1080} << WindowRect{320, 200, 1280, 720};
        // The area's own origin counts: 32 + 56 + (1048 - 72 - 720) / 2 = 216.
        QTest::newRow("a panel on top") << WindowRect{0, 32, 1920, 1048} << WindowRect{320, 216, 1280, 720};
        // Neither side fits, so both shrink to the free space: 960 - 2 * 16 = 928 wide and 540 -
        // 56 - 16 = 468 high.
        QTest::newRow("200 % of 1920 x 1080: 960 x 540 logical")
            << WindowRect{0, 0, 960, 540} << WindowRect{16, 56, 928, 468};
        // Width and height are limited separately: 1280 still fits and is centred at (1366 - 1280)
        // / 2 = 43, while the height drops to 736 - 72 = 664.
        QTest::newRow("small laptop") << WindowRect{0, 0, 1366, 736} << WindowRect{43, 56, 1280, 664};
        QTest::newRow("second screen to the right") << WindowRect{1920, 0, 1920, 1080}
                                                    << WindowRect{2240, 200, 1280, 720};
    }
    // Besides the exact rectangle, this checks that the frame around it stays in the area. In the
    // 960 x 540 row it fits with nothing to spare: 16 + 928 + 16 = 960 and 56 + 468 + 16 = 540. A
    // change to frameTitleRoom or frameMargin therefore needs the expected rows worked out again.
    void fittedRect()
    {
        QFETCH(WindowRect, available);
        QFETCH(WindowRect, expected);
        const WindowRect actual = fittedWindowRect(available, 1280, 720);
        QCOMPARE(actual, expected);
        // The frame's title bar and margins stay inside.
        QVERIFY(actual.y - frameTitleRoom >= available.y);
        QVERIFY(actual.x - frameMargin >= available.x);
        QVERIFY(actual.x + actual.width + frameMargin <= available.x + available.width);
        QVERIFY(actual.y + actual.height + frameMargin <= available.y + available.height);
    }

    // The remembered window: what is written is read back; a damaged or implausible file
    // is no memory at all.
    void rememberedWindowFile_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("readable");
        // Empty content is a marker: the test then has the program write the file itself, which
        // makes this row the round trip.
        QTest::newRow("written by the program") << QByteArray() << true;
        QTest::newRow("not JSON") << QByteArray("{\"x\": 1, ") << false;
        QTest::newRow("a size missing") << QByteArray(R"({"x":1,"y":2,"width":900})") << false;
        QTest::newRow("text for a number") << QByteArray(R"({"x":"1","y":2,"width":900,"height":600})") << false;
        QTest::newRow("a fraction") << QByteArray(R"({"x":1.5,"y":2,"width":900,"height":600})") << false;
        QTest::newRow("too small to use") << QByteArray(R"({"x":1,"y":2,"width":20,"height":10})") << false;
        QTest::newRow("absurdly far") << QByteArray(R"({"x":1e12,"y":2,"width":900,"height":600})") << false;
        // This row and the next spell out the same window as the constant written in the test,
        // -1900,40 1100x700 maximised. Change one and the others must follow.
        QTest::newRow("as an earlier version wrote it")
            << QByteArray("{\n    \"height\": 700,\n    \"maximised\": true,\n    \"width\": 1100,\n    \"x\": -1900,\n"
                          "    \"y\": 40\n}\n")
            << true;
        // Members are found by name, in whatever order, and an unknown one with a plain string
        // value is skipped. The row with a list inside shows the limit: a nested value makes the
        // whole file unreadable.
        QTest::newRow("in another order, with a member of a later version")
            << QByteArray(R"({"maximised":true,"screen":"DP-1","y":40,"x":-1900,"height":700,"width":1100})") << true;
        // All four numbers are present and only the closing brace is missing. The file is still
        // refused, so a write that broke off is not taken for a whole one.
        QTest::newRow("cut short") << QByteArray(R"({"x":-1900,"y":40,"width":1100,"height":700)") << false;
        QTest::newRow("something after it") << QByteArray(R"({"x":-1900,"y":40,"width":1100,"height":700} {})") << false;
        QTest::newRow("a list inside") << QByteArray(R"({"x":-1900,"y":40,"width":1100,"height":700,"s":[1]})") << false;
        QTest::newRow("an open string") << QByteArray("{\"x\":-1900,\"y\":40,\"width\":1100,\"height\":700,\"s\":\"a") << false;
        QTest::newRow("a negative size") << QByteArray(R"({"x":1,"y":2,"width":-900,"height":600})") << false;
        QTest::newRow("digits and letters") << QByteArray(R"({"x":12ab,"y":2,"width":900,"height":600})") << false;
        // A single space stands for a blank file, because a truly empty value would select the
        // writing branch and test something else.
        QTest::newRow("empty") << QByteArray(" ") << false;
    }
    void rememberedWindowFile()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, readable);
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("window.json"));
        const RememberedWindow written{WindowRect{-1900, 40, 1100, 700}, true};
        if (content.isEmpty()) {
            QVERIFY(writeRememberedWindow(file, written));
        } else {
            // QFile buffers what it writes. The file object ends with this block, which flushes
            // and closes it before the read below; moved out of the block, the read could find an
            // empty file.
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(content);
        }
        const std::optional<RememberedWindow> read = readRememberedWindow(file);
        QCOMPARE(read.has_value(), readable);
        // Every readable row holds the same window.
        if (readable)
            QVERIFY(*read == written);
        // A missing file gives an empty optional, the same answer as a damaged one, so the caller
        // has one case to handle.
        QVERIFY(!readRememberedWindow(dir.filePath(QStringLiteral("missing.json"))));
        // A folder where the file should be is no memory either.
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder.json")));
        QVERIFY(!readRememberedWindow(dir.filePath(QStringLiteral("folder.json"))));
    }

    // A remembered place is used only where its title bar can still be grabbed.
    void rememberedPlaceOnTheScreens_data()
    {
        QTest::addColumn<WindowRect>("rect");
        QTest::addColumn<bool>("reachable");
        QTest::newRow("on the screen") << WindowRect{320, 200, 1280, 720} << true;
        QTest::newRow("title bar at the top edge") << WindowRect{0, 30, 1280, 720} << true;
        // Starts 220 pixels before the first screen's right edge and runs on across the second.
        QTest::newRow("partly off to the right") << WindowRect{1700, 100, 1280, 720} << true;
        QTest::newRow("on the second screen") << WindowRect{2200, 300, 1280, 720} << true;
        // The two screens end at x = 3840, so a window starting at 4000 touches neither.
        QTest::newRow("where a third screen was") << WindowRect{4000, 300, 1280, 720} << false;
        // 620 of the 720 rows would still be visible, but the title bar lies above the screen and
        // the window could not be dragged back.
        QTest::newRow("title bar above every screen") << WindowRect{300, -100, 1280, 720} << false;
        QTest::newRow("below every screen") << WindowRect{300, 1200, 1280, 720} << false;
    }
    void rememberedPlaceOnTheScreens()
    {
        QFETCH(WindowRect, rect);
        QFETCH(bool, reachable);
        const std::vector<WindowRect> screens{WindowRect{0, 0, 1920, 1080}, WindowRect{1920, 0, 1920, 1080}};
        QCOMPARE(placeReachable(rect, screens), reachable);
        // Both functions must agree on what is reachable. Only the presence of a rectangle is
        // compared here; its numbers are checked in the refitting test.
        QCOMPARE(usableRememberedRect(rect, screens).has_value(), reachable);
    }

    // A remembered size too large for its screen now (a larger scale since) is refitted there.
    void rememberedRectRefittedWhenTooLarge()
    {
        // The remembered corner 320,200 is still on this screen, so the place is kept as reachable
        // and only the size is at fault. The result equals the 960 x 540 row of the fitting table.
        const std::vector<WindowRect> halfScale{WindowRect{0, 0, 960, 540}};
        QCOMPARE(usableRememberedRect(WindowRect{320, 200, 1280, 720}, halfScale),
                 std::optional<WindowRect>(WindowRect{16, 56, 928, 468}));
        const std::vector<WindowRect> full{WindowRect{0, 0, 1920, 1080}};
        // A size that fits comes back untouched, not centred again: centring would move x from 100
        // to 460.
        QCOMPARE(usableRememberedRect(WindowRect{100, 90, 1000, 600}, full),
                 std::optional<WindowRect>(WindowRect{100, 90, 1000, 600}));
    }

    // The Windows host keeps the whole window: its own top band is the title bar.
    void rememberedFrameOnTheScreens_data()
    {
        QTest::addColumn<WindowRect>("frame");
        QTest::addColumn<std::optional<WindowRect>>("used");
        // A typed empty optional, since the values streamed into a row must match the column type.
        const std::optional<WindowRect> none;
        QTest::newRow("as left") << WindowRect{200, 150, 1000, 600} << std::optional<WindowRect>(WindowRect{200, 150, 1000, 600});
        // y = 0 is accepted as it stands, because no room for a separate title bar is kept above
        // the rectangle.
        QTest::newRow("title bar at the top edge") << WindowRect{10, 0, 1280, 720} << std::optional<WindowRect>(WindowRect{10, 0, 1280, 720});
        QTest::newRow("on the second screen") << WindowRect{2000, 100, 1280, 720} << std::optional<WindowRect>(WindowRect{2000, 100, 1280, 720});
        QTest::newRow("title bar above every screen") << WindowRect{300, -60, 1280, 720} << none;
        QTest::newRow("where a third screen was") << WindowRect{5000, 3000, 1000, 600} << none;
        // Refitting a whole frame fills the screen from its corner, with none of the margins the
        // fitted rectangle leaves.
        QTest::newRow("larger than its screen now")
            << WindowRect{100, 50, 2560, 1440} << std::optional<WindowRect>(WindowRect{0, 0, 1920, 1080});
    }
    void rememberedFrameOnTheScreens()
    {
        QFETCH(WindowRect, frame);
        QFETCH(std::optional<WindowRect>, used);
        const std::vector<WindowRect> screens{WindowRect{0, 0, 1920, 1080}, WindowRect{1920, 0, 1920, 1080}};
        QCOMPARE(usableRememberedFrame(frame, screens), used);
    }

    // Building the paths and anchoring them are two steps: fromBase leaves them relative, and
    // resolvedAgainst returns absolute ones that carry the arguments along.
    void launchPathsResolveAgainstTheExecutableFolder()
    {
        const LaunchPaths relative = LaunchPaths::fromBase(QStringLiteral("data"), {QStringLiteral("a")});
        QCOMPARE(relative.appModulePath, QStringLiteral("data/app.so"));
        QCOMPARE(relative.assetsPath, QStringLiteral("data/assets"));
        QVERIFY(relative.entrypoint.isEmpty());

        const LaunchPaths resolved = relative.resolvedAgainst(QDir(QStringLiteral("/opt/pelinor/bin")));
        QCOMPARE(resolved.appModulePath, QStringLiteral("/opt/pelinor/bin/data/app.so"));
        QCOMPARE(resolved.assetsPath, QStringLiteral("/opt/pelinor/bin/data/assets"));
        QCOMPARE(resolved.entrypointArguments, QStringList{QStringLiteral("a")});
    }

    // The build tree and a copied program keep data/ beside the executable; an installed
    // copy has none there and uses its private folder.
    void moduleFolderFor_data()
    {
        QTest::addColumn<QString>("beside");
        QTest::addColumn<QString>("installed");
        QTest::addColumn<QString>("expected");
        // Relative to the executable's folder, not to the working directory.
        const QString installed = QStringLiteral("../lib/pelinor");
        QTest::newRow("data folder beside") << QStringLiteral("dir") << installed << QStringLiteral("data");
        QTest::newRow("nothing beside: installed") << QString() << installed << installed;
        QTest::newRow("a file named data is no folder") << QStringLiteral("file") << installed << installed;
        // With neither folder to go by, the answer falls back to data, so a later load error names
        // the usual place.
        QTest::newRow("no installed folder known") << QString() << QString() << QStringLiteral("data");
    }
    void moduleFolderFor()
    {
        QFETCH(QString, beside);
        QFETCH(QString, installed);
        QFETCH(QString, expected);
        QTemporaryDir bin;
        QVERIFY(bin.isValid());
        if (beside == QStringLiteral("dir"))
            QVERIFY(QDir(bin.path()).mkdir(QStringLiteral("data")));
        if (beside == QStringLiteral("file")) {
            // Opening for writing is enough to create the file; its content does not matter.
            QFile file(bin.filePath(QStringLiteral("data")));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        // The leading :: is needed: inside this class the plain name means the test slot, which
        // hides the function under test. The same holds for collectArguments below.
        QCOMPARE(::moduleFolderFor(QDir(bin.path()), installed), expected);
        // The history writer stands beside the host in the build tree, beside the module
        // once installed.
        const QString writerFolder = expected == QStringLiteral("data") ? QString() : u'/' + installed;
        // cleanPath folds the ".." as text, so the installed folder need not exist for the
        // comparison.
        QCOMPARE(::historyWriterPath(QDir(bin.path()), installed),
                 QDir::cleanPath(bin.path() + writerFolder + QStringLiteral("/pelinor-history-writer")));

        // Joining /usr/bin and ../lib/pelinor must also fold the "..", giving /usr/lib/pelinor and
        // not /usr/bin/../lib/pelinor.
        const LaunchPaths paths = LaunchPaths::fromBase(expected).resolvedAgainst(QDir(QStringLiteral("/usr/bin")));
        if (expected == installed)
            QCOMPARE(paths.appModulePath, QStringLiteral("/usr/lib/pelinor/app.so"));
    }

    void collectArguments_data()
    {
        QTest::addColumn<QByteArrayList>("argv");
        QTest::addColumn<QStringList>("expected");
        const QByteArray program("PelinorDesk");
        QTest::newRow("program only") << QByteArrayList{program} << QStringList{};
        // The literal is split after \x9F because a hex escape takes every hex digit that follows,
        // and the "e" would be read as part of it. The split before "c" further down has the same
        // reason.
        QTest::newRow("two, one non-ASCII")
            << QByteArrayList{program, "plain", "Gr\xC3\xBC\xC3\x9F" "e w\xC3\xB6rld"}
            << QStringList{QStringLiteral("plain"), QStringLiteral("Grüße wörld")};
        QTest::newRow("four-byte sequence") << QByteArrayList{program, "\xF0\x9F\x98\x80"}
                                            << QStringList{QString::fromUtf8("\xF0\x9F\x98\x80")};
        // Dropping an empty argument would shift the later ones, so it keeps its place.
        QTest::newRow("empty argument kept") << QByteArrayList{program, "", "x"}
                                             << QStringList{QString(), QStringLiteral("x")};
        QTest::newRow("invalid byte gives empty, neighbours intact")
            << QByteArrayList{program, "a", "b\xFF" "c", "d"}
            << QStringList{QStringLiteral("a"), QString(), QStringLiteral("d")};
        // One bad sequence empties the whole argument; the valid "ok" before it is not kept.
        QTest::newRow("truncated sequence at the end") << QByteArrayList{program, "ok\xC3"} << QStringList{QString()};
        // C0 AF spells "/" in two bytes where UTF-8 allows only the one-byte form, so strict
        // decoding refuses it.
        QTest::newRow("overlong encoding") << QByteArrayList{program, "\xC0\xAF"} << QStringList{QString()};
        // ED A0 80 would be U+D800, half of a surrogate pair, which UTF-8 does not allow.
        QTest::newRow("encoded surrogate") << QByteArrayList{program, "\xED\xA0\x80"} << QStringList{QString()};
    }
    void collectArguments()
    {
        QFETCH(QByteArrayList, argv);
        QFETCH(QStringList, expected);
        // The pointers borrow the bytes held by argv, which must stay unchanged until the call
        // returns. No null pointer closes the array, unlike a real argv, so the count alone limits
        // the read.
        std::vector<const char *> pointers;
        for (const QByteArray &argument : argv)
            pointers.push_back(argument.constData());
        QCOMPARE(::collectArguments(int(pointers.size()), pointers.data()), expected);
    }

    void collectArgumentsToleratesNoArgv()
    {
        QCOMPARE(::collectArguments(0, nullptr), QStringList{});
        // A count without an array must also give an empty list, so checking the count alone is
        // not enough.
        QCOMPARE(::collectArguments(3, nullptr), QStringList{});
    }
};

// Runs the slots under a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(HostRulesTest)
#include "host_rules_test.moc"
