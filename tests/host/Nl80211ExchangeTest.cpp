/*
 * Checks that Nl80211Exchange takes, from everything queued on a netlink socket, only the kernel's
 * replies to its own request. Messages are built with libnl as answers, dump parts, dump ends or
 * errors, joined into datagrams and pushed onto a NetlinkFeed. take() then runs one exchange over
 * the feed and returns the interface indexes its callback saw, together with the exchange's
 * result. The rows vary sequence, port, sender and family to show what is skipped, and how a get,
 * a dump, an error, an acknowledgement or a failed receive ends a request.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include <linux/nl80211.h>

#include "NetlinkFeed.h"
#include "machine/host/Nl80211Attributes.h"

namespace {

using namespace machine::host;
using host_test::bytes_of;
using host_test::Datagram;
using host_test::NetlinkFeed;

// Used both as the message type of every answer and as the family the exchange expects, so any
// other type marks another family's message.
constexpr int kFamily = 28;
constexpr std::uint32_t kPort = 0x2a0001;
constexpr std::uint32_t kSequence = 100;  // the request's
constexpr std::uint32_t kStale = 99;      // the request's before it, which ended partway

struct Message {
    enum Kind { Answer, Part, Done, Error } kind = Answer;
    std::uint32_t ifindex = 0;  // an answer's or part's, to tell them apart
    std::uint32_t sequence = kSequence;
    std::uint32_t port = kPort;
    int type = kFamily;
    int error = 0;  // an error's; 0 acknowledges
};

Message answer(std::uint32_t ifindex, std::uint32_t sequence = kSequence) { return {Message::Answer, ifindex, sequence}; }
Message part(std::uint32_t ifindex, std::uint32_t sequence = kSequence) { return {Message::Part, ifindex, sequence}; }
Message done(std::uint32_t sequence = kSequence) { return {Message::Done, 0, sequence}; }
Message error(int number, std::uint32_t sequence = kSequence) { return {Message::Error, 0, sequence, kPort, 0, number}; }

// Serialises one Message as a whole netlink message, header included, unlike the bare attribute
// streams the readers take.
std::vector<std::uint8_t> bytes(const Message& m)
{
    nl_msg* message = nlmsg_alloc();
    switch (m.kind) {
    case Message::Answer:
    case Message::Part:
        // Only parts carry NLM_F_MULTI, which marks them as pieces of a dump; an answer is a
        // single message.
        genlmsg_put(message, m.port, m.sequence, m.type, 0, m.kind == Message::Part ? NLM_F_MULTI : 0,
                    NL80211_CMD_NEW_INTERFACE, 0);
        nla_put_u32(message, NL80211_ATTR_IFINDEX, m.ifindex);
        break;
    case Message::Done:
        // A dump's end carries an int payload and the same multi flag as its parts.
        nlmsg_put(message, m.port, m.sequence, NLMSG_DONE, sizeof(int), NLM_F_MULTI);
        break;
    case Message::Error: {
        // An error or acknowledgement echoes the request's header, with its sequence and port,
        // after the error number; 0 there means success.
        nlmsghdr* header = nlmsg_put(message, m.port, m.sequence, NLMSG_ERROR, sizeof(nlmsgerr), 0);
        auto* body = static_cast<nlmsgerr*>(nlmsg_data(header));
        body->error = m.error;
        body->msg.nlmsg_len = NLMSG_HDRLEN;
        body->msg.nlmsg_type = static_cast<std::uint16_t>(kFamily);
        body->msg.nlmsg_seq = m.sequence;
        body->msg.nlmsg_pid = m.port;
        break;
    }
    }
    return bytes_of(message);
}

// Sender 0 is the kernel's address; the rows pass another value to make a datagram the exchange
// must ignore.
Datagram datagram(const std::vector<Message>& messages, std::uint32_t sender = 0)
{
    Datagram result{sender, {}};
    for (const Message& m : messages) {
        const auto b = bytes(m);
        result.bytes.insert(result.bytes.end(), b.begin(), b.end());
    }
    return result;
}

// Receives one request's answers from `feed`: the interface index of each answer taken.
std::pair<std::vector<std::uint32_t>, int> take(NetlinkFeed& feed, std::uint32_t sequence, bool dump)
{
    std::vector<std::uint32_t> taken;
    // The callback runs once for each message taken, with that message's attributes. A message
    // whose attributes fail to parse is still recorded, as index 0, so a row can see that it was
    // taken.
    Nl80211Exchange exchange({kFamily, sequence, kPort, dump}, [&](std::span<const std::uint8_t> attributes) {
        const auto info = parse_interface(attributes);
        taken.push_back(info ? info->ifindex : 0);
    });
    // The rows expect 0 on success and the kernel's negative error number on an error. They expect
    // -EIO when a receive fails, or when the feed runs dry before the request is answered.
    const int result = feed.receive(exchange);
    return {taken, result};
}

struct Row {
    std::string name;
    bool dump;
    std::vector<Datagram> datagrams;
    std::vector<std::uint32_t> taken;
    int result;
};

// Lets gtest identify a failing row by its name instead of dumping its contents.
void PrintTo(const Row& row, std::ostream* out) { *out << row.name; }

class Replies : public testing::TestWithParam<Row> {};

TEST_P(Replies, ARequestTakesOnlyTheKernelsRepliesToItself)
{
    const Row& row = GetParam();
    NetlinkFeed feed;
    for (const Datagram& d : row.datagrams)
        feed.push(d);
    const auto [taken, result] = take(feed, kSequence, row.dump);
    EXPECT_EQ(taken, row.taken);
    EXPECT_EQ(result, row.result);
}

// Each helper returns a changed copy through the comma operator, so every other row keeps the
// default port and family.
Message to_port(std::uint32_t port, Message m) { return m.port = port, m; }
Message of_family(int type, Message m) { return m.type = type, m; }

// A get stops at its first answer, even when a second answer shares its datagram. A dump goes on
// across datagrams until its own end and skips stale parts mixed in among its own. A failed
// receive ends the request with -EIO before the answer queued behind it, and so does a feed
// holding only stale replies.
INSTANTIATE_TEST_SUITE_P(
    Rows, Replies,
    testing::Values(
        Row{"AGetTakesItsAnswer", false, {datagram({answer(7)})}, {7}, 0},
        Row{"AStaleAnswerIsSkipped", false, {datagram({answer(5, kStale)}), datagram({answer(7)})}, {7}, 0},
        Row{"TheRestOfAnEndedDumpIsSkipped", false,
            {datagram({part(5, kStale), part(6, kStale), done(kStale)}), datagram({answer(7)})}, {7}, 0},
        Row{"AStaleErrorIsSkipped", false, {datagram({error(-ENODEV, kStale)}), datagram({answer(7)})}, {7}, 0},
        Row{"AStaleAcknowledgementIsSkipped", false, {datagram({error(0, kStale)}), datagram({answer(7)})}, {7}, 0},
        Row{"AnAnswerToAnotherPortIsSkipped", false,
            {datagram({to_port(kPort + 1, answer(5))}), datagram({answer(7)})}, {7}, 0},
        Row{"AMessageNotFromTheKernelIsSkipped", false, {datagram({answer(5)}, 4242), datagram({answer(7)})}, {7}, 0},
        Row{"AnotherFamilysMessageIsSkipped", false,
            {datagram({of_family(kFamily + 1, answer(5))}), datagram({answer(7)})}, {7}, 0},
        Row{"AGetTakesOneAnswer", false, {datagram({answer(7), answer(8)})}, {7}, 0},
        Row{"TheKernelsErrorEndsTheRequest", false, {datagram({error(-ENODEV)})}, {}, -ENODEV},
        Row{"AnAcknowledgementEndsTheRequest", false, {datagram({error(0)})}, {}, 0},
        Row{"AStaleAcknowledgementDoesNotAnswerAChange", false,
            {datagram({error(0, kStale)}), datagram({error(-EINVAL)})}, {}, -EINVAL},
        Row{"ADumpTakesItsPartsUntilItsEnd", true,
            {datagram({part(1), part(5, kStale), part(2)}), datagram({part(3), done()})}, {1, 2, 3}, 0},
        Row{"AStaleEndDoesNotEndADump", true, {datagram({done(kStale)}), datagram({part(1), done()})}, {1}, 0},
        Row{"AnErrorEndsADump", true, {datagram({part(1), error(-EBUSY)})}, {1}, -EBUSY},
        Row{"AFailedReceiveLeavesItUnanswered", false, {Datagram{0, {}, true}, datagram({answer(7)})}, {}, -EIO},
        Row{"NothingButStaleRepliesLeavesItUnanswered", true, {datagram({part(5, kStale), done(kStale)})}, {}, -EIO}),
    [](const testing::TestParamInfo<Row>& row) { return row.param.name; });

// A dump whose receive fails partway leaves its other parts queued: the next request, on the
// same socket, skips them and takes its own answer, and the one after it finds nothing stale.
TEST(Replies, TheRequestAfterADumpEndedPartwayTakesItsOwnAnswer)
{
    NetlinkFeed feed;
    feed.push(datagram({part(1, kStale)}));
    feed.push(Datagram{0, {}, true});
    feed.push(datagram({part(2, kStale), part(3, kStale)}));
    feed.push(datagram({done(kStale)}));
    feed.push(datagram({answer(7)}));
    feed.push(datagram({answer(8, kSequence + 1)}));

    // The stale dump takes part 1; the failed receive then ends it with -EIO and leaves parts 2
    // and 3 and their end still queued.
    EXPECT_EQ(take(feed, kStale, true), std::make_pair(std::vector<std::uint32_t>{1}, -EIO));
    // Must skip the two leftover datagrams of stale parts and their end before it reaches its own
    // answer 7.
    EXPECT_EQ(take(feed, kSequence, false), std::make_pair(std::vector<std::uint32_t>{7}, 0));
    EXPECT_EQ(take(feed, kSequence + 1, false), std::make_pair(std::vector<std::uint32_t>{8}, 0));
    // An empty feed shows that the third request took exactly its own answer and found nothing
    // stale left before it.
    EXPECT_TRUE(feed.empty());
}

}  // namespace
