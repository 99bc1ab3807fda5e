// Every text the sources hand to the translator has a finished translation in each
// shipped language, the translations keep what the program fills in or the user reads
// as a figure, and the language follows the system's.
#include "ui/language.h"

#include <QCoreApplication>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

namespace {

// One message of a .ts file. Context, source and comment together identify it; the translations
// and the type are what the tests judge.
struct Message
{
    QString context;
    QString source;
    QString comment;
    QStringList translations; // one, or one per plural form
    // Empty stands for a finished translation, so both tests read a non-empty type as not
    // finished.
    QString type;             // "", "unfinished", "vanished" or "obsolete"
};

// The unit separator keeps the parts from running together: context "ab" with source "c" and
// context "a" with source "bc" get different keys.
QString key(const Message &m) { return m.context + QLatin1Char('\x1f') + m.source + QLatin1Char('\x1f') + m.comment; }

// The messages of a .ts file, by context, source and comment.
QMap<QString, Message> readTs(const QString &file, QString *error)
{
    QMap<QString, Message> messages;
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("%1: %2").arg(file, in.errorString());
        return messages;
    }
    QXmlStreamReader xml(&in);
    QString context;
    Message m;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        const auto name = xml.name();
        // A name is taken as a context's only while no source is pending. The source is set back
        // to null after each message, so the next context's name is read again.
        if (name == QLatin1String("name") && m.source.isNull()) {
            context = xml.readElementText();
        } else if (name == QLatin1String("message")) {
            // Starts from a blank message, so that a comment or plural forms of the previous one
            // do not carry over.
            m = Message{context, {}, {}, {}, {}};
        } else if (name == QLatin1String("source")) {
            m.source = xml.readElementText();
        } else if (name == QLatin1String("comment")) {
            m.comment = xml.readElementText();
        } else if (name == QLatin1String("translation")) {
            m.type = xml.attributes().value(QLatin1String("type")).toString();
            // A plural translation holds its forms; a plain one its text.
            QString text;
            // Walks the element by hand because readElementText, as called elsewhere here, raises
            // an error on child elements, and a plural translation has numerusform children.
            while (!xml.atEnd()) {
                xml.readNext();
                if (xml.isCharacters())
                    text += xml.text();
                else if (xml.isStartElement() && xml.name() == QLatin1String("numerusform"))
                    m.translations.append(xml.readElementText());
                else if (xml.isEndElement() && xml.name() == QLatin1String("translation"))
                    break;
            }
            // With plural forms present, the text gathered around them is only layout and is
            // dropped. Otherwise the text becomes the single entry, even when empty, so the list
            // has at least one item and the check for empty translations sees it.
            if (m.translations.isEmpty())
                m.translations.append(text);
            // The message is stored when its translation ends, so source and comment have to come
            // before the translation in the file. A later message with the same key replaces the
            // earlier one.
            messages.insert(key(m), m);
            m.source = QString();
        }
    }
    // A parse error ends the loop early and the messages read so far are still returned, so
    // callers check the error before they use the map.
    if (xml.hasError())
        *error = QStringLiteral("%1: %2 at line %3").arg(file, xml.errorString()).arg(xml.lineNumber());
    return messages;
}

QString shippedTs(const QString &code) { return QStringLiteral(PELINOR_TS_DIR "/pelinor_%1.ts").arg(code); }

// What a translation must carry over unchanged: the placeholders (%1, %L1, %n) and
// every figure of the English, each as often.
QStringList kept(const QString &text)
{
    // The placeholder alternatives come first, so "%1" is one token and not the figure 1. "%1 of
    // 2.5 MB" gives "%1" and "2.5". Separators count: "2,5" in a translation does not match "2.5".
    static const QRegularExpression token(QStringLiteral("%L?\\d+|%n|\\d+(?:[.,]\\d+)*"));
    QStringList tokens;
    for (auto it = token.globalMatch(text); it.hasNext();)
        tokens.append(it.next().captured());
    // Sorted because a translation may put the same tokens in another order; repeats stay, so
    // their number is compared too.
    tokens.sort();
    return tokens;
}

QString shown(const Message &m)
{
    // Both values go in with one arg call, so a "%1" inside the source text is shown as it is and
    // not filled in.
    return QStringLiteral("%1: \"%2\"").arg(m.context, m.source.left(80));
}

} // namespace

// initTestCase extracts the current source texts once. The translation check compares them with
// the shipped files, while the other tests read the shipped files alone.
class TranslationsTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Filled once by initTestCase and only read afterwards.
    QMap<QString, Message> m_sources;

private Q_SLOTS:
    void initTestCase()
    {
        // The texts as the sources have them now, whatever the shipped files say.
        QVERIFY(m_dir.isValid());
        // The file is new in a temporary directory, so it holds just the texts lupdate finds now,
        // with no entries left from an earlier run.
        const QString fresh = m_dir.filePath(QStringLiteral("pelinor_de.ts"));
        QProcess lupdate;
        lupdate.start(QStringLiteral(PELINOR_LUPDATE),
                      {QStringLiteral("-silent"), QStringLiteral("-locations"), QStringLiteral("none"),
                       QStringLiteral("-extensions"), QStringLiteral("cpp,h"), QStringLiteral(PELINOR_TR_SOURCES),
                       QStringLiteral("-ts"), fresh});
        // Also false when the program could not be started. The limit is two minutes.
        QVERIFY2(lupdate.waitForFinished(120000), "lupdate did not finish");
        QVERIFY2(lupdate.exitCode() == 0, lupdate.readAllStandardError().constData());
        QString error;
        m_sources = readTs(fresh, &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        // With no texts extracted, everyTextIsTranslated would have nothing to loop over and would
        // pass without checking anything.
        QVERIFY(!m_sources.isEmpty());
    }

    void everyTextIsTranslated_data()
    {
        QTest::addColumn<QString>("code");
        for (const QString &code : translatedLanguages())
            QTest::newRow(qPrintable(code)) << code;
    }

    void everyTextIsTranslated()
    {
        QFETCH(QString, code);
        QString error;
        const QMap<QString, Message> shipped = readTs(shippedTs(code), &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QStringList missing;
        for (const Message &source : std::as_const(m_sources)) {
            // The lookup needs context, source and comment to be equal, so a source text reworded
            // by one character is reported as not in the file until the .ts files are updated.
            const auto it = shipped.constFind(key(source));
            if (it == shipped.constEnd())
                missing.append(QStringLiteral("not in the file: ") + shown(source));
            else if (!it->type.isEmpty())
                missing.append(QStringLiteral("%1: ").arg(it->type) + shown(source));
            else if (std::any_of(it->translations.begin(), it->translations.end(),
                                 [](const QString &t) { return t.trimmed().isEmpty(); }))
                missing.append(QStringLiteral("empty: ") + shown(source));
        }
        // Failures are collected first, so one run lists up to 40 of them and gives the full
        // number. The list is joined on after the arg calls, which keeps placeholders in the
        // quoted texts from being replaced.
        QVERIFY2(missing.isEmpty(), qPrintable(QStringLiteral("%1 of %2 texts untranslated (run the pelinor_lupdate "
                                                              "target, then translate):\n  ")
                                                   .arg(missing.size())
                                                   .arg(m_sources.size())
                                               + missing.mid(0, 40).join(QStringLiteral("\n  "))));
    }

    // Qt Test finds a test's rows by the _data suffix; this one reuses the row per shipped
    // language.
    void placeholdersAndFiguresKept_data() { everyTextIsTranslated_data(); }

    void placeholdersAndFiguresKept()
    {
        QFETCH(QString, code);
        QString error;
        const QMap<QString, Message> shipped = readTs(shippedTs(code), &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QStringList wrong;
        // Goes through the shipped file rather than m_sources. Entries that are unfinished,
        // vanished or obsolete are skipped here; everyTextIsTranslated reports those the sources
        // still use.
        for (const Message &m : shipped) {
            if (!m.type.isEmpty())
                continue;
            const QStringList wanted = kept(m.source);
            // Each plural form is held to the full set on its own: for "%n of 3 checks", a
            // singular form that spells out the number instead of using %n is reported.
            for (const QString &t : m.translations)
                if (kept(t) != wanted)
                    wrong.append(QStringLiteral("%1\n    keeps %2 of %3").arg(shown(m), kept(t).join(QLatin1Char(' ')),
                                                                         wanted.join(QLatin1Char(' '))));
        }
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.mid(0, 40).join(QStringLiteral("\n  "))));
    }

    // Regional locales are expected to fall back to their base language, and a language that is
    // not shipped, or the C locale, to English. The last row shows that the flag overrides the
    // locale.
    void languageFollowsTheSystem_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<bool>("englishOnly");
        QTest::addColumn<QString>("language");
        QTest::newRow("German") << QStringLiteral("de_DE") << false << QStringLiteral("de");
        QTest::newRow("Austrian German") << QStringLiteral("de_AT") << false << QStringLiteral("de");
        QTest::newRow("Canadian French") << QStringLiteral("fr_CA") << false << QStringLiteral("fr");
        QTest::newRow("Mexican Spanish") << QStringLiteral("es_MX") << false << QStringLiteral("es");
        QTest::newRow("English") << QStringLiteral("en_GB") << false << QStringLiteral("en");
        QTest::newRow("not shipped") << QStringLiteral("ja_JP") << false << QStringLiteral("en");
        QTest::newRow("C") << QStringLiteral("C") << false << QStringLiteral("en");
        QTest::newRow("German, English forced") << QStringLiteral("de_DE") << true << QStringLiteral("en");
    }

    void languageFollowsTheSystem()
    {
        QFETCH(QString, locale);
        QFETCH(bool, englishOnly);
        QFETCH(QString, language);
        // Has to equal the source text in the "Startup" context exactly, since it serves both as
        // the lookup key and as the expected English.
        const char *ready = "Ready. Press START BOOST to begin monitoring.";
        QCOMPARE(useLanguage(englishOnly, QLocale(locale)), language);
        const QString text = QCoreApplication::translate("Startup", ready);
        // The compiled-in translation is the one in the tree.
        if (language == QLatin1String("en")) {
            // translate returns the source text itself when no translation applies.
            QCOMPARE(text, QString::fromLatin1(ready));
        } else {
            QString error;
            const QMap<QString, Message> shipped = readTs(shippedTs(language), &error);
            const Message m{QStringLiteral("Startup"), QString::fromLatin1(ready), {}, {}, {}};
            // Checked first because value() on a missing key gives a default Message, and the
            // comparison would then be against an empty string.
            QVERIFY(shipped.contains(key(m)));
            QCOMPARE(text, shipped.value(key(m)).translations.value(0));
        }
        // Returns to English so that the next row does not start in this row's language.
        useLanguage(true);
    }
};

QTEST_MAIN(TranslationsTest)
#include "translations_test.moc"
