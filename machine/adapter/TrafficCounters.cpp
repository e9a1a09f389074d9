/*
 * Counts bytes in each direction as rate times a per-second percentage times elapsed milliseconds.
 * The remainder below one byte is kept, so no traffic is lost between reads. Frame counts are
 * derived from bytes, and only the low 32 bits are reported, so the counters wrap.
 */
#include "machine/adapter/TrafficCounters.h"

#include <algorithm>

#include "machine/adapter/ByteFields.h"
#include "machine/adapter/PseudoRandom.h"

namespace machine {

namespace {
constexpr std::uint64_t kMeanFrameBytes = 512;
constexpr std::uint64_t kTxStream = 0x7478;
constexpr std::uint64_t kRxStream = 0x7278;
}  // namespace

TrafficCounters::TrafficCounters(const TrafficRates& rates, std::uint64_t seed)
    : m_state{{rates.tx_bytes_per_s, rates.start_tx_bytes, 0, kTxStream},
              {rates.rx_bytes_per_s, rates.start_rx_bytes, 0, kRxStream},
              seed,
              rates.variation_percent}
{
}

void TrafficCounters::add(TrafficDirection& direction, std::uint64_t second, std::uint64_t ms)
{
    const auto percent =
        static_cast<std::uint64_t>(100 + noise_offset(m_state.seed, direction.stream, second, m_state.variation_percent));
    // For example, 1000 bytes/s at 100% over 250 ms adds 25,000,000 units, which is 250 bytes with
    // no remainder.
    direction.fraction += direction.rate * percent * ms;
    direction.bytes += direction.fraction / kFractionUnits;
    direction.fraction %= kFractionUnits;
}

void TrafficCounters::accumulate(std::uint64_t from_ms, std::uint64_t to_ms)
{
    // Second by second, so the total does not depend on how often the counters are read.
    while (from_ms < to_ms) {
        const std::uint64_t second = from_ms / 1000;
        // Each chunk ends at the next whole second or at to_ms, so all of a chunk's milliseconds
        // share one noise percentage. For example, 1500 to 3200 splits into chunks of 500, 1000
        // and 200 ms.
        const std::uint64_t end = std::min(to_ms, (second + 1) * 1000);
        add(m_state.tx, second, end - from_ms);
        add(m_state.rx, second, end - from_ms);
        from_ms = end;
    }
}

void TrafficCounters::write(std::span<std::uint8_t> data) const
{
    const auto low32 = [](std::uint64_t v) { return static_cast<std::uint32_t>(v); };
    put_u32(data, 0, low32(m_state.tx.bytes / kMeanFrameBytes));
    put_u32(data, 4, low32(m_state.tx.bytes));
    put_u32(data, 8, 0);
    put_u32(data, 12, low32(m_state.rx.bytes / kMeanFrameBytes));
    put_u32(data, 16, low32(m_state.rx.bytes));
    put_u32(data, 20, 0);
}

}  // namespace machine
