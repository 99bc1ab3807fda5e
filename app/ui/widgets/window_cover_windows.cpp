// Windows does not tell a window that others cover it: it never counts as covered.
#include "ui/widgets/window_cover.h"

class WindowCover::Platform
{
};

WindowCover::WindowCover(QObject *parent)
    : QObject(parent)
{
}

WindowCover::~WindowCover()
{
    delete m_platform;
}

void WindowCover::follow(QWidget *)
{
}
