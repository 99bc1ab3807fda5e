#pragma once

#include "core/models/check_status.h"
#include "core/models/net_state.h"

#include <QColor>
#include <QPalette>
#include <QString>

class QWidget;

// The dark display palette every screen draws with, and the colour of each
// connection state. All colours are opaque.
namespace C {

inline const QColor muted = QColor::fromRgba(0xFF8A94A8);     // secondary text, labels, icons, "N/A"
inline const QColor border = QColor::fromRgba(0xFF1E2738);    // chart grid, ring track, dividers
// The outline of panels and tiles: a frame that reads against the window and the panel
// it sits on (about 1.5:1), without competing with the figures.
inline const QColor outline = QColor::fromRgba(0xFF303B52);
// The outline of an outlined button or choice: at least 3:1 against the panel and tile
// fills, so that it reads as something to press.
inline const QColor controlOutline = QColor::fromRgba(0xFF5E6A84);
inline const QColor panelFill = QColor::fromRgba(0xFF0F1420); // panel background
inline const QColor tileFill = QColor::fromRgba(0xFF151C2B);  // metric tile background
inline const QColor textColor = QColor::fromRgba(0xFFE6EAF2); // primary text
inline const QColor accent = QColor::fromRgba(0xFF22D3EE);    // live latency, action icons
inline const QColor green = QColor::fromRgba(0xFF34D399);     // good
inline const QColor amber = QColor::fromRgba(0xFFFBBF24);     // caution
inline const QColor red = QColor::fromRgba(0xFFF87171);       // bad, absent chart samples
inline const QColor blue = QColor::fromRgba(0xFF60A5FA);      // state idle
inline const QColor violet = QColor::fromRgba(0xFFA78BFA);    // upload
inline const QColor orange = QColor::fromRgba(0xFFFB923C);    // state unstable
inline const QColor onAccent = QColor::fromRgba(0xFF000000);  // text on the accent and violet fills
inline const QColor onSurface = QColor::fromRgba(0xFFFFFFFF); // text of dialogs and standard controls
inline const QColor error = QColor::fromRgba(0xFFCF6679);     // bright text of standard controls

// The window background behind the panels (the dark theme's scaffold).
inline const QColor background = QColor::fromRgba(0xFF080B12);

// stopped muted, idle blue, normal green, busy amber, unstable orange, offline red.
QColor state(NetState state);
// A check's status: fine green, worth a look amber, problem red, could not check muted.
QColor checkStatus(CheckStatus status);

// The contrast ratio of two opaque colours as the web's accessibility guidelines define
// it: (L1 + 0.05) / (L2 + 0.05) of their relative luminances, lighter first; 1 to 21.
double contrastRatio(const QColor &a, const QColor &b);

// The same colour with its alpha replaced (0 transparent to 1 opaque; clamped).
QColor withAlpha(const QColor &color, qreal alpha);

// The style sheet of a thin dark vertical scroll bar without arrows, for every scrolling
// list of the screens.
QString scrollBarStyle();

// Draws a widget's own text (a label's, for instance) in one colour.
void setTextColor(QWidget *widget, const QColor &color);

} // namespace C

// The one dark theme of the program, in the colours above.
struct CorvaneTheme
{
    QColor background = C::background;
    QColor primary = C::accent;
    QColor onPrimary = C::onAccent;
    QColor secondary = C::violet;
    QColor onSecondary = C::onAccent;
    QColor error = C::error;
    QColor surface = C::panelFill;
    QColor onSurface = C::onSurface;
    QColor divider = C::border;
    // Length of a theme change; kept for when a second theme exists.
    int transitionMs = 200;
};

// The theme as a widget palette: windows on the background, surfaces and dialogs on the
// surface colour with white text, selections in the primary accent with black text.
QPalette themePalette(const CorvaneTheme &theme = CorvaneTheme());
