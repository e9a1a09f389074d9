#include "machine/service/HeldAnswers.h"

#include <utility>

#include "machine/service/PortCodec.h"

namespace machine::service {

namespace {

// Kept answers are few (a program repeats the same reads); past this many the oldest reads are
// no longer worth keeping and all go.
constexpr std::size_t kHeldLimit = 64;

}  // namespace

void HeldAnswers::share(std::unique_ptr<SharedMachineState> state, std::uint32_t slot)
{
    forget();
    m_shared = std::move(state);
    m_slot = slot;
}

void HeldAnswers::forget()
{
    m_shared.reset();
    m_held.clear();
}

const HeldAnswers::Held* HeldAnswers::find(std::string_view key, std::uint64_t now_ms) const
{
    const auto it = m_held.find(key);
    if (it == m_held.end() || it->second.generation != m_shared->generation() || now_ms >= it->second.hold.until_ms ||
        !m_shared->serving())
        return nullptr;
    return &it->second;
}

void HeldAnswers::keep(std::string key, const nlohmann::json& reply, std::any result)
{
    const auto hold = reply.find("k");
    const auto generation = reply.find("g");
    if (!m_shared || hold == reply.end() || generation == reply.end())
        return;
    try {
        Held held{std::move(result), generation->get<std::uint64_t>(), hold->get<AnswerHold>()};
        if (m_held.size() >= kHeldLimit)
            m_held.clear();
        m_held.insert_or_assign(std::move(key), std::move(held));
    } catch (const nlohmann::json::exception&) {
    }
}

}  // namespace machine::service
