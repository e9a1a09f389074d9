#pragma once
// Small files read and written whole with plain system calls: no stream, no locale.

#include <cstddef>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

namespace machine {

enum class ReadUntil { End, LineEnd };
// The file's content, at most `limit` bytes; nothing when it cannot be opened or read. Read in
// small steps; until LineEnd stops once a line has ended, which spares the one-line files of
// /sys, read many times a minute, a last read only to find their end.
std::optional<std::string> read_file_text(const std::filesystem::path& path,
                                          std::size_t limit = std::numeric_limits<std::size_t>::max(),
                                          ReadUntil until = ReadUntil::End);
// Writes all of `text` to `fd`, through short writes and interruptions. False on an error.
bool write_all(int fd, std::string_view text);
// Creates or empties the file (mode 0666 less the umask) and writes `text`. False when any
// step failed; the file may then hold part of the text.
bool write_file_text(const std::filesystem::path& path, std::string_view text);

}  // namespace machine
