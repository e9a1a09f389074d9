#pragma once
// The answers a client of the machine service keeps. A read whose answer the service said holds
// is answered again from here while the machine's generation in the shared state is unchanged,
// the service serves and the machine's clock is before the answer's limit. Answers are kept
// decoded, as the type their call returns, so that answering one again costs a copy and no
// decoding. A device request so answered is logged through this program's ring of the shared
// state, which the service adds to the driver's log.

#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "machine/MachineTypes.h"
#include "machine/adapter/AnswerHold.h"
#include "machine/service/SharedMachineState.h"

namespace machine::service {

class HeldAnswers {
public:
    // An answer that holds, with the generation it holds for.
    struct Held {
        std::any result;
        std::uint64_t generation = 0;
        AnswerHold hold;
    };

    // Keeps answers for the service whose shared state `state` is, in which `slot` is this
    // program's ring; what was kept before goes. A null state keeps nothing.
    void share(std::unique_ptr<SharedMachineState> state, std::uint32_t slot);
    // Keeps nothing until the next share, as when the service went.
    void forget();
    bool sharing() const { return m_shared != nullptr; }
    // The machine's clock as the service reads it; only while sharing.
    std::uint64_t now_ms() const { return m_shared->now_ms(); }

    // The kept answer to the call `key` names, when it still holds at `now_ms`; only while sharing.
    const Held* find(std::string_view key, std::uint64_t now_ms) const;
    // Keeps `result`, the decoded answer of `reply`, when the service said it holds.
    void keep(std::string key, const nlohmann::json& reply, std::any result);
    // Notes a device request answered from a kept answer in this program's ring; false when the
    // ring is full or the request too long, and the request is to go to the service instead.
    bool log(const LoggedRequest& request) { return m_shared->log(m_slot, request); }

private:
    std::unique_ptr<SharedMachineState> m_shared;
    std::uint32_t m_slot = 0;
    // Looked up by a key built in the caller's buffer, without making a string of it.
    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
    };
    std::unordered_map<std::string, Held, KeyHash, std::equal_to<>> m_held;
};

}  // namespace machine::service
