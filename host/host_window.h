#pragma once

#include <QWidget>

class QLibrary;

// The main window: hidden until the app's first frame is ready, then shown.
class HostWindow : public QWidget
{
    Q_OBJECT
public:
    HostWindow();
    ~HostWindow() override;

    // Loads the module and embeds its view; false when that fails.
    bool embedModule(const QString &modulePath, const QStringList &arguments);

private Q_SLOTS:
    void reveal();

private:

    QLibrary *m_module = nullptr;
    QWidget *m_view = nullptr;
};
