// An answer and its hold, moved along the clock by another reader, give what the adapter
// itself answers at every moment until the hold ends: through noise slots, traffic seconds,
// a scan's end and the world's events.
#include "AdapterFixture.h"

#include "machine/adapter/AnswerHold.h"

namespace adapter_test {
namespace {

using namespace machine::oid;

struct HeldQuery {
    const char* name;
    std::uint32_t oid;
    std::size_t size;
};

class AnswerHolds : public AdapterTest, public ::testing::WithParamInterface<HeldQuery> {};

TEST_P(AnswerHolds, AMovedAnswerIsTheAdaptersUntilItsHoldEnds)
{
    auto world = small_world();
    world["noise_dbm"] = 4;
    world["events"] = R"([{"at_ms": 3100, "signal_dbm": {"02:00:00:00:00:01": -62}},
                          {"at_ms": 6900, "switch_off": ["02:00:00:00:00:01"]},
                          {"at_ms": 8200, "switch_on": ["02:00:00:00:00:01"]}])"_json;
    make(world);
    const HeldQuery query = GetParam();

    std::vector<std::uint8_t> held = query_bytes(query.oid, query.size);
    std::optional<machine::AnswerHold> hold = adapter->hold(query.oid);
    ASSERT_TRUE(hold);
    int holds = 1;
    bool moved = false;
    while (clock.now_ms() < 12000) {
        clock.advance(137);
        const std::vector<std::uint8_t> now = query_bytes(query.oid, query.size);
        if (clock.now_ms() >= hold->until_ms) {
            held = now;
            hold = adapter->hold(query.oid);
            ASSERT_TRUE(hold);
            ++holds;
            continue;
        }
        std::vector<std::uint8_t> answer = held;
        machine::move_answer(*hold, clock.now_ms(), answer);
        ASSERT_EQ(answer, now) << "at " << clock.now_ms() << " ms";
        moved = moved || answer != held;
    }
    // The scan's end and the three events each end a hold.
    EXPECT_GE(holds, 5);
    if (query.oid == kRssi || query.oid == kTrafficCounters) {
        EXPECT_TRUE(moved) << "the answer never moved with the clock";
    }
}

INSTANTIATE_TEST_SUITE_P(Queries, AnswerHolds,
                         ::testing::Values(HeldQuery{"Signal", kRssi, 4}, HeldQuery{"Traffic", kTrafficCounters, 24},
                                           HeldQuery{"Link", kLinkState, 4}, HeldQuery{"Bssid", kBssid, 6},
                                           HeldQuery{"ScanList", kBssidList, 3000}),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace adapter_test
