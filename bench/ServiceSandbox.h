#pragma once
// A machine service of the benchmarks' own: a temporary runtime folder and machine directory,
// and the service of that machine, started on demand as the programs start it.

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/file.h>
#include <unistd.h>

#include "machine/service/RemoteMachine.h"
#include "machine/service/ServiceEndpoint.h"
#include "machine/service/ServiceStarter.h"

namespace bench {

namespace fs = std::filesystem;

// A temporary runtime folder and machine directory, and the service of that machine.
class ServiceSandbox {
public:
    ServiceSandbox()
    {
        char pattern[] = "/tmp/zephra-service-bench-XXXXXX";
        m_root = mkdtemp(pattern);
        setenv("XDG_RUNTIME_DIR", (m_root / "run").c_str(), 1);
        machine::service::prepare_runtime_folder(machine::service::runtime_folder());
        m_endpoint = machine::service::endpoint_for(machine::service::runtime_folder(), (m_root / "machine").string());
    }
    ~ServiceSandbox()
    {
        Stop();
        std::error_code ignored;
        fs::remove_all(m_root, ignored);
    }

    std::string Start(machine::service::RemoteMachine& client) const
    {
        return machine::service::connect_or_start(
            client, {std::string(ZEPHRA_BIN_DIR) + "/zephra-machine", {"--machine-dir", (m_root / "machine").string()}, m_endpoint.log.string()},
            5000);
    }

    // Ends the service and waits until it has let go of the machine.
    void Stop() const
    {
        const int fd = open(m_endpoint.lock.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            return;
        pid_t pid = 0;
        std::ifstream(m_endpoint.lock) >> pid;
        if (pid > 0 && flock(fd, LOCK_EX | LOCK_NB) != 0) {
            kill(pid, SIGTERM);
            flock(fd, LOCK_EX);
        }
        close(fd);
    }

    const fs::path& socket() const { return m_endpoint.socket; }

private:
    fs::path m_root;
    machine::service::ServiceEndpoint m_endpoint;
};

}  // namespace bench
