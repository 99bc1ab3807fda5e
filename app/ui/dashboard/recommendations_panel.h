#pragma once

#include "services/app_services.h"
#include "ui/widgets/panel.h"

#include <QStringList>

class ActionButton;
class ElidedText;
class QLabel;
class QVBoxLayout;

// Why there is no advice: monitoring is off, the connection looks fine, or too few
// probes have been sent yet (under 5 in the window).
QString recommendationsEmptyText(NetState state, const WindowStats &stats);

// The engine's plain-language advice, one bulb-marked row per text, or a muted sentence
// explaining why there is none. While the network wants a sign-in, the portal's address
// is shown with "Open sign-in page", which hands that address to the browser.
class RecommendationsPanel : public Panel
{
    Q_OBJECT
public:
    explicit RecommendationsPanel(AppServices services, QWidget *parent = nullptr);
    void refresh();

    // The texts on screen right now, in order (the empty text is not one of them).
    QStringList shownRecommendations() const;
    QLabel *emptyLabel() const { return m_empty; }
    QLabel *signInAddress() const { return m_signInAddress; }
    ActionButton *signInButton() const { return m_signInButton; }

private:
    AppServices m_services;
    QWidget *m_body;
    QVBoxLayout *m_column;
    QLabel *m_empty;
    QWidget *m_signIn;
    QLabel *m_signInAddress;
    ActionButton *m_signInButton;
    QList<QWidget *> m_rows;
    QList<QLabel *> m_texts;
};
