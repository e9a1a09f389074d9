#pragma once
// Readers of the host's text files that the IP helper and the driver's details come from.
// Each takes whatever the file holds: lines that do not read are skipped, never trusted.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace machine::host {

// The default routes of /proc/net/route: interface name to its gateways, lowest metric first.
std::map<std::string, std::vector<std::string>> parse_default_gateways(std::string_view route_file);

struct ResolverList {
    std::vector<std::string> servers;  // IPv4 addresses, in the file's order
    std::string domain;                // of the first "domain" or "search" line
    bool local_stub_only = false;      // every server named is a loopback address
};
ResolverList parse_resolv_conf(std::string_view text);

// The file of module `module` in a modules.dep list, relative to the kernel's module folder;
// "" when it is not there. '-' and '_' in module names are the same, as modprobe takes them.
std::string module_path_in_dep(std::string_view modules_dep, std::string_view module);

// The leading decimal numbers of a version text ("6.1.0-18-amd64": 6, 1, 0; "N/A": none),
// at most three, each 0..255; nothing when the text does not begin with one.
std::optional<std::vector<std::uint8_t>> version_numbers(std::string_view text);

}  // namespace machine::host
