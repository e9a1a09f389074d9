/*
 * Saves PNG pictures of a window's widget and of a tray icon. Before the window's widget is
 * grabbed, the widgets are brought in step with the framework and Qt's pending events are handled.
 */
#include "qtview/Snapshot.h"

#include <QApplication>
#include <QCoreApplication>
#include <QIcon>
#include <QPixmap>
#include <QWidget>

#include "qtview/Images.h"
#include "qtview/QtPresenter.h"

namespace qtview {

bool SaveWindowSnapshot(QtPresenter& presenter, HWND window, const QString& path)
{
    presenter.sync();
    QWidget* widget = presenter.widget_of(window);
    // A window that has no widget yet, even after sync, yields false and no file.
    if (widget == nullptr)
        return false;
    QCoreApplication::processEvents();
    return widget->grab().save(path, "PNG");
}

bool SaveTrayIconSnapshot(const fw::TrayIcon& icon, int size, const QString& path)
{
    const QIcon shown = ToIcon(icon.icon);
    // An icon that gives no picture yields false rather than an empty file.
    if (shown.isNull())
        return false;
    // At the screen's ratio, as a tray of that density shows it.
    return shown.pixmap(QSize(size, size), qApp->devicePixelRatio()).save(path, "PNG");
}

}  // namespace qtview
