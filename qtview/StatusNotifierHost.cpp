/*
 * Asks the session bus whether a StatusNotifierItem host is registered with the watcher. The
 * answer is cached for the whole process.
 */
#include "qtview/StatusNotifierHost.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusInterface>

namespace qtview {

namespace {
constexpr char kWatcherService[] = "org.kde.StatusNotifierWatcher";
constexpr char kWatcherPath[] = "/StatusNotifierWatcher";

bool AskTheSessionBus()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    // Without a bus connection or a registered watcher, the property is never queried and the
    // answer is false.
    if (!bus.isConnected() || !bus.interface()->isServiceRegistered(kWatcherService))
        return false;
    QDBusInterface watcher(kWatcherService, kWatcherPath, kWatcherService, bus);
    return watcher.property("IsStatusNotifierHostRegistered").toBool();
}
}  // namespace

bool TrayIsStatusNotifierHost()
{
    // A function-local static asks the bus only on the first call; later calls return that same
    // answer.
    static const bool host = AskTheSessionBus();
    return host;
}

}  // namespace qtview
