#include "host_window.h"

#include <QLibrary>
#include <QVBoxLayout>

namespace {
using CreateView = QWidget *(*)(const QStringList *);
}

HostWindow::HostWindow()
{
    setWindowTitle(QStringLiteral("Pelinor"));
    // Logical pixels: Qt applies the monitor's scale itself.
    setGeometry(10, 10, 1280, 720);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
}

HostWindow::~HostWindow()
{
    // The view goes first (it stops monitoring and releases the services), while the
    // module's code is still loaded.
    delete m_view;
    m_view = nullptr;
}

bool HostWindow::embedModule(const QString &modulePath, const QStringList &arguments)
{
    m_module = new QLibrary(modulePath, this);
    if (!m_module->load())
        return false;
    auto create = reinterpret_cast<CreateView>(m_module->resolve("pelinorCreateView"));
    if (!create)
        return false;
    m_view = create(&arguments);
    if (!m_view)
        return false;
    // Looked up by name: the host knows nothing of the module's classes.
    connect(m_view, SIGNAL(firstFrameReady()), this, SLOT(reveal()));
    layout()->addWidget(m_view);
    m_view->setFocus();
    return true;
}

void HostWindow::reveal()
{
    if (!isVisible())
        showNormal();
}
