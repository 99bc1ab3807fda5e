#pragma once

#include <QCoreApplication>
#include <QEvent>

namespace testing_support {

// Delivers what is already queued on this thread's event loop (posted events, layout
// and update requests, deferred deletes) without letting time pass: for checking that
// nothing more happens after an action that completes on the spot.
inline void settle()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace testing_support
