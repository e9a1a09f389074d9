/*
 * Runs one simulated machine as a per-user service until it idles out or is signalled. RunService
 * checks the idle time, the scenario, the state folder and the runtime folder in turn. It then
 * claims the machine's endpoint, builds the Machine and listens, and only then reports readiness
 * on the starter's pipe and enters the service loop, saving the registry afterwards. g_service
 * lets the SIGINT and SIGTERM handler ask the running service to stop. Readiness owns the pipe
 * descriptor and closes it on every path.
 */
#include "apps/zephra-machine/ServiceMain.h"

#include <charconv>
#include <csignal>
#include <unistd.h>

#include "machine/Clock.h"
#include "machine/Machine.h"
#include "common/MessageSink.h"
#include "machine/Scenario.h"
#include "machine/StateDirectory.h"
#include "machine/service/MachineService.h"
#include "machine/service/ServiceEndpoint.h"
#include "machine/service/ServiceStarter.h"

namespace machine_app {

namespace {

// Points at the service only while run() executes; a signal outside that time finds nullptr and
// does nothing.
machine::service::MachineService* g_service = nullptr;

extern "C" void OnStopSignal(int)
{
    if (g_service != nullptr)
        g_service->stop();
}

void InstallStopSignals()
{
    // Zero flags and an empty mask: each handler blocks no other signal beyond its own while it
    // runs.
    struct sigaction action = {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
    // A log whose reader went away must not end the service.
    signal(SIGPIPE, SIG_IGN);
}

// Tells the program that started the service that it may connect now.
class Readiness {
public:
    // A text that does not start with a number leaves m_fd at -1, so nothing is written or closed.
    explicit Readiness(const std::string& fd_text)
    {
        if (!fd_text.empty())
            std::from_chars(fd_text.data(), fd_text.data() + fd_text.size(), m_fd);
    }
    ~Readiness() { close_pipe(); }
    Readiness(const Readiness&) = delete;
    Readiness& operator=(const Readiness&) = delete;

    void report()
    {
        // A second call finds m_fd at -1, since the first closed the pipe, so the byte is written
        // at most once.
        if (m_fd < 0)
            return;
        const char byte = machine::service::kReadyByte;
        // The write's result is ignored: the pipe is closed either way.
        [[maybe_unused]] const ssize_t n = write(m_fd, &byte, 1);
        close_pipe();
    }

private:
    void close_pipe()
    {
        if (m_fd >= 0)
            close(m_fd);
        // Reset so that the destructor after a report never closes the descriptor twice.
        m_fd = -1;
    }
    int m_fd = -1;
};

int Fail(const std::string& message, int code)
{
    machine::standard_error().say("zephra-machine: " + message);
    return code;
}

}  // namespace

int RunService(const MachineOptions& options)
{
    // Closed unreported on every early return: the starter sees the end of the pipe at once.
    Readiness readiness(options.ready_fd);
    // A bad --idle-stop or scenario is a command-line fault (status 2); folder and endpoint
    // problems give 1.
    const std::optional<std::uint64_t> idle_stop_ms = IdleStopMs(options);
    if (!idle_stop_ms)
        return Fail("--idle-stop needs a number of seconds, not \"" + options.idle_stop + "\"", 2);
    machine::Scenario scenario = machine::default_scenario();
    if (!options.scenario_file.empty()) {
        machine::ScenarioLoad load = machine::load_scenario_file(options.scenario_file);
        if (!load.scenario)
            return Fail("cannot use scenario " + options.scenario_file + ": " + load.error, 2);
        scenario = *load.scenario;
    }
    const std::string directory = MachineDirectory(options);
    if (directory.empty())
        return Fail("neither XDG_STATE_HOME nor HOME is set: the machine has no directory to be kept in", 1);
    // Its keys and settings are not the service's to give up: it keeps them in a folder of the
    // user's alone, or not at all.
    if (const machine::PrivateFolder state = machine::open_state_directory(directory); !state.usable())
        return Fail(state.problem(), 1);

    const auto folder = machine::service::runtime_folder();
    if (const std::string problem = machine::service::prepare_runtime_folder(folder); !problem.empty())
        return Fail(problem, 1);
    machine::service::MachineService service(machine::standard_error());
    std::string error;
    switch (service.claim(machine::service::endpoint_for(folder, directory), error)) {
    case machine::service::MachineService::Claim::Failed:
        return Fail(error, 1);
    case machine::service::MachineService::Claim::AlreadyRunning:
        // Another service already serves this machine, so this one tells its starter to connect
        // there and exits with success.
        readiness.report();
        return 0;
    case machine::service::MachineService::Claim::Claimed:
        break;
    }

    machine::RealClock clock;
    // Built only after the endpoint is claimed, so a process that finds a service running never
    // opens the machine's state.
    machine::Machine computer(scenario, clock, {directory, options.fresh});
    if (const std::string problem = service.listen(); !problem.empty())
        return Fail(problem, 1);
    g_service = &service;
    InstallStopSignals();
    // Reported only once listen has succeeded, so the starter's connection finds the socket.
    readiness.report();
    service.run(computer, *idle_stop_ms);
    g_service = nullptr;
    // Reached after run returns, whether by the idle timeout or a stop signal, so the registry is
    // saved in both cases.
    computer.registry().save();
    return 0;
}

}  // namespace machine_app
