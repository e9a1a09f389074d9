#pragma once
// Readers of wpa_supplicant's control-interface replies. A reply is whatever came back:
// each reader takes any bytes and reads only what is well formed.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace machine::host {

// "key=value" lines (STATUS, STATUS-like replies); a line without '=' is skipped.
std::map<std::string, std::string> parse_key_values(std::string_view reply);

struct WpaNetwork {
    int id = -1;
    std::string ssid;  // as the list prints it
    bool current = false;
    bool disabled = false;
};
// LIST_NETWORKS: a header line, then "id<TAB>ssid<TAB>bssid<TAB>[flags]" lines.
std::vector<WpaNetwork> parse_network_list(std::string_view reply);

// A network id (ADD_NETWORK) or a decimal value (GET_NETWORK priority): the number on the
// reply's first line; nothing for "FAIL" or anything else.
std::optional<int> parse_number_reply(std::string_view reply);
// "OK" on the first line.
bool is_ok_reply(std::string_view reply);

// A GET_NETWORK text value without its quotes; nothing when it is not a quoted string.
std::optional<std::string> parse_quoted_reply(std::string_view reply);

}  // namespace machine::host
