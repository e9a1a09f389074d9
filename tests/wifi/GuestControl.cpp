/*
 * Client side of the guest's control channel, which runs over two paths in the GUEST_CONTROL
 * directory. ask writes one request line to "request" and closes it, then reads lines from "reply"
 * until a line "end <status>" appears. must wraps ask and fails the test on a nonzero status;
 * status_value looks for one key=value line in the "status" reply.
 */
#include "GuestControl.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

namespace wifi_test {

std::string GuestReply::text() const
{
    // Joins with '\n' only between lines: {"a","b"} gives "a\nb", and no lines give "".
    std::string joined;
    for (const std::string& line : lines)
        joined += (joined.empty() ? "" : "\n") + line;
    return joined;
}

std::string GuestControl::directory()
{
    const char* dir = std::getenv("GUEST_CONTROL");
    return dir ? dir : "";
}

GuestControl::GuestControl(std::string directory) : m_directory(std::move(directory)) {}

GuestReply GuestControl::ask(const std::string& request) const
{
    GuestReply reply;
    {
        // Opening a FIFO blocks until the guest's side has it open too.
        std::ofstream out(m_directory + "/request");
        if (!out)
            return reply;
        out << request << '\n';
    }
    // If the reply ends without an "end " line, status stays -1 and the lines read so far are
    // kept.
    std::ifstream in(m_directory + "/reply");
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("end ", 0) == 0) {
            // The status is the number after "end ": "end 3" gives 3.
            reply.status = std::atoi(line.c_str() + 4);
            break;
        }
        reply.lines.push_back(line);
    }
    return reply;
}

GuestReply GuestControl::must(const std::string& request) const
{
    GuestReply reply = ask(request);
    EXPECT_EQ(reply.status, 0) << "guest: " << request << "\n" << reply.text();
    return reply;
}

std::string GuestControl::status_value(const std::string& key) const
{
    // rfind with position 0 is a prefix test; the first line that starts with key= wins, and its
    // text after the '=' is returned.
    for (const std::string& line : ask("status").lines)
        if (line.rfind(key + "=", 0) == 0)
            return line.substr(key.size() + 1);
    return "";
}

}  // namespace wifi_test
