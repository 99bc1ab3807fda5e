#pragma once

#include <QRect>
#include <QSize>
#include <QWidget>

#include <memory>

class QVBoxLayout;

// `wanted` (a window's rectangle) kept inside `available` (a screen's available area):
// unchanged whenever it fits, otherwise as large as it can be up to its own size and
// moved in by the least that puts it inside.
QRect fitWindowRect(const QRect &wanted, const QRect &available);

// The widget the host embeds. It stays empty until start-up hands it the home screen,
// then keeps the window inside its screen's available area and announces its first
// frame so the host can show the window. The window cannot be made smaller than
// minimumWindowSize, the smallest size every screen and dialog fits in.
class RootView : public QWidget
{
    Q_OBJECT
public:
    static constexpr QSize minimumWindowSize{480, 400};

    explicit RootView(QWidget *parent = nullptr);
    ~RootView() override;

    // Takes ownership of the home screen and announces the first frame.
    void setContent(QWidget *content);
    QWidget *content() const { return m_content; }

    // Keeps an object alive exactly as long as the view (the services, the root object).
    void adopt(std::shared_ptr<void> owned);

protected:
    void focusInEvent(QFocusEvent *event) override;

Q_SIGNALS:
    void firstFrameReady();
    // Start-up could not complete; the host ends the program.
    void startFailed();
    // The view is being torn down (the window closes).
    void detached();

private:
    void keepWindowOnScreen();

    QVBoxLayout *m_layout;
    QWidget *m_content = nullptr;
    QList<std::shared_ptr<void>> m_owned;
};
