/*
 * Reads bytes in order from a file or from memory, through a window over the bytes at hand. A
 * negative m_file means memory, where the window is the whole input; for a file, Next refills the
 * window when the position leaves it. The other reads are built on Next.
 */
#include "platform/imaging/Input.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

namespace platform {

std::uint64_t Input::Size() const
{
    struct stat status {};
    return m_file >= 0 && fstat(m_file, &status) == 0 ? status.st_size : m_window.size();
}

std::span<const BYTE> Input::Next(std::size_t most)
{
    if (m_position < m_windowStart || m_position - m_windowStart >= m_window.size()) {
        if (m_file < 0)
            return {};
        // A header takes one small read; whoever reads straight on gets more at a time.
        constexpr std::size_t kSmallRead = 4 << 10;
        constexpr std::size_t kLargeRead = 64 << 10;
        // After 4096 bytes read from 0, position 4096 is the window's end, so the next read asks
        // for 64 KiB; a jump elsewhere asks for 4 KiB.
        const bool readsOn = !m_window.empty() && m_position == m_windowStart + m_window.size();
        const std::size_t wanted = readsOn ? kLargeRead : kSmallRead;
        m_buffer.resize(std::max(m_buffer.size(), wanted));
        // A read error leaves an empty window, just like the end of the file. Refilling overwrites
        // the buffer, so a span from an earlier call must be used up before the next one.
        const ssize_t count = pread(m_file, m_buffer.data(), wanted, static_cast<off_t>(m_position));
        m_window = std::span(m_buffer).first(std::max<ssize_t>(count, 0));
        m_windowStart = m_position;
    }
    const std::span<const BYTE> rest = m_window.subspan(m_position - m_windowStart);
    const std::size_t count = std::min(most, rest.size());
    m_position += count;
    return rest.first(count);
}

bool Input::Read(std::span<BYTE> bytes)
{
    while (!bytes.empty()) {
        const std::span<const BYTE> next = Next(bytes.size());
        if (next.empty()) {
            m_cut = true;
            return false;
        }
        std::ranges::copy(next, bytes.begin());
        bytes = bytes.subspan(next.size());
    }
    return true;
}

// An empty block means failure, unless the size asked for was 0.
std::vector<BYTE> Input::ReadBlock(std::size_t size)
{
    std::vector<BYTE> block(size);
    if (!Read(block))
        block.clear();
    return block;
}

// Gives 0 past the end; m_cut tells that from a real 0.
BYTE Input::Byte()
{
    BYTE byte = 0;
    Read({&byte, 1});
    return byte;
}

// The bytes 0x34 0x12 give 0x1234, and a DWORD has room for four.
DWORD Input::LittleEndian(int bytes)
{
    DWORD value = 0;
    for (int index = 0; index < bytes; ++index)
        value |= DWORD{Byte()} << 8 * index;
    return value;
}

DWORD Input::BigEndian(int bytes)
{
    DWORD value = 0;
    for (int index = 0; index < bytes; ++index)
        value = value << 8 | Byte();
    return value;
}

bool Input::Accept(std::string_view text)
{
    // A mismatch puts the position back, so another text can be tried at the same place. Unlike
    // Read, running out of input here does not set m_cut.
    const std::uint64_t start = m_position;
    const bool found = std::ranges::all_of(text, [this](char letter) {
        const std::span<const BYTE> next = Next(1);
        return !next.empty() && next[0] == static_cast<BYTE>(letter);
    });
    if (!found)
        m_position = start;
    return found;
}

} // namespace platform
