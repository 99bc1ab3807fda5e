#pragma once

#include <QStringList>
#include <QtGlobal>

#include <optional>

class QWidget;
struct EngineWiring;

// The one symbol the host looks up in the app module. It returns the root view at once
// (the module's start-up then runs on the event loop and fills it), or nullptr when the
// module cannot start. The view emits firstFrameReady() once its first frame is drawn.
extern "C" Q_DECL_EXPORT QWidget *pelinorCreateView(const QStringList *arguments);

// The one argument the module reads: started at login, the program starts monitoring at
// once and the host keeps its window hidden in the tray.
inline QString backgroundOption()
{
    return QStringLiteral("--background");
}

// The start-up behind pelinorCreateView. With a wiring, the engine measures through it
// instead of the program's own: a lab host points the checks at endpoints of its own.
// The program itself always passes none. `startHidden`: started with backgroundOption().
QWidget *createRootView(std::optional<EngineWiring> wiring, bool startHidden = false);
