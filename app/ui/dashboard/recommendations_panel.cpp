/*
 * Shows the engine's advice as a column of rows, with a sign-in block and an explanatory sentence
 * that come and go. refresh does all the updating from the engine's current state and can be
 * called repeatedly: it compares the advice with the labels on screen and rebuilds rows on a
 * difference. The sign-in block stays in the column even when hidden, because new rows are
 * inserted relative to it. The constructor ends with a refresh, so the panel is filled from the
 * start.
 */
#include "ui/dashboard/recommendations_panel.h"

#include "ui/dashboard/action_button.h"
#include <QCoreApplication>
#include "ui/widgets/fonts.h"
#include "ui/widgets/palette.h"
#include "ui/widgets/web_address.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

// Being stopped takes precedence over the count, so probes left from an earlier run do not claim a
// healthy connection. While running, 4 probes still read as collecting and 5 as no problems.
QString recommendationsEmptyText(NetState state, const WindowStats &stats)
{
    if (state == NetState::stopped)
        return QCoreApplication::translate("Dashboard", "Start monitoring or run a DNS test to get recommendations.");
    if (stats.sent >= 5)
        return QCoreApplication::translate("Dashboard", "No problems detected. Nothing to change.");
    return QCoreApplication::translate("Dashboard", "Collecting measurements (need at least 5 probes)...");
}

// Members are initialised in the order they are declared, and later ones use earlier ones as
// parents: m_body must stay declared before m_column and m_empty, and m_signIn before its label
// and button.
RecommendationsPanel::RecommendationsPanel(AppServices services, QWidget *parent)
    : Panel(parent)
    , m_services(services)
    , m_body(new QWidget)
    , m_column(new QVBoxLayout(m_body))
    , m_empty(new QLabel(m_body))
    , m_signIn(new QWidget(m_body))
    , m_signInAddress(new QLabel(m_signIn))
    , m_signInButton(new ActionButton(Icon::openInNew, QCoreApplication::translate("Dashboard", "Open sign-in page"), m_signIn))
{
    setTitle(QCoreApplication::translate("Dashboard", "Optimization recommendations"));
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
    m_empty->setWordWrap(true);
    m_empty->setFont(uiFont(13));
    C::setTextColor(m_empty, C::muted);
    // Plain text: recommendation texts may quote names read from the system.
    m_empty->setTextFormat(Qt::PlainText);
    m_column->addWidget(m_empty);

    auto *signIn = new QHBoxLayout(m_signIn);
    // The left margin of 26 equals the bulb's icon size of 16 plus the row spacing of 10, which
    // brings the address under the advice text.
    signIn->setContentsMargins(26, 0, 0, 10);
    signIn->setSpacing(12);
    m_signInAddress->setTextFormat(Qt::PlainText);
    m_signInAddress->setWordWrap(true);
    m_signInAddress->setFont(uiFont(13));
    C::setTextColor(m_signInAddress, C::muted);
    m_signInAddress->setTextInteractionFlags(Qt::TextSelectableByMouse);
    signIn->addWidget(m_signInAddress, 1, Qt::AlignVCenter);
    signIn->addWidget(m_signInButton, 0, Qt::AlignVCenter);
    m_signIn->hide();
    // Placed above the empty label, so rows inserted before this block also end up above that
    // label.
    m_column->insertWidget(0, m_signIn);
    connect(m_signInButton, &ActionButton::clicked, this, [this] {
        // The engine's address at the moment of the press, which the label showed.
        openWebAddress(m_services.engine->signInPage());
    });
    setContent(m_body);
    refresh();
}

// Reads the labels themselves, so there is no second copy of the advice to keep in step.
// Plain-text labels return exactly the string they were given, which the comparison in refresh
// needs.
QStringList RecommendationsPanel::shownRecommendations() const
{
    QStringList texts;
    for (const QLabel *l : m_texts)
        texts.append(l->text());
    return texts;
}

void RecommendationsPanel::refresh()
{
    const NetworkEngine &engine = *m_services.engine;
    const QStringList advice = engine.recommendations();

    if (advice != shownRecommendations()) {
        // Rows are rebuilt only when the advice changed; most notifications leave it alone.
        qDeleteAll(m_rows);
        // Deleting a row also deletes the label inside it, so both lists must be emptied together
        // or m_texts would hold dangling pointers.
        m_rows.clear();
        m_texts.clear();
        for (const QString &text : advice) {
            auto *row = new QWidget(m_body);
            auto *line = new QHBoxLayout(row);
            line->setContentsMargins(0, 0, 0, 10);
            line->setSpacing(10);
            auto *bulb = new QLabel(Icon::lightbulb, row);
            bulb->setFont(iconFont(16));
            C::setTextColor(bulb, C::amber);
            bulb->setContentsMargins(0, 2, 0, 0);
            bulb->setAccessibleName(QCoreApplication::translate("Dashboard", "Recommendation"));
            auto *label = new QLabel(row);
            label->setTextFormat(Qt::PlainText);
            label->setText(text);
            label->setWordWrap(true);
            label->setFont(uiFont(13));
            C::setTextColor(label, C::textColor);
            label->setTextInteractionFlags(Qt::TextSelectableByMouse);
            line->addWidget(bulb, 0, Qt::AlignTop);
            line->addWidget(label, 1, Qt::AlignTop);
            // Each row goes in just before the sign-in block and pushes it down, which keeps the
            // engine's order: A, then B, then the block.
            m_column->insertWidget(m_column->indexOf(m_signIn), row);
            m_rows.append(row);
            m_texts.append(label);
        }
    }
    // Under the advice that explains it, above the rest.
    const bool signIn = engine.signInWanted() && engine.state() != NetState::stopped;
    const QUrl page = engine.signInPage();
    if (signIn) {
        // With rows at 0, 1 and 2 the block sits at 3 after a rebuild and moves to 1, right below
        // the first row. It comes from further down, so taking it out does not shift the target
        // index. Without rows it belongs at 0.
        const int below = m_rows.isEmpty() ? 0 : m_column->indexOf(m_rows.constFirst()) + 1;
        if (m_column->indexOf(m_signIn) != below) {
            m_column->removeWidget(m_signIn);
            m_column->insertWidget(below, m_signIn);
        }
        const QString address = page.isEmpty()
            ? QCoreApplication::translate("Dashboard", "The portal gave no address: any web page you open in your browser should lead to it.")
            : QCoreApplication::translate("Dashboard", "Sign-in page: %1").arg(shownWebAddress(page));
        // Setting the same text again on every refresh could drop a selection the user is making
        // to copy the address.
        if (m_signInAddress->text() != address)
            m_signInAddress->setText(address);
        // Without an address there is nothing to open, so the sentence stands alone.
        m_signInButton->setVisible(!page.isEmpty());
        m_signInButton->setAccessibleDescription(page.isEmpty() ? QString() : shownWebAddress(page));
    }
    m_signIn->setVisible(signIn);
    m_empty->setVisible(advice.isEmpty());
    // The sentence depends on state and probe count, so it is renewed on each refresh, even when
    // the advice stays empty.
    if (advice.isEmpty())
        m_empty->setText(recommendationsEmptyText(engine.state(), engine.stats()));
}
