#pragma once

#include <QLocale>
#include <QString>

// The language of the program's texts. They are written in English; German, French
// and Spanish translations are compiled in (":/i18n/pelinor_<code>.qm").
//
// useLanguage() installs the translation for the first of the locale's UI languages
// (on Linux from LANGUAGE, LC_ALL, LC_MESSAGES and LANG; on Windows the user's display
// language) that the program has, unless `englishOnly`. An English language earlier in
// the list wins over a translation later in it. Returns the code of the language in use
// ("de", "fr", "es" or "en"). Call before any text is made: texts made earlier stay as
// they are. A second call replaces the first one's choice.
QString useLanguage(bool englishOnly, const QLocale &locale = QLocale::system());

// The codes of the languages with a translation ("de", "fr", "es").
QStringList translatedLanguages();
