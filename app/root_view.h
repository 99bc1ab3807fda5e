#pragma once

#include <QWidget>

#include <memory>

class QVBoxLayout;

// The widget the host embeds. It stays empty until start-up hands it the home screen,
// then announces its first frame so the host can show the window.
class RootView : public QWidget
{
    Q_OBJECT
public:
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
    QVBoxLayout *m_layout;
    QWidget *m_content = nullptr;
    QList<std::shared_ptr<void>> m_owned;
};
