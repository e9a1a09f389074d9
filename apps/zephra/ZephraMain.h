#pragma once
// Runs the program on its machine with a display: the wiring shared by every way of showing it.

#include <filesystem>
#include <memory>

#include "apps/zephra/Options.h"
#include "apps/zephra/ProgramMachine.h"
#include "apps/zephra/RuntimeWindowDirectory.h"

namespace fw {
class Presenter;
}

namespace zephra_app {

// The program's machine, chosen first: a service it starts comes up while the program opens its
// display. Null when the scenario is unusable (said on standard error; the exit code is 2).
std::unique_ptr<ProgramMachine> PrepareMachine(const Options& options);

// Runs the program until it ends and returns its exit code. `display` shows the windows; null
// runs headless, printing the tray icon's changes. The program's top-level windows are
// published in `window_folder`, where the user's other copies look for a running one.
int RunZephra(ProgramMachine& computer, fw::Presenter* display = nullptr,
              const std::filesystem::path& window_folder = RuntimeWindowDirectory::DefaultFolder());

}  // namespace zephra_app
