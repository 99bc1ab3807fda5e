#pragma once

#include <QAbstractButton>
#include <QString>
#include <QVariantAnimation>

// The outlined button of the on-demand tools: an icon before a label, 16 pixels of space
// inside, corner radius 12, a one-pixel outline. A press (mouse, Space or Enter) emits
// clicked(), which is the button's onPressed.
//
// While `busy` the icon gives way to a turning 16 x 16 spinner, the button is disabled
// (drawn dimmed, presses ignored) and the label stays as set. The spinner only turns
// while the button is shown.
class ActionButton : public QAbstractButton
{
    Q_OBJECT
public:
    static constexpr int padding = 16;
    static constexpr int cornerRadius = 12;
    static constexpr int iconSize = 18;
    static constexpr int spinnerSize = 16;
    static constexpr int spinnerStroke = 2;
    static constexpr qreal busyOpacity = 0.5;

    ActionButton(const QString &icon, const QString &label, QWidget *parent = nullptr);

    QString icon() const { return m_icon; }
    QString label() const { return text(); }
    void setLabel(const QString &label);
    bool isBusy() const { return m_busy; }
    void setBusy(bool busy);
    // True while the spinner turns (busy and shown).
    bool spinning() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void updateSpinner();

    QString m_icon;
    bool m_busy = false;
    qreal m_angle = 0;
    QVariantAnimation m_spin;
};
