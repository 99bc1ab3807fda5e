#pragma once

#include <QDialog>
#include <QPointer>

class QVBoxLayout;
class QWidget;

// A modal dialog drawn the program's way, inside the window it was opened over (a child
// of that window, never a window of its own): it covers the whole window with a dimming
// scrim and shows its content on a dark rounded card in the middle, at most as wide and
// as tall as the window allows (content that needs more must scroll). It takes every
// click and keeps Tab on its card while open, and gives the keyboard back on closing.
// Escape or a click on the scrim beside the card rejects it. The keyboard starts on the
// card's first control; Return and Space press the focused button.
class OverlayDialog : public QDialog
{
    Q_OBJECT
public:
    OverlayDialog(QWidget *window, int cardWidth);

    QWidget *card() const { return m_card; }
    // Where subclasses put their content, top to bottom.
    QVBoxLayout *cardLayout() const { return m_cardLayout; }

    static constexpr int cardRadius = 16;
    static constexpr int cardInsets = 24;
    static constexpr int scrimMargin = 16;

    void setVisible(bool visible) override;

protected:
    // Where the keyboard starts when the dialog opens.
    virtual QWidget *firstFocus() const;
    // The card has just been fitted to the window (on showing and on every resize of the
    // window); content with heights worked out for a width works them out again.
    virtual void cardWidthChanged() {}
    // The width inside the card's insets.
    int cardBodyWidth() const { return m_card->width() - 2 * cardInsets; }
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool focusNextPrevChild(bool next) override;

private:
    void coverOwner();

    QPointer<QWidget> m_owner;
    QWidget *m_card;
    QVBoxLayout *m_cardLayout;
    int m_cardWidth;
    QPointer<QWidget> m_returnFocus;
};
