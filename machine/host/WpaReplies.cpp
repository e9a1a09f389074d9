/*
 * Parses wpa_supplicant's text replies: KEY=value lists, the tab-separated network list, a bare
 * number, "OK" and a quoted string. The helpers split on newlines and tabs through string_views
 * into the reply, without copying. Only the results copy text out, so the reply need live only for
 * the call.
 */
#include "machine/host/WpaReplies.h"

#include <algorithm>
#include <charconv>
#include <utility>

namespace machine::host {

namespace {

std::string_view first_line(std::string_view reply)
{
    // find gives npos when there is no newline; min clamps it to the size, so a one-line reply is
    // taken whole.
    return reply.substr(0, std::min(reply.find('\n'), reply.size()));
}

template <class Visit>
void for_each_line(std::string_view text, Visit visit)
{
    while (!text.empty()) {
        const std::size_t end = std::min(text.find('\n'), text.size());
        visit(text.substr(0, end));
        // end + 1 skips the newline, clamped so that a last line without one empties the text. A
        // trailing newline adds no empty line, but "a\n\nb" visits an empty line between "a" and
        // "b".
        text.remove_prefix(std::min(end + 1, text.size()));
    }
}

std::vector<std::string_view> split_tabs(std::string_view line)
{
    std::vector<std::string_view> fields;
    for (;;) {
        const std::size_t tab = line.find('\t');
        // substr with npos takes the rest, so a line with no tab is one field, and "a\t" gives two
        // fields, the second empty.
        fields.push_back(line.substr(0, tab));
        if (tab == std::string_view::npos)
            return fields;
        line.remove_prefix(tab + 1);
    }
}

std::optional<int> decimal(std::string_view text)
{
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars takes a leading minus but no plus or spaces, and all the text must be used: "-1"
    // gives -1, while "12a" gives nothing.
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

}  // namespace

std::map<std::string, std::string> parse_key_values(std::string_view reply)
{
    std::map<std::string, std::string> values;
    for_each_line(reply, [&](std::string_view line) {
        const std::size_t equals = line.find('=');
        // A line with no '=' or with an empty key is skipped. emplace keeps the first of any
        // duplicated keys. The value keeps any later '=', so "a=b=c" maps a to "b=c".
        if (equals == std::string_view::npos || equals == 0)
            return;
        values.emplace(std::string(line.substr(0, equals)), std::string(line.substr(equals + 1)));
    });
    return values;
}

std::vector<WpaNetwork> parse_network_list(std::string_view reply)
{
    std::vector<WpaNetwork> networks;
    bool header = true;
    for_each_line(reply, [&](std::string_view line) {
        // exchange gives true only for the first line, the header, and leaves the flag false for
        // every line after it.
        if (std::exchange(header, false))
            return;
        const auto fields = split_tabs(line);
        const auto id = fields.empty() ? std::nullopt : decimal(fields[0]);
        // A line with a missing, non-numeric or negative id, or with fewer than three fields, is
        // dropped. fields[1] is the ssid, and an optional fourth field holds the flags.
        if (!id || *id < 0 || fields.size() < 3)
            return;
        WpaNetwork network;
        network.id = *id;
        network.ssid = std::string(fields[1]);
        const std::string_view flags = fields.size() > 3 ? fields[3] : std::string_view();
        network.current = flags.find("[CURRENT]") != std::string_view::npos;
        network.disabled = flags.find("[DISABLED]") != std::string_view::npos;
        networks.push_back(std::move(network));
    });
    return networks;
}

std::optional<int> parse_number_reply(std::string_view reply)
{
    return decimal(first_line(reply));
}

bool is_ok_reply(std::string_view reply)
{
    return first_line(reply) == "OK";
}

std::optional<std::string> parse_quoted_reply(std::string_view reply)
{
    const std::string_view line = first_line(reply);
    // A lone '"' is refused by the size check, since its front and back are the same character;
    // '""' gives an empty string.
    if (line.size() < 2 || line.front() != '"' || line.back() != '"')
        return std::nullopt;
    return std::string(line.substr(1, line.size() - 2));
}

}  // namespace machine::host
