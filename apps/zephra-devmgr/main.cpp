// zephra-devmgr: the device manager's Properties window of the wireless adapter, on the
// desktop or drawn offscreen with --snapshot.
#include <iostream>
#include <optional>

#include <QApplication>
#include <QDir>

#include "apps/zephra-devmgr/DevMgrMain.h"
#include "apps/zephra-devmgr/DevMgrOptions.h"
#include "apps/zephra-devmgr/DevMgrSnapshot.h"
#include "apps/zephra/DesktopMain.h"
#include "apps/zephra/Options.h"
#include "common/MessageSink.h"
#include "qtview/QtMessageFilter.h"
#include "qtview/QtPresenter.h"
#include "qtview/RepaintTransport.h"

namespace {

int RunSnapshot(const zephra_app::Options& options, qtview::QtPresenter& desktop)
{
    // mkpath also succeeds when the folder already exists; failing to create it gives exit status
    // 2, like the other setup failures.
    if (!QDir().mkpath(QString::fromStdString(options.snapshot_folder))) {
        std::cerr << "zephra-devmgr: cannot create " << options.snapshot_folder << std::endl;
        return 2;
    }
    devmgr::DevMgrSnapshot snapshot(desktop, options.snapshot_folder);
    // The snapshot presenter takes the desktop's place, so the program opens the same windows
    // while DevMgrSnapshot steps through them.
    const int exit_code = devmgr::RunDeviceManager(options, snapshot);
    // Every picture saved is listed on standard output, even when the run stopped part way.
    for (const std::string& file : snapshot.written())
        std::cout << file << std::endl;
    // A failed program keeps its own exit status; only a program that succeeded turns a missing
    // picture into status 1.
    if (exit_code == 0 && !snapshot.succeeded()) {
        std::cerr << "zephra-devmgr: the snapshot is incomplete" << std::endl;
        return 1;
    }
    return exit_code;
}

}  // namespace

int main(int argc, char** argv)
{
    // Every command-line or setup problem below ends with status 2 before Qt starts; --help ends
    // with 0.
    zephra_app::Options options = devmgr::ParseOptions(argc, argv);
    if (!options.error.empty()) {
        std::cerr << "zephra-devmgr: " << options.error << "\n" << devmgr::UsageText();
        return 2;
    }
    if (options.help) {
        std::cout << devmgr::UsageText();
        return 0;
    }
    if (const std::string problem = zephra_app::SettleMachineChoice(options, "zephra-devmgr", machine::standard_error());
        !problem.empty()) {
        std::cerr << "zephra-devmgr: " << problem << "\n";
        return 2;
    }
    if (const std::string problem = zephra_app::MachineDirProblem(options); !problem.empty()) {
        std::cerr << "zephra-devmgr: " << problem << "\n";
        return 2;
    }
    const bool snapshot = !options.snapshot_folder.empty();
    // Checked before QApplication exists, so a missing display gives this one-line reason and
    // status 2.
    if (!snapshot && !zephra_app::HasDisplay()) {
        std::cerr << "zephra-devmgr: no desktop to show the window on; use --snapshot DIR\n";
        return 2;
    }
    if (snapshot) {
        // Set in the environment before QApplication is constructed, which is when Qt reads the
        // platform and the scale factor.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        zephra_app::UseSnapshotScale(options);
    }
    qtview::FilterQtMessages();
    std::optional<qtview::RepaintTransport> transport(std::in_place);
    QApplication application(argc, argv);
    transport.reset();
    qtview::QtPresenter desktop;
    // Without --snapshot the Qt presenter is handed over directly, and its exit status is the
    // program's.
    return snapshot ? RunSnapshot(options, desktop) : devmgr::RunDeviceManager(options, desktop);
}
