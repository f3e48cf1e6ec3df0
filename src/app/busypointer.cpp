#include "app/busypointer.h"

#include <QCursor>
#include <QGuiApplication>

// The hourglass is the application's override cursor. Only one is ever pushed, so a
// handler that sets busy twice still needs just one setNormal.
namespace BusyPointer {

namespace {

const void *g_owner = nullptr;
std::function<void(bool)> g_follow;

void tell(bool busy)
{
    if (g_follow)
        g_follow(busy);
}

} // namespace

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
    tell(isBusy());
}

void setNormal()
{
    if (!qGuiApp)
        return;
    while (QGuiApplication::overrideCursor())
        QGuiApplication::restoreOverrideCursor();
    tell(false);
}

void follow(const void *owner, std::function<void(bool)> follow)
{
    g_owner = owner;
    g_follow = std::move(follow);
    tell(isBusy());
}

void stopFollowing(const void *owner)
{
    if (g_owner != owner)
        return;
    g_owner = nullptr;
    g_follow = nullptr;
}

} // namespace BusyPointer
