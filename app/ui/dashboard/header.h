#pragma once

#include "services/app_services.h"
#include "ui/dashboard/chip_look.h"

#include <QWidget>

class ElidedText;
class Pill;
class QToolButton;

// The connection chip: the running state's name in its colour, pulsing, while
// monitoring; "DISCONNECTED" in red when stopped without a network; else the connection
// type in upper case, muted.
ChipLook connectionChip(NetState state, const NetworkInfo &info);

// The dashboard's top row: the logo over a soft cyan glow, the title "PELINOR" with the
// subtitle, the connection chip, the history button (hidden until there is a history
// page to open) and the settings button.
class Header : public QWidget
{
    Q_OBJECT
public:
    explicit Header(AppServices services, QWidget *parent = nullptr);

    // Reads the engine again.
    void refresh();

    Pill *chip() const { return m_chip; }
    QToolButton *historyButton() const { return m_history; }
    QToolButton *settingsButton() const { return m_settings; }
    // Opens "About Pelinor": version, licence, what the program contacts, its files.
    QToolButton *aboutButton() const { return m_about; }

Q_SIGNALS:
    void historyRequested();
    void settingsRequested();

private:
    AppServices m_services;
    Pill *m_chip;
    QToolButton *m_history;
    QToolButton *m_settings;
    QToolButton *m_about;
};

// The 40 × 40 logo with its glow (a blurred rounded square in the accent colour, drawn
// once per size and density).
class LogoMark : public QWidget
{
    Q_OBJECT
public:
    static constexpr int logoSize = 40;
    static constexpr int glowBlur = 18;

    explicit LogoMark(QWidget *parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPixmap m_cache;
};
