#pragma once

#include <QChar>
#include <QFont>
#include <QString>

// The typefaces the program bundles: Roboto for all text (its default digits have one
// width, so changing figures do not jitter) and Material Icons for the icon artwork.

// Registers the bundled fonts with the font database (built with PELINOR_SYSTEM_FONTS:
// checks that the system has them). Call once at start-up, after the application object
// exists; later calls do nothing. Returns false when a font could not be loaded (the text
// then falls back to a system face).
bool registerFonts();

// Text in the bundled sans face at a pixel size and weight.
QFont uiFont(qreal pixelSize, QFont::Weight weight = QFont::Normal);

// Figures: the bundled face, whose digits are all equally wide.
QFont figureFont(qreal pixelSize, QFont::Weight weight = QFont::Bold);

// Small upper-case headings: semi-bold and letter-spaced.
QFont headingFont(qreal pixelSize = 11);

// The icon face; draw one of the Icon glyphs below with it.
QFont iconFont(qreal pixelSize);

// Glyphs of the icon face, as text to draw with iconFont().
namespace Icon {
inline QString glyph(char16_t codepoint) { return QString(QChar(codepoint)); }
inline const QString arrowDown = glyph(0xe5db);
inline const QString arrowUp = glyph(0xe5d8);
inline const QString wifi = glyph(0xe63e);
inline const QString wifiOff = glyph(0xe648);
inline const QString signalBars = glyph(0xe202);
inline const QString ethernet = glyph(0xe8be);
inline const QString localNetwork = glyph(0xe335);
inline const QString dataUsage = glyph(0xe1af);
inline const QString play = glyph(0xe037);
inline const QString stop = glyph(0xe047);
inline const QString sliders = glyph(0xe429);
inline const QString autoMode = glyph(0xe863);
inline const QString timer = glyph(0xe425);
inline const QString speed = glyph(0xe9e4);
inline const QString dns = glyph(0xe875);
inline const QString troubleshoot = glyph(0xe869);
inline const QString lightbulb = glyph(0xe0f0);
inline const QString router = glyph(0xe328);
inline const QString publicNet = glyph(0xe80b);
inline const QString check = glyph(0xe86c);
inline const QString warning = glyph(0xe002);
inline const QString error = glyph(0xe000);
inline const QString info = glyph(0xe88e);
inline const QString close = glyph(0xe5cd);
inline const QString refresh = glyph(0xe5d5);
inline const QString settings = glyph(0xe8b8);
inline const QString openInNew = glyph(0xe89e);
} // namespace Icon
