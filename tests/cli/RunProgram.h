#pragma once
// A built program run as a person runs it: headless, in a folder of the test's, with its own
// state and run-time folders; what it says on standard error is kept.

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace cli_test {

struct Outcome {
    int status = -1;  // as wait() reports it
    std::string errors;
};

// Runs `program` (from ZEPHRA_BIN_DIR) in `folder`; one that has not ended after
// `timeout_seconds` is ended, and its status says so (124).
inline Outcome RunProgram(const std::string& folder, const std::string& program, const std::vector<std::string>& args,
                          int timeout_seconds = 60)
{
    std::string command = "cd '" + folder + "' && env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM XDG_STATE_HOME='" +
                          folder + "/state' XDG_RUNTIME_DIR='" + folder + "/run' timeout " +
                          std::to_string(timeout_seconds) + " " ZEPHRA_BIN_DIR "/" + program;
    for (const std::string& arg : args)
        command += " '" + arg + "'";
    command += " 2>&1 >/dev/null";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    Outcome run;
    char buffer[512];
    while (pipe && std::fgets(buffer, sizeof buffer, pipe.get()) != nullptr)
        run.errors += buffer;
    run.status = pipe ? pclose(pipe.release()) : -1;
    return run;
}

}  // namespace cli_test
