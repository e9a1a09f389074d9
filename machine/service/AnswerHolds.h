#pragma once
// Which port calls only read the machine, and how long the answer each gave holds: a program
// answers such a call again itself while the machine's generation is unchanged. Every other
// call may change the machine, and the service bumps the generation after it.

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "machine/Machine.h"

namespace machine::service {

// The hold of the answer `machine` just gave to `operation` with `arguments` (checked already),
// or nothing when the call is not a pure read.
std::optional<AnswerHold> answer_hold(const Machine& machine, const std::string& operation,
                                      const nlohmann::json& arguments);

}  // namespace machine::service
