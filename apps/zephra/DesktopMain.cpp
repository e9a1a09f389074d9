#include "apps/zephra/DesktopMain.h"

#include <cstdlib>
#include <filesystem>
#include <optional>

#include <QApplication>
#include <QDir>
#include <QSystemTrayIcon>

#include "apps/zephra/DesktopPresenter.h"
#include "apps/zephra/MeasureMarks.h"
#include "apps/zephra/MeasureWatcher.h"
#include "apps/zephra/SnapshotPresenter.h"
#include "apps/zephra/ZephraMain.h"
#include "common/MessageSink.h"
#include "qtview/QtMessageFilter.h"
#include "qtview/QtPresenter.h"
#include "qtview/RepaintTransport.h"

namespace zephra_app {

namespace {
bool Set(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
}

int RunSnapshot(const Options& options, ProgramMachine& computer, qtview::QtPresenter& desktop)
{
    const std::string& folder = options.snapshot_folder;
    if (!QDir().mkpath(QString::fromStdString(folder))) {
        machine::standard_error().say("zephra: cannot create " + folder);
        return 2;
    }
    SnapshotPresenter snapshot(desktop, folder);
    // A snapshot's windows are its own: a copy of the program in the tray neither stops it as
    // "already running" nor finds it and stops itself. They are published in a folder of its own.
    std::string windows = (std::filesystem::temp_directory_path() / "zephra-snapshot-XXXXXX").string();
    if (mkdtemp(windows.data()) == nullptr) {
        machine::standard_error().say("zephra: cannot create a folder in " +
                                      std::filesystem::temp_directory_path().string());
        return 2;
    }
    const int exit_code = RunZephra(computer, &snapshot, windows);
    std::error_code ignored;
    std::filesystem::remove_all(windows, ignored);
    for (const std::string& file : snapshot.written())
        machine::standard_output().say(file);
    // A program that failed has said why; the missing pictures follow from it.
    if (exit_code == 0 && !snapshot.succeeded()) {
        machine::standard_error().say("zephra: the snapshot is incomplete");
        return 1;
    }
    return exit_code;
}
}  // namespace

void UseSnapshotScale(const Options& options)
{
    // Qt draws the whole window at the ratio, the program's own pictures follow it.
    if (!options.snapshot_scale.empty())
        qputenv("QT_SCALE_FACTOR", QByteArray::number(SnapshotScale(options)));
}

bool HasDisplay() { return Set("DISPLAY") || Set("WAYLAND_DISPLAY") || Set("QT_QPA_PLATFORM"); }

int RunDesktop(const Options& options, int argc, char** argv)
{
    const bool snapshot = !options.snapshot_folder.empty();
    if (snapshot) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        UseSnapshotScale(options);
    }
    // Before Qt: a machine service that has to be started comes up while the display opens.
    const std::unique_ptr<ProgramMachine> computer = PrepareMachine(options);
    if (!computer)
        return 2;
    qtview::FilterQtMessages();
    std::optional<qtview::RepaintTransport> transport(std::in_place);
    QApplication application(argc, argv);
    transport.reset();
    // Desktops match the windows to the menu entry zephra.desktop, and so to its icon, by this name.
    QGuiApplication::setDesktopFileName("zephra");
    // The program ends when its main window goes, not when its last visible window closes.
    QApplication::setQuitOnLastWindowClosed(false);
    qtview::QtPresenter desktop;
    if (snapshot)
        return RunSnapshot(options, *computer, desktop);

    const bool tray = QSystemTrayIcon::isSystemTrayAvailable();
    if (!tray)
        machine::standard_error().say(
            "zephra: this desktop has no system tray for the icon; the window opens at start instead");
    DesktopPresenter presenter(desktop, tray);
    std::optional<MeasureWatcher> watcher;
    if (Measuring())
        watcher.emplace(desktop);
    return RunZephra(*computer, &presenter);
}

}  // namespace zephra_app
