// Alerts reach Windows' screen readers as UI Automation notifications: the text, the kind
// and processing, the window they are raised on, and nothing at all where Windows lacks
// the calls or gives no provider. The calls are replaced by a recorder (no screen reader
// runs under wine); the real lookup is exercised too.
#include "ui/dialogs/toast.h"
#include "ui/widgets/announce.h"
#include "ui/widgets/announce_platform.h"

#include <QLabel>
#include <QTest>
#include <QVBoxLayout>
#include <QWindow>

namespace {

struct Raised
{
    HWND window;
    int kind;
    int processing;
    QString text;
    QString activity;
};

// What the recorder saw; static because the calls are plain function pointers.
QList<Raised> raised;
QList<HWND> providersAskedFor;
HRESULT providerResult = S_OK;

// A provider that only counts its references, so a leak or a double release shows.
class CountedProvider final : public IUnknown
{
public:
    ULONG references = 1;
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void **object) override
    {
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references; }
    ULONG STDMETHODCALLTYPE Release() override { return --references; }
};
CountedProvider provider;
HWND providerWindow = nullptr;

HRESULT WINAPI recordHostProvider(HWND window, IUnknown **out)
{
    providersAskedFor << window;
    if (FAILED(providerResult)) {
        *out = nullptr;
        return providerResult;
    }
    provider.AddRef();
    providerWindow = window;
    *out = &provider;
    return S_OK;
}

HRESULT WINAPI recordNotification(IUnknown *from, int kind, int processing, BSTR text, BSTR activity)
{
    raised << Raised{from == &provider ? providerWindow : nullptr, kind, processing,
                     QString::fromWCharArray(text, int(SysStringLen(text))),
                     QString::fromWCharArray(activity, int(SysStringLen(activity)))};
    return S_OK;
}

} // namespace

class AnnounceWindowsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        raised.clear();
        providersAskedFor.clear();
        providerResult = S_OK;
        provider.references = 1;
        setUiaNotificationCalls(UiaNotificationCalls{&recordHostProvider, &recordNotification});
    }
    void cleanup() { setUiaNotificationCalls(std::nullopt); }

    void alertIsRaisedWithItsText_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("spoken");
        QTest::newRow("state with its sentence")
            << "UNSTABLE"
            << "Latency or loss is high beyond your router."
            << "UNSTABLE. Latency or loss is high beyond your router.";
        QTest::newRow("name only") << "Settings saved."
                                   << ""
                                   << "Settings saved.";
        QTest::newRow("description only") << ""
                                          << "Checking again in 5 s"
                                          << "Checking again in 5 s";
    }
    void alertIsRaisedWithItsText()
    {
        QFETCH(QString, name);
        QFETCH(QString, description);
        QFETCH(QString, spoken);
        QWidget window;
        auto *label = new QLabel(&window); // no text: a label's name falls back to it
        label->setAccessibleName(name);
        label->setAccessibleDescription(description);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        raiseAlert(label);
        QCOMPARE(raised.size(), 1);
        QCOMPARE(raised[0].text, spoken);
        QCOMPARE(raised[0].kind, uiaNotificationKindOther);
        QCOMPARE(raised[0].processing, uiaNotificationImportantMostRecent);
        QCOMPARE(raised[0].activity, QStringLiteral("Pelinor.Announcement"));
        // On the window the alert shows in, whose provider is released again.
        QCOMPARE(raised[0].window, reinterpret_cast<HWND>(window.windowHandle()->winId()));
        QCOMPARE(provider.references, 1UL);
    }

    // A notice (the toast every page uses) is spoken with its message.
    void noticeIsRaised()
    {
        QWidget window;
        window.resize(600, 400);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        toast(&window, QStringLiteral("Idle: enter a number from 2 to 600."));
        QTRY_VERIFY(!raised.isEmpty());
        QVERIFY(raised.last().text.contains(QStringLiteral("Idle: enter a number from 2 to 600.")));
    }

    void nothingIsRaisedWithoutTheCallsOrAProvider_data()
    {
        QTest::addColumn<bool>("haveHostProvider");
        QTest::addColumn<bool>("haveNotification");
        QTest::addColumn<bool>("providerFails");
        QTest::addColumn<bool>("shown");
        QTest::newRow("no notification call (before Windows 10 1709)") << true << false << false << true;
        QTest::newRow("no provider call") << false << true << false << true;
        QTest::newRow("provider refused") << true << true << true << true;
        QTest::newRow("window never shown") << true << true << false << false;
    }
    void nothingIsRaisedWithoutTheCallsOrAProvider()
    {
        QFETCH(bool, haveHostProvider);
        QFETCH(bool, haveNotification);
        QFETCH(bool, providerFails);
        QFETCH(bool, shown);
        setUiaNotificationCalls(UiaNotificationCalls{haveHostProvider ? &recordHostProvider : nullptr,
                                                     haveNotification ? &recordNotification : nullptr});
        providerResult = providerFails ? E_FAIL : S_OK;
        QWidget window;
        auto *label = new QLabel(QStringLiteral("chip"), &window);
        label->setAccessibleName(QStringLiteral("OFFLINE"));
        if (shown) {
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
        }
        raiseAlert(label);
        QVERIFY(raised.isEmpty());
        QCOMPARE(provider.references, 1UL);
    }

    // Windows' own calls, as this system offers them: found or absent, an alert raised
    // through them returns normally.
    void systemCalls()
    {
        setUiaNotificationCalls(std::nullopt);
        const UiaNotificationCalls calls = systemUiaNotificationCalls();
        qInfo("UiaHostProviderFromHwnd %s, UiaRaiseNotificationEvent %s", calls.hostProviderFromHwnd ? "found" : "absent",
              calls.raiseNotificationEvent ? "found" : "absent");
        QWidget window;
        auto *label = new QLabel(QStringLiteral("chip"), &window);
        label->setAccessibleName(QStringLiteral("ONLINE"));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        raiseAlert(label);
    }
};

QTEST_MAIN(AnnounceWindowsTest)
#include "announce_windows_test.moc"
