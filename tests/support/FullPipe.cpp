/*
 * Fills a pipe with non-blocking writes until it takes no more, then makes its writing end
 * blocking.
 */
#include "tests/support/FullPipe.h"

#include <climits>
#include <fcntl.h>
#include <string>
#include <unistd.h>

FullPipe::FullPipe()
{
    int ends[2] = {-1, -1};
    if (pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    // Stays open, or writing would fail with EPIPE.
    m_reading = platform::Descriptor(ends[0]);
    m_writing = platform::Descriptor(ends[1]);
    const std::string block(PIPE_BUF, 'x');
    while (write(m_writing.Get(), block.data(), block.size()) > 0) {
    }
    fcntl(m_writing.Get(), F_SETFL, 0); // as a writer is given it
}
