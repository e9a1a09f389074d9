/*
 * Checks the command line and the machine choice, then runs the program on the desktop or
 * headless; any usage or setup problem exits with 2.
 */
#include "apps/zephra/Options.h"
#include "apps/zephra/ZephraMain.h"
#include "common/MessageSink.h"
#if ZEPHRA_DESKTOP
#include "apps/zephra/DesktopMain.h"
#endif

int main(int argc, char** argv)
{
    zephra_app::Options options = zephra_app::ParseOptions(argc, argv);
    machine::MessageSink& err = machine::standard_error();
    // A parse error prints the message followed by the usage text.
    if (!options.error.empty()) {
        err.write("zephra: " + options.error + "\n" + zephra_app::UsageText());
        return 2;
    }
    if (options.help) {
        machine::standard_output().write(zephra_app::UsageText());
        return 0;
    }
    if (const std::string problem = zephra_app::SettleMachineChoice(options, "zephra", err); !problem.empty()) {
        err.say("zephra: " + problem);
        return 2;
    }
    if (const std::string problem = zephra_app::MachineDirProblem(options); !problem.empty()) {
        err.say("zephra: " + problem);
        return 2;
    }
#if ZEPHRA_DESKTOP
    // A snapshot always needs the desktop; otherwise the desktop is used only when a display is
    // present.
    if (!options.snapshot_folder.empty() || zephra_app::HasDisplay())
        return zephra_app::RunDesktop(options, argc, argv);
#else
    if (!options.snapshot_folder.empty()) {
        err.say("zephra: this build has no desktop (Qt) to draw the snapshot with");
        return 2;
    }
#endif
    const auto computer = zephra_app::PrepareMachine(options);
    // A scenario that does not load exits with 2, after PrepareMachine has reported it.
    return computer ? zephra_app::RunZephra(*computer) : 2;
}
