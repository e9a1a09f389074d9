/*
 * Checks that a capturing sink and a sink writing to a descriptor get the same bytes. say adds one
 * line end to each line, even an empty one, while write passes its text through unchanged.
 */
#include <gtest/gtest.h>

#include <string>

#include <fcntl.h>
#include <unistd.h>

#include "common/MessageSink.h"

namespace {

// Says the same things on any sink.
void SayTheLines(machine::MessageSink& sink)
{
    sink.say("first");
    sink.say("");
    sink.write("two\nlines\n");
    sink.say("last: with a colon");
}

constexpr const char* kSaid = "first\n\ntwo\nlines\nlast: with a colon\n";

TEST(MessageSink, EachLineGetsOneLineEndAndWrittenTextIsKeptAsItIs)
{
    machine::CapturingSink sink;
    SayTheLines(sink);
    EXPECT_EQ(sink.text(), kSaid);
    // clear drops what was captured, so later lines start fresh.
    sink.clear();
    sink.say("again");
    EXPECT_EQ(sink.text(), "again\n");
}

TEST(MessageSink, ADescriptorGetsTheSameBytes)
{
    int pipe_fds[2];
    ASSERT_EQ(pipe2(pipe_fds, O_CLOEXEC), 0);
    machine::DescriptorSink sink(pipe_fds[1]);
    SayTheLines(sink);
    ::close(pipe_fds[1]);
    std::string read_back;
    char chunk[64];
    for (ssize_t n; (n = ::read(pipe_fds[0], chunk, sizeof chunk)) > 0;)
        read_back.append(chunk, static_cast<std::size_t>(n));
    ::close(pipe_fds[0]);
    EXPECT_EQ(read_back, kSaid);
}

}  // namespace
