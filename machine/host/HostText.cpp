/*
 * Parses the text of /proc/net/route, resolv.conf, modules.dep and version strings into plain
 * values. Each parser splits its input with the two local helpers into lines and
 * whitespace-separated words. These are views into the caller's text, so kept results are copied
 * into strings before they are returned. Numbers are read with std::from_chars and must fill the
 * whole word. A line whose fields do not read is dropped, and the parse goes on with the next one.
 */
#include "machine/host/HostText.h"

#include <algorithm>
#include <arpa/inet.h>
#include <charconv>
#include <cstring>
#include <netinet/in.h>

namespace machine::host {

namespace {

// Bits of the route table's flags column; a default route must have both set.
constexpr unsigned kRouteUp = 0x1;
constexpr unsigned kRouteGateway = 0x2;

// Empty lines in the middle are kept, and a final newline adds no empty line: "a\n\nb\n" gives
// "a", "" and "b".
std::vector<std::string_view> split_lines(std::string_view text)
{
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        // The last line may lack a newline; find then returns npos, and min turns that into the
        // text's end.
        const std::size_t end = std::min(text.find('\n'), text.size());
        lines.push_back(text.substr(0, end));
        text.remove_prefix(std::min(end + 1, text.size()));
    }
    return lines;
}

// Spaces, tabs and carriage returns separate words, so CRLF files read the same, and runs of them
// give no empty words.
std::vector<std::string_view> split_words(std::string_view line)
{
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r'))
            ++i;
        std::size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r')
            ++i;
        if (i > start)
            words.push_back(line.substr(start, i - start));
    }
    return words;
}

template <class Number>
std::optional<Number> number(std::string_view text, int base)
{
    Number value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

// The kernel prints the address as the 32-bit word in the machine's own byte order.
std::string route_address(std::uint32_t word)
{
    in_addr address{};
    // On a little-endian machine the route file's "0101A8C0" reads as 0x0101A8C0. Its bytes in
    // memory are C0 A8 01 01, which print as 192.168.1.1.
    std::memcpy(&address, &word, sizeof word);
    char text[INET_ADDRSTRLEN] = {};
    return inet_ntop(AF_INET, &address, text, sizeof text) ? text : "";
}

bool loopback(const std::string& address)
{
    return address.starts_with("127.") || address == "::1";
}

}  // namespace

std::map<std::string, std::vector<std::string>> parse_default_gateways(std::string_view route_file)
{
    struct Route {
        std::uint32_t metric;
        std::string gateway;
    };
    std::map<std::string, std::vector<Route>> routes;
    const auto lines = split_lines(route_file);
    // Starts at 1 to skip the header line of column names.
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const auto words = split_words(lines[i]);
        // Needs at least eight columns: name, destination, gateway, flags, two counters, metric
        // and mask.
        if (words.size() < 8)
            continue;
        const auto destination = number<std::uint32_t>(words[1], 16);
        const auto gateway = number<std::uint32_t>(words[2], 16);
        const auto flags = number<unsigned>(words[3], 16);
        const auto metric = number<std::uint32_t>(words[6], 10);
        const auto mask = number<std::uint32_t>(words[7], 16);
        // Keeps only default routes: destination and mask are both zero, and both the up and
        // gateway flags are set.
        if (!destination || !gateway || !flags || !metric || !mask || *destination != 0 || *mask != 0 ||
            (*flags & (kRouteUp | kRouteGateway)) != (kRouteUp | kRouteGateway))
            continue;
        routes[std::string(words[0])].push_back({*metric, route_address(*gateway)});
    }
    std::map<std::string, std::vector<std::string>> result;
    for (auto& [name, list] : routes) {
        // The stable sort keeps file order among equal metrics: gateways A, B and C with metrics
        // 600, 100 and 100 come out as B, C, A.
        std::stable_sort(list.begin(), list.end(), [](const Route& a, const Route& b) { return a.metric < b.metric; });
        for (const Route& route : list)
            result[name].push_back(route.gateway);
    }
    return result;
}

ResolverList parse_resolv_conf(std::string_view text)
{
    ResolverList list;
    bool any_server = false;
    bool only_loopback = true;
    for (std::string_view line : split_lines(text)) {
        const auto words = split_words(line);
        // A line needs a keyword and a value; lines beginning with '#' or ';' are comments.
        if (words.size() < 2 || words[0].starts_with('#') || words[0].starts_with(';'))
            continue;
        if (words[0] == "nameserver") {
            const std::string server(words[1]);
            any_server = true;
            // An IPv6 or unreadable server still counts toward local_stub_only, although only IPv4
            // servers are listed.
            only_loopback = only_loopback && loopback(server);
            in_addr address{};
            if (inet_pton(AF_INET, server.c_str(), &address) == 1)
                list.servers.push_back(server);
        } else if ((words[0] == "domain" || words[0] == "search") && list.domain.empty()) {
            list.domain = std::string(words[1]);
        }
    }
    list.local_stub_only = any_server && only_loopback;
    return list;
}

std::string module_path_in_dep(std::string_view modules_dep, std::string_view module)
{
    const auto canonical = [](std::string_view name) {
        std::string result(name);
        std::replace(result.begin(), result.end(), '-', '_');
        return result;
    };
    const std::string wanted = canonical(module);
    // An empty module name matches nothing.
    if (wanted.empty())
        return "";
    for (std::string_view line : split_lines(modules_dep)) {
        const std::size_t colon = line.find(':');
        if (colon == std::string_view::npos)
            continue;
        const std::string_view path = line.substr(0, colon);
        // "kernel/net/foo-bar.ko.zst" gives the name "foo-bar.ko.zst". With no '/', npos + 1 wraps
        // to 0 and the whole path is the name.
        std::string_view name = path.substr(std::min(path.rfind('/') + 1, path.size()));
        // The first ".ko" ends the module name, so compressed files such as ".ko.xz" match too:
        // "foo-bar" becomes "foo_bar" for the comparison.
        const std::size_t ko = name.find(".ko");
        if (ko == std::string_view::npos)
            continue;
        if (canonical(name.substr(0, ko)) == wanted)
            return std::string(path);
    }
    return "";
}

std::optional<std::vector<std::uint8_t>> version_numbers(std::string_view text)
{
    std::vector<std::uint8_t> numbers;
    while (numbers.size() < 3) {
        std::size_t digits = 0;
        while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9')
            ++digits;
        const auto value = digits == 0 ? std::nullopt : number<unsigned>(text.substr(0, digits), 10);
        // A missing number or one above 255 ends the list, so "300.1" gives nothing at all.
        if (!value || *value > 255)
            break;
        numbers.push_back(static_cast<std::uint8_t>(*value));
        text.remove_prefix(digits);
        // A trailing dot ends the list after the numbers so far: "1.2." gives 1, 2.
        if (text.empty() || text[0] != '.')
            break;
        text.remove_prefix(1);
    }
    if (numbers.empty())
        return std::nullopt;
    return numbers;
}

}  // namespace machine::host
