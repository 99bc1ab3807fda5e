/*
 * Draws the strip at the top of the dashboard: the logo with its glow, the title, a connection
 * chip and the icon buttons. The engine's state and network information go through
 * connectionChip() to become the chip's text and colour each time refresh() is called. History and
 * settings presses leave as signals for the owner to handle, while the about dialog is opened from
 * here. The logo is painted once into a cached pixmap and then only copied.
 */
#include "ui/dashboard/header.h"

#include "core/tasks/unawaited.h"
#include <QCoreApplication>
#include "ui/dialogs/about_dialog.h"
#include "ui/dashboard/elided_text.h"
#include "ui/widgets/fonts.h"
#include "ui/widgets/palette.h"
#include "ui/widgets/pulse_dot.h" // before pill.h, which needs the type complete
#include "ui/widgets/pill.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>
#include <QVBoxLayout>

// The engine's state comes first: unless it is stopped, the network type is not looked at. When
// stopped, type "none" gives a red DISCONNECTED and another type gives its own label in capitals,
// muted. The last flag is true only in the first case.
ChipLook connectionChip(NetState state, const NetworkInfo &info)
{
    if (state != NetState::stopped)
        return {label(state), C::state(state), true};
    if (info.type == QLatin1String("none"))
        return {QCoreApplication::translate("Dashboard", "DISCONNECTED"), C::red, false};
    return {typeLabel(info.type).toUpper(), C::muted, false};
}

namespace {
// The glow reaches this far past the logo on each side.
constexpr int glowMargin = 14;
} // namespace

LogoMark::LogoMark(QWidget *parent)
    : QWidget(parent)
{
    setFixedSize(sizeHint());
    setAccessibleName(QCoreApplication::translate("Dashboard", "Pelinor logo"));
}

// The margin counts on both sides, so the widget is 28 pixels wider and taller than the logo.
QSize LogoMark::sizeHint() const
{
    return {logoSize + 2 * glowMargin, logoSize + 2 * glowMargin};
}

void LogoMark::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const qreal dpr = devicePixelRatioF();
    // The cache is in device pixels, so it is drawn again when the pixel ratio changes, for
    // instance after the window moves to another screen.
    if (m_cache.isNull() || m_cache.devicePixelRatio() != dpr) {
        // Rendered once: a blurred square under the logo image. The blur comes from
        // scaling a small image up smoothly, which is cheap and soft enough at this size.
        const int full = int(width() * dpr);
        QImage glow(full, full, QImage::Format_ARGB32_Premultiplied);
        glow.fill(Qt::transparent);
        {
            // The inner block ends this painter before the image is scaled; an image should not be
            // read while it is still being painted on.
            QPainter g(&glow);
            g.setRenderHint(QPainter::Antialiasing);
            // Scaling the painter lets the glow be given in logical units, while the image itself
            // has full device resolution.
            g.scale(dpr, dpr);
            g.setPen(Qt::NoPen);
            g.setBrush(C::withAlpha(C::accent, 0.25));
            g.drawRoundedRect(QRectF(glowMargin, glowMargin, logoSize, logoSize), 12, 12);
        }
        // A larger blur gives a smaller intermediate image and so a softer edge: with a blur of
        // 20, an 80-pixel image shrinks to 80 / 10 = 8 pixels and is enlarged again. The floor of
        // 4 keeps the intermediate from vanishing.
        const int small = qMax(4, int(full / (glowBlur / 2.0)));
        glow = glow.scaled(small, small, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                   .scaled(full, full, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        QPixmap layer = QPixmap::fromImage(glow);
        {
            QPainter l(&layer);
            l.setRenderHint(QPainter::SmoothPixmapTransform);
            l.setRenderHint(QPainter::Antialiasing);
            // The layer still has a pixel ratio of 1 here, so positions are multiplied by dpr by
            // hand.
            const QRectF target(glowMargin * dpr, glowMargin * dpr, logoSize * dpr, logoSize * dpr);
            QPainterPath clip;
            clip.addRoundedRect(target, 10 * dpr, 10 * dpr);
            l.setClipPath(clip);
            l.drawImage(target, QImage(QStringLiteral(":/assets/logo.png")));
        }
        // Set only after painting. Set earlier, it would make the painter scale the coordinates
        // above a second time. From here on the pixmap draws at its logical size.
        layer.setDevicePixelRatio(dpr);
        m_cache = layer;
    }
    p.drawPixmap(0, 0, m_cache);
}

Header::Header(AppServices services, QWidget *parent)
    : QWidget(parent)
    , m_services(services)
    , m_chip(new Pill(this))
    , m_history(new QToolButton(this))
    , m_settings(new QToolButton(this))
    , m_about(new QToolButton(this))
{
    auto *row = new QHBoxLayout(this);
    // The glow needs room around the logo; the row keeps the logo's own edge in line with
    // the panels below by pulling the margin back in.
    row->setContentsMargins(-glowMargin, -glowMargin, 0, -glowMargin);
    row->setSpacing(0);

    auto *logo = new LogoMark(this);
    row->addWidget(logo);
    // The 12 pixels count from the logo's edge, not from the glow's: the widget already reaches 14
    // past the logo, so 12 - 14 gives -2.
    row->addSpacing(12 - glowMargin);

    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->setContentsMargins(0, 0, 0, 0);
    QFont titleFont = uiFont(20, QFont::Bold);
    titleFont.setLetterSpacing(QFont::AbsoluteSpacing, 3);
    // One line at most, so a narrow window cuts the title with an ellipsis rather than wrapping it
    // and making the header taller.
    auto *title = new ElidedText(titleFont, C::textColor, 1, this);
    title->setText(QStringLiteral("PELINOR"));
    auto *subtitle = new ElidedText(uiFont(12.5), C::muted, 1, this);
    subtitle->setText(QCoreApplication::translate("Dashboard", "Network checker & doctor"));
    // Equal stretches above and below keep the two texts together in the middle of the row's
    // height.
    texts->addStretch(1);
    texts->addWidget(title);
    texts->addWidget(subtitle);
    texts->addStretch(1);
    // The texts take all the spare width, which pushes the chip and the buttons to the right edge.
    row->addLayout(texts, 1);

    row->addSpacing(8);
    row->addWidget(m_chip, 0, Qt::AlignVCenter);
    row->addSpacing(8);

    // The same look as the settings button beside it.
    for (QToolButton *button : {m_history, m_settings, m_about}) {
        button->setFont(iconFont(22));
        button->setAutoRaise(true);
        button->setCursor(Qt::PointingHandCursor);
        button->setFocusPolicy(Qt::StrongFocus);
        // The style sheet's radius of 20 is half this size, which makes the hover background a
        // circle; change the two together. The sheet also removes the focus outline, so its :focus
        // border is what shows where the keyboard is.
        button->setFixedSize(40, 40);
        button->setStyleSheet(QStringLiteral(
            "QToolButton { outline: none; color: #8A94A8; border: none; border-radius: 20px; background: transparent; }"
            "QToolButton:hover { background: rgba(255, 255, 255, 18); }"
            "QToolButton:focus { border: 2px solid #22D3EE; }"));
    }
    m_history->setText(Icon::glyph(0xe889)); // history
    m_history->setToolTip(QCoreApplication::translate("Dashboard", "History"));
    m_history->setAccessibleName(QCoreApplication::translate("Dashboard", "History"));
    m_history->hide();
    row->addWidget(m_history, 0, Qt::AlignVCenter);
    connect(m_history, &QToolButton::clicked, this, &Header::historyRequested);

    // Before Settings, which stays the last stop of the header, right before START
    // BOOST below it.
    m_about->setText(Icon::glyph(0xe88f)); // info_outline
    m_about->setToolTip(QCoreApplication::translate("Dashboard", "About Pelinor"));
    m_about->setAccessibleName(QCoreApplication::translate("Dashboard", "About Pelinor"));
    m_about->setAccessibleDescription(QCoreApplication::translate("Dashboard", "Version, licence, what the program contacts and where its files are"));
    row->addWidget(m_about, 0, Qt::AlignVCenter);
    // The dialog runs as a task that nobody waits for here, so a failure is reported through the
    // log with the prefix given.
    connect(m_about, &QToolButton::clicked, this, [this] {
        runUnawaited(showAboutDialog(this, m_services), this, m_services.log, QCoreApplication::translate("Dashboard", "About could not be shown: "));
    });

    m_settings->setText(Icon::sliders);
    m_settings->setToolTip(QCoreApplication::translate("Dashboard", "Settings"));
    m_settings->setAccessibleName(QCoreApplication::translate("Dashboard", "Settings"));
    row->addWidget(m_settings, 0, Qt::AlignVCenter);
    connect(m_settings, &QToolButton::clicked, this, &Header::settingsRequested);
    // Tab follows the order of creation by default, and the settings button was created before the
    // about button, although it is drawn after it.
    setTabOrder(m_about, m_settings);

    // Gives the chip its first look, before the engine has notified anything.
    refresh();
}

// The header does not listen to the engine itself; Dashboard calls this when the engine changes.
void Header::refresh()
{
    const NetworkEngine *engine = m_services.engine;
    applyChip(m_chip, connectionChip(engine->state(), engine->info()));
}
