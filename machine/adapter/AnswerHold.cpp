/*
 * Computes the part of a held answer that moves with the clock: either the signal level with its
 * noise, or the traffic counters counted forward from a saved state. A reader in another process
 * gets the same value the adapter would give at that time.
 */
#include "machine/adapter/AnswerHold.h"

#include "machine/adapter/ByteFields.h"
#include "machine/adapter/PseudoRandom.h"

namespace machine {

namespace {
constexpr std::uint64_t kNoiseSlotMs = 1000;
}

int signal_at(const SignalMotion& signal, std::uint64_t now_ms)
{
    // Noise is drawn once per whole second, so 2500 ms and 2999 ms share slot 2 and give the same
    // level.
    return signal.level_dbm + noise_offset(signal.seed, signal.stream, now_ms / kNoiseSlotMs, signal.noise_dbm);
}

void move_answer(const AnswerHold& hold, std::uint64_t now_ms, std::span<std::uint8_t> data)
{
    switch (hold.motion) {
    case AnswerHold::Motion::None:
        return;
    case AnswerHold::Motion::Signal:
        if (data.size() >= 4)
            put_u32(data, 0, static_cast<std::uint32_t>(signal_at(hold.signal, now_ms)));
        return;
    case AnswerHold::Motion::Traffic:
        // A copy of the held state is counted forward, so the hold itself never changes. A time
        // before from_ms leaves the answer as it was given.
        if (data.size() >= TrafficCounters::kRecordSize && now_ms >= hold.from_ms) {
            TrafficCounters counters(hold.traffic);
            counters.accumulate(hold.from_ms, now_ms);
            counters.write(data);
        }
        return;
    }
}

}  // namespace machine
