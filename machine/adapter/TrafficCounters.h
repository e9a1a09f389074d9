#pragma once
// The adapter's six 32-bit traffic counters. They grow only while the station is joined,
// at the scenario's rates with a little variation from second to second, and wrap.

#include <cstdint>
#include <span>

#include "machine/adapter/WirelessScenario.h"

namespace machine {

// One direction's count: its rate, the bytes counted and the part of a byte not yet whole.
struct TrafficDirection {
    std::uint64_t rate = 0;
    std::uint64_t bytes = 0;
    std::uint64_t fraction = 0;  // of a byte, in units of TrafficCounters::kFractionUnits
    std::uint64_t stream = 0;    // the noise stream of its variation
};

struct TrafficState {
    TrafficDirection tx;
    TrafficDirection rx;
    std::uint64_t seed = 0;
    int variation_percent = 0;
};

class TrafficCounters {
public:
    TrafficCounters(const TrafficRates& rates, std::uint64_t seed);
    explicit TrafficCounters(const TrafficState& state) : m_state(state) {}
    // All there is to the counters: the same state counts on the same way in any process.
    const TrafficState& state() const { return m_state; }

    // Adds the traffic of the interval [from_ms, to_ms).
    void accumulate(std::uint64_t from_ms, std::uint64_t to_ms);
    // The 24-byte answer: tx frames, tx bytes, tx errors, rx frames, rx bytes, rx errors.
    void write(std::span<std::uint8_t> data) const;

    // New rates from now on; what was counted stays.
    void set_rates(std::uint64_t tx_bytes_per_s, std::uint64_t rx_bytes_per_s)
    {
        m_state.tx.rate = tx_bytes_per_s;
        m_state.rx.rate = rx_bytes_per_s;
    }

    std::uint32_t tx_bytes() const { return static_cast<std::uint32_t>(m_state.tx.bytes); }
    std::uint32_t rx_bytes() const { return static_cast<std::uint32_t>(m_state.rx.bytes); }

    static constexpr std::size_t kRecordSize = 24;
    // rate (bytes/s) x percent x ms gives bytes in these units.
    static constexpr std::uint64_t kFractionUnits = 100 * 1000;

private:
    void add(TrafficDirection& direction, std::uint64_t second, std::uint64_t ms);

    TrafficState m_state;
};

}  // namespace machine
