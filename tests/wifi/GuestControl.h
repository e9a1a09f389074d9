#pragma once
// The Wi-Fi test guest's control, seen from a test that runs as the ordinary user: asks root
// in the guest to change the world around the program (an access point off, the station's
// interface down, wpa_supplicant stopped) or to read it (wpa_supplicant's status, the
// interface's power save, its counters). Each change returns once it is visible, so a test
// then only lets the program's virtual time run.

#include <string>
#include <vector>

namespace wifi_test {

struct GuestReply {
    int status = -1;  // the command's exit status, 0 for success
    std::vector<std::string> lines;
    std::string text() const;  // the lines, joined with '\n'
};

class GuestControl {
public:
    // The directory named by GUEST_CONTROL; empty when the tests run outside the guest.
    static std::string directory();

    explicit GuestControl(std::string directory);

    // Sends "command argument..." and returns the reply (status -1: the guest did not answer).
    GuestReply ask(const std::string& request) const;
    // Like ask(), but a failed command fails the test with the reply's text.
    GuestReply must(const std::string& request) const;
    // One "key=value" of wpa_supplicant's status, "" when absent.
    std::string status_value(const std::string& key) const;

private:
    std::string m_directory;
};

}  // namespace wifi_test
