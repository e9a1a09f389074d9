#pragma once
// A machine on virtual time, installed for the platform's calls while the fixture lives; its
// shell only records what it opens and runs.

#include "machine/Clock.h"
#include "machine/Machine.h"
#include "machine/Scenario.h"
#include "platform/MachineScope.h"
#include "platform/MessageBox.h"

namespace zephra_test {

class MachineFixture {
public:
    explicit MachineFixture(const machine::Scenario& scenario = machine::default_scenario())
        : machine(machine::with_recording_shell(scenario), clock), scope(machine)
    {
    }

    machine::VirtualClock clock;
    machine::Machine machine;
    platform::MachineScope scope;
    platform::MessageBoxCapture messages;
};

}  // namespace zephra_test
