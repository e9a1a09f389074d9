#include "machine/service/AnswerHolds.h"

#include "machine/service/PortCodec.h"
#include "machine/service/PortOperations.h"

namespace machine::service {

std::optional<AnswerHold> answer_hold(const Machine& machine, const std::string& operation,
                                      const nlohmann::json& arguments)
{
    namespace op = port_op;
    // What the IP stack and the device installer list changes only with the machine.
    if (operation == op::kIpAdapters || operation == op::kNetworkParams || operation == op::kPresentClassDevices)
        return AnswerHold{};
    // An allocation check counts the allocations while an allocation fault waits for its turn.
    if (operation == op::kPermitAllocation)
        return machine.faults().allocations_before_failure < 0 ? std::optional<AnswerHold>(AnswerHold{}) : std::nullopt;
    if (operation == op::kDeviceControl)
        return machine.device_control_hold(arguments.at(0).get<std::uint32_t>(), arguments.at(1).get<std::uint32_t>(),
                                           bytes_of(arguments.at(2)), arguments.at(3).get<std::uint32_t>(),
                                           arguments.at(4).get<std::uint32_t>());
    return std::nullopt;
}

}  // namespace machine::service
