#include "ui/dialogs/modal.h"

#include <QCoroSignal>
#include <QDialog>
#include <QWidget>

namespace {

// Carries the dialog's outcome to the waiting coroutine. It lives in the coroutine, so
// the wait ends even when the dialog is destroyed with its window instead of closing.
class Outcome : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
Q_SIGNALS:
    void decided(int result);
};

} // namespace

bool screenStillShown(const QPointer<QWidget> &screen)
{
    return screen && screen->window() && screen->window()->isVisible();
}

QCoro::Task<int> showModal(QDialog *dialog)
{
    Outcome outcome;
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(dialog, &QDialog::finished, &outcome, [&outcome](int result) { Q_EMIT outcome.decided(result); });
    QObject::connect(dialog, &QObject::destroyed, &outcome, [&outcome] { Q_EMIT outcome.decided(QDialog::Rejected); });
    // Shown, not open()ed: window modality means nothing to a child; the overlay covers
    // the window and holds the keyboard itself.
    dialog->setResult(0);
    dialog->show();
    // The first signal decides (closing emits finished, then destroyed).
    const int result = co_await qCoro(&outcome, &Outcome::decided);
    co_return result;
}

#include "modal.moc"
