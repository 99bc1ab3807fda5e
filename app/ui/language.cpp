/*
 * Picks the language of the program's texts and keeps at most one translation installed. Each
 * choice first withdraws the previous one, then goes down the locale's list; when nothing there
 * fits, the texts stay in English.
 */
#include "ui/language.h"

#include <QCoreApplication>
#include <QFile>
#include <QTranslator>

#include <memory>

namespace {
// Owns the translator while it is installed, since installTranslator() keeps only a pointer to it.
std::unique_ptr<QTranslator> &installed()
{
    static std::unique_ptr<QTranslator> translator;
    return translator;
}

QString qmFile(const QString &code) { return QStringLiteral(":/i18n/pelinor_%1.qm").arg(code); }
} // namespace

// The build's list of languages, the one the .qm files were made from.
QStringList translatedLanguages() { return QString::fromLatin1(PELINOR_LANGUAGES).split(QLatin1Char(',')); }

QString useLanguage(bool englishOnly, const QLocale &locale)
{
    if (installed()) {
        QCoreApplication::removeTranslator(installed().get());
        installed().reset();
    }
    const QString english = QStringLiteral("en");
    if (englishOnly)
        return english;
    for (const QString &tag : locale.uiLanguages()) {
        // "de-AT", "de_DE", "fr" and "C" all start with the language.
        const QString code = tag.section(QLatin1Char('-'), 0, 0).section(QLatin1Char('_'), 0, 0).toLower();
        if (code == english || code == QLatin1String("c"))
            return english;
        if (!translatedLanguages().contains(code))
            continue;
        auto translator = std::make_unique<QTranslator>();
        // A file that does not load is dropped here, before anything is installed, and the next
        // language gets its turn.
        if (!translator->load(qmFile(code)))
            continue;
        QCoreApplication::installTranslator(translator.get());
        installed() = std::move(translator);
        return code;
    }
    return english;
}
