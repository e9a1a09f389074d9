// A program reads from the shared state alone whether the service that made it still serves:
// however the service ends, every program that still maps its file sees it gone, the first to
// look as well as the next.
#include <csignal>
#include <filesystem>
#include <gtest/gtest.h>
#include <ostream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "machine/service/SharedMachineState.h"

namespace service_test {
namespace {

namespace fs = std::filesystem;
using machine::service::SharedMachineState;

// The three ways a service's life ends here: its object is destroyed while the creating thread
// lives on, the thread that created it returns, or its whole process is killed with SIGKILL so no
// destructor runs.
enum class End { ServiceLetsGo, ThreadEnds, ProcessKilled };

struct LifeCase {
    const char* name;
    End end;
};

// Googletest calls this overload to print a parameter, so a failing case is shown by its name
// alone.
void PrintTo(const LifeCase& c, std::ostream* out) { *out << c.name; }

class SharedStateLife : public ::testing::TestWithParam<LifeCase> {
protected:
    void SetUp() override
    {
        // The process id in the folder name keeps test processes running at once from sharing one
        // state file; TearDown removes the folder with everything in it.
        m_dir = fs::temp_directory_path() / ("zephra-life-" + std::to_string(getpid()));
        fs::create_directories(m_dir);
        m_path = m_dir / "machine.state";
    }
    void TearDown() override { fs::remove_all(m_dir); }

    fs::path m_dir;
    fs::path m_path;
};

TEST_P(SharedStateLife, AProgramSeesTheServiceGoneHoweverItEnds)
{
    // Declared outside the switch so the checks after it see both readers; both open the file
    // while the service still serves and both are checked once it has ended.
    std::unique_ptr<SharedMachineState> program;
    std::unique_ptr<SharedMachineState> next;
    switch (GetParam().end) {
    case End::ServiceLetsGo: {
        auto service = SharedMachineState::create(m_path, 0);
        ASSERT_NE(service, nullptr);
        program = SharedMachineState::open(m_path);
        next = SharedMachineState::open(m_path);
        ASSERT_NE(program, nullptr);
        ASSERT_NE(next, nullptr);
        EXPECT_TRUE(program->serving());
        // Ends the service in this thread while both readers stay mapped.
        service.reset();
        break;
    }
    case End::ThreadEnds: {
        std::unique_ptr<SharedMachineState> service;
        // The state is created on a thread that returns at once; join makes the assignment visible
        // here before service is read.
        std::thread([&] { service = SharedMachineState::create(m_path, 0); }).join();
        ASSERT_NE(service, nullptr);
        program = SharedMachineState::open(m_path);
        next = SharedMachineState::open(m_path);
        ASSERT_NE(program, nullptr);
        ASSERT_NE(next, nullptr);
        // The state outlives the thread that served it, as a service's does in a test's thread.
        EXPECT_FALSE(program->serving());
        EXPECT_FALSE(next->serving());
        // The service object is still held, yet both readers already see it gone, so the checks
        // after the switch would only repeat these; returning destroys it before the readers,
        // which were made earlier.
        return;
    }
    case End::ProcessKilled: {
        int ready[2];
        // The pipe lets the parent wait until the child has made the state file; the child sends
        // one byte, 1 if create succeeded and 0 if not.
        ASSERT_EQ(pipe(ready), 0);
        const pid_t child = fork();
        if (child == 0) {
            auto service = SharedMachineState::create(m_path, 0);
            const char made = service != nullptr ? 1 : 0;
            [[maybe_unused]] const ssize_t n = write(ready[1], &made, 1);
            // The child serves, blocked here, until SIGKILL arrives; _exit after it would leave
            // without running the destructors and exit handlers copied from the parent.
            pause();
            _exit(0);
        }
        char made = 0;
        ASSERT_EQ(read(ready[0], &made, 1), 1);
        close(ready[0]);
        close(ready[1]);
        ASSERT_EQ(made, 1);
        program = SharedMachineState::open(m_path);
        next = SharedMachineState::open(m_path);
        ASSERT_NE(program, nullptr);
        ASSERT_NE(next, nullptr);
        EXPECT_TRUE(program->serving());
        // SIGKILL cannot be caught, so the service gets no chance to mark its own end.
        kill(child, SIGKILL);
        int status = 0;
        // Reaps the child so it has fully ended, leaving no zombie, before the readers are
        // checked.
        waitpid(child, &status, 0);
        break;
    }
    }
    EXPECT_FALSE(program->serving());
    EXPECT_FALSE(next->serving());
}

// The generator gives each row its own test name, such as
// Ends/SharedStateLife.AProgramSeesTheServiceGoneHoweverItEnds/ProcessKilled.
INSTANTIATE_TEST_SUITE_P(Ends, SharedStateLife,
                         ::testing::Values(LifeCase{"ServiceLetsGo", End::ServiceLetsGo},
                                           LifeCase{"ThreadEnds", End::ThreadEnds},
                                           LifeCase{"ProcessKilled", End::ProcessKilled}),
                         [](const ::testing::TestParamInfo<LifeCase>& c) { return std::string(c.param.name); });

}  // namespace
}  // namespace service_test
