#pragma once

#include <QApplication>
#include <QTest>
#include <QWidget>

#include <chrono>

// The first shown widget of type T under `root` (among all widgets when root is null),
// waited for on the event loop up to `limit`; nullptr when none appeared in time.
template <typename T>
T *waitForShown(QWidget *root, std::chrono::milliseconds limit = std::chrono::seconds(2))
{
    T *found = nullptr;
    const bool shown = QTest::qWaitFor(
        [&] {
            const QList<QWidget *> candidates = root ? root->findChildren<QWidget *>() : QApplication::allWidgets();
            for (QWidget *w : candidates) {
                if (auto *t = qobject_cast<T *>(w); t && t->isVisible()) {
                    found = t;
                    return true;
                }
            }
            return false;
        },
        int(limit.count()));
    return shown ? found : nullptr;
}
