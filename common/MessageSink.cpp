/*
 * say joins a line and its end in one buffer, so write gets it in one call; the standard sinks are
 * statics created on first use.
 */
#include "common/MessageSink.h"

#include <unistd.h>

#include "common/FileText.h"

namespace machine {

void MessageSink::say(std::string_view line)
{
    std::string text;
    text.reserve(line.size() + 1);
    text.append(line);
    text += '\n';
    write(text);
}

void DescriptorSink::write(std::string_view text) { write_all(m_fd, text); }

MessageSink& standard_error()
{
    static DescriptorSink sink(STDERR_FILENO);
    return sink;
}

MessageSink& standard_output()
{
    static DescriptorSink sink(STDOUT_FILENO);
    return sink;
}

}  // namespace machine
