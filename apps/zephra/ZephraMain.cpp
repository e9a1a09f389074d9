/*
 * Builds the program's machine from its scenario and then runs the program with a window directory
 * and a presenter installed for the whole process. The previous directory and presenter are
 * restored once the application object is gone.
 */
#include "apps/zephra/ZephraMain.h"

#include <optional>

#include "apps/zephra/ConsolePresenter.h"
#include "apps/zephra/ProgramMachine.h"
#include "apps/zephra/ProgramPresenter.h"
#include "apps/zephra/RuntimeWindowDirectory.h"
#include "apps/zephra/StopSignals.h"
#include "framework/ResourceModule.h"
#include "machine/Clock.h"
#include "machine/Machine.h"
#include "common/MessageSink.h"
#include "machine/Scenario.h"
#include "platform/MachineScope.h"
#include "resources/ProgramResources.h"
#include "shell/Zephra.h"

namespace zephra_app {

namespace {

std::optional<machine::Scenario> LoadScenario(const Options& options)
{
    // With no scenario file, the built-in default is used.
    if (options.scenario_file.empty())
        return machine::default_scenario();
    machine::ScenarioLoad load = machine::load_scenario_file(options.scenario_file);
    // A file that does not load is reported here and yields no scenario.
    if (!load.scenario)
        machine::standard_error().say("zephra: " + load.error);  // it names the file
    return load.scenario;
}

}  // namespace

std::unique_ptr<ProgramMachine> PrepareMachine(const Options& options)
{
    const std::optional<machine::Scenario> scenario = LoadScenario(options);
    // The caller turns a null machine into exit code 2.
    if (!scenario)
        return nullptr;
    // The machine builds its adapter from the scenario's radio world, checked when it was read.
    return std::make_unique<ProgramMachine>(options, *scenario, "zephra", machine::standard_error());
}

int RunZephra(ProgramMachine& computer, fw::Presenter* display, const std::filesystem::path& window_folder)
{
    // The machine's port and clock serve the framework for as long as this scope lives.
    platform::MachineScope scope(computer.port(), computer.clock());
    fw::SetProgramModule(&zephra::ProgramResources());

    // A refused run-time folder is said once: by the machine, when it has said it already.
    machine::CapturingSink said_already;
    // When the machine has already reported a refused folder, the directory's own report goes to a
    // sink that is never printed.
    RuntimeWindowDirectory directory(window_folder, computer.runtime_folder_refused() ? said_already
                                                                                      : machine::standard_error());
    fw::WindowDirectory* previous_directory = fw::SetWindowDirectory(&directory);
    ConsolePresenter console(machine::standard_output(), machine::standard_error());
    // Without a display, the console presenter prints to standard output and error.
    ProgramPresenter presenter(display != nullptr ? *display : console, directory);
    fw::Presenter* previous_presenter = fw::SetPresenter(&presenter);
    InstallStopSignals();

    int exit_code = 0;
    {
        // The application lives in its own block so that it is destroyed while its presenter and
        // directory are still installed.
        CZephraApp app;
        exit_code = fw::RunApplication(app);
    }
    // Restored in the reverse order of installing. The directory then withdraws its remaining
    // entries when it is destroyed at the end of the function.
    fw::SetPresenter(previous_presenter);
    fw::SetWindowDirectory(previous_directory);
    return exit_code;
}

}  // namespace zephra_app
