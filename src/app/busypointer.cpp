#include "app/busypointer.h"

#include <QCursor>
#include <QGuiApplication>

// The hourglass is the application's override cursor. Only one is ever pushed, so a
// handler that sets busy twice still needs just one setNormal.
namespace BusyPointer {

bool isBusy()
{
    if (!qGuiApp)
        return false;
    const QCursor *cursor = QGuiApplication::overrideCursor();
    return cursor && cursor->shape() == Qt::WaitCursor;
}

void setBusy()
{
    if (qGuiApp && !isBusy())
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
}

void setNormal()
{
    if (!qGuiApp)
        return;
    while (QGuiApplication::overrideCursor())
        QGuiApplication::restoreOverrideCursor();
}

} // namespace BusyPointer
