#pragma once
// Small files read and written whole with plain system calls: no stream, no locale.

#include <cstddef>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include <sys/types.h>

namespace machine {

enum class ReadUntil { End, LineEnd };
// The file's content, at most `limit` bytes; nothing when it cannot be opened or read. Read in
// small steps; until LineEnd stops once a line has ended, which spares the one-line files of
// /sys, read many times a minute, a last read only to find their end.
std::optional<std::string> read_file_text(const std::filesystem::path& path,
                                          std::size_t limit = std::numeric_limits<std::size_t>::max(),
                                          ReadUntil until = ReadUntil::End);
// The file `name` in the folder `dir_fd`, as above; a symbolic link there is not followed.
std::optional<std::string> read_file_text_at(int dir_fd, const std::string& name,
                                             std::size_t limit = std::numeric_limits<std::size_t>::max());
// Writes all of `text` to `fd`, through short writes and interruptions. False on an error.
bool write_all(int fd, std::string_view text);
// Creates the file `name` in the folder `dir_fd` (it must not exist yet: an entry someone put
// there, a symbolic link above all, is never written through) and writes `text`, flushed to
// the disk when `sync`. False when any step failed; the file is then removed.
bool create_file_text_at(int dir_fd, const std::string& name, std::string_view text, mode_t mode, bool sync = false);
// Replaces the file `name` in the folder `dir_fd` by one holding `text`: written to a fresh
// file beside it, then renamed over it, so that a reader finds the old or the new text whole,
// and an entry in its place (a symbolic link to a file of the user's) is replaced, not written
// through. False when any step failed; the old file is then untouched.
bool replace_file_text_at(int dir_fd, const std::string& name, std::string_view text, mode_t mode = 0666);
// replace_file_text_at in the file's folder.
bool write_file_text(const std::filesystem::path& path, std::string_view text);

}  // namespace machine
