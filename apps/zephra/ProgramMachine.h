#pragma once
// The machine a program runs on: this computer's own (--host); or the machine service's, started on demand when none runs,
// so that the program and the device manager share one adapter and one registry; or one of
// the program's own (--in-process, a snapshot, or when the service cannot be had).

#include <memory>
#include <optional>
#include <string>

#include "apps/zephra/Options.h"
#include "machine/Clock.h"
#include "machine/Machine.h"
#include "machine/PrivateFolder.h"
#include "common/MessageSink.h"
#include "machine/host/HostMachine.h"
#include "machine/service/RemoteMachine.h"
#include "machine/service/ServiceEndpoint.h"
#include "machine/service/ServiceStarter.h"

namespace zephra_app {

class ProgramMachine {
public:
    // Connects to the service, or starts it and returns while it comes up, so that the program
    // opens its display meanwhile. `program` names the program in what it says on `err` when it
    // falls back to a machine of its own.
    ProgramMachine(const Options& options, const machine::Scenario& scenario, const char* program,
                   machine::MessageSink& err);

    // The machine; the first call waits for a service start still under way.
    ~ProgramMachine();
    ProgramMachine(const ProgramMachine&) = delete;
    ProgramMachine& operator=(const ProgramMachine&) = delete;

    machine::MachinePort& port();
    // Real, but virtual for a snapshot: its pictures need no waiting on the design's sleeps.
    machine::Clock& clock() { return *m_clock; }
    // Whether the run-time folder is not the user's alone: it has then been said.
    bool runtime_folder_refused() const { return m_runtime_folder_refused; }

private:
    std::unique_ptr<machine::Clock> m_clock;
    machine::Scenario m_scenario;
    machine::MachineStorage m_storage;
    std::string m_program;
    machine::MessageSink& m_err;
    std::optional<machine::service::ServiceEndpoint> m_endpoint;
    std::unique_ptr<machine::service::RemoteMachine> m_remote;
    std::unique_ptr<machine::service::ServiceStart> m_start;
    std::string m_problem;  // why the service cannot be had
    bool m_runtime_folder_refused = false;
    std::unique_ptr<machine::Machine> m_local;
    // This computer's own machine (--host): real hardware needs no service, the kernel and
    // wpa_supplicant being shared by every program already.
    std::unique_ptr<machine::host::HostMachine> m_host;
    // Where its wpa_supplicant client sockets are bound when the run-time folder is refused.
    machine::PrivateFolder m_client_folder;
};

}  // namespace zephra_app
