#pragma once
// Where the programs' messages go: whole lines, each reaching its file in one write, with no
// stream or locale behind it. A program that says nothing makes none of the standard streams.

#include <string>
#include <string_view>

namespace machine {

class MessageSink {
public:
    virtual ~MessageSink() = default;
    // `text` is one or more whole lines, each ending with its line end.
    virtual void write(std::string_view text) = 0;
    // One line; the line end is added.
    void say(std::string_view line);
};

// A file descriptor the sink does not own: standard error or output.
class DescriptorSink final : public MessageSink {
public:
    explicit DescriptorSink(int fd) : m_fd(fd) {}
    // A message that cannot be written is lost, as on a closed standard stream.
    void write(std::string_view text) override;

private:
    int m_fd;
};

// Keeps what is said, for a reader in the same process.
class CapturingSink final : public MessageSink {
public:
    void write(std::string_view text) override { m_text += text; }
    const std::string& text() const { return m_text; }
    void clear() { m_text.clear(); }

private:
    std::string m_text;
};

MessageSink& standard_error();
MessageSink& standard_output();

}  // namespace machine
