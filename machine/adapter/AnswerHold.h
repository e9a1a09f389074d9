#pragma once
// How long an answer of the machine holds, for a reader in another process that answers a
// repeated read itself instead of asking again. An answer holds until the machine next changes
// (every change bumps the machine's generation, which such a reader watches) and, for an answer
// that follows the clock, until `until_ms`: the next moment the machine changes by itself (a
// radio event, the end of a scan). Meanwhile a value that moves with the clock (the signal's
// noise, the traffic counters) moves as `motion` says, the same function of the machine's clock
// the adapter itself follows.

#include <cstdint>
#include <limits>
#include <span>

#include "machine/adapter/TrafficCounters.h"

namespace machine {

// The signal of a network at the station: its level and the noise of each time slot.
struct SignalMotion {
    int level_dbm = 0;
    std::uint64_t seed = 0;
    std::uint64_t stream = 0;
    int noise_dbm = 0;
};

int signal_at(const SignalMotion& signal, std::uint64_t now_ms);

struct AnswerHold {
    static constexpr std::uint64_t kForever = std::numeric_limits<std::uint64_t>::max();
    enum class Motion : std::uint32_t { None = 0, Signal = 1, Traffic = 2 };

    std::uint64_t until_ms = kForever;
    Motion motion = Motion::None;
    SignalMotion signal;        // Motion::Signal: the answer is the signal's level in dBm
    std::uint64_t from_ms = 0;  // Motion::Traffic: the counters were as `traffic` at this time
    TrafficState traffic;
};

// Writes the answer's moving value at `now_ms` into `data` (an adapter answer, past the
// driver's record header); the rest of the answer stays as it was given.
void move_answer(const AnswerHold& hold, std::uint64_t now_ms, std::span<std::uint8_t> data);

}  // namespace machine
