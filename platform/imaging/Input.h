// Reads the bytes of a picture from memory or from a file. The file is not mapped, since it may shrink at any time.
#pragma once

#include "platform/files/Descriptor.h"

#include <span>
#include <vector>

namespace platform {

class Input {
public:
    explicit Input(std::span<const BYTE> memory) : m_window(memory) {}
    explicit Input(const Descriptor& file) : m_file(file.Get()) {}

    std::uint64_t Size() const;
    std::uint64_t Position() const { return m_position; }
    void Seek(std::uint64_t position) { m_position = position; }

    // As much as is at hand, up to `most`; empty at the end. It is valid until the next read.
    std::span<const BYTE> Next(std::size_t most = SIZE_MAX);

    // These give false, nothing or 0 when the bytes run out, which IsCut() then remembers.
    bool Read(std::span<BYTE> bytes);
    std::vector<BYTE> ReadBlock(std::size_t size);
    BYTE Byte();
    DWORD LittleEndian(int bytes);
    DWORD BigEndian(int bytes);
    bool IsCut() const { return m_cut; }

    // Moves on only when the text stands here.
    bool Accept(std::string_view text);

private:
    int m_file = -1;
    std::vector<BYTE> m_buffer;
    std::span<const BYTE> m_window;
    std::uint64_t m_windowStart = 0;
    std::uint64_t m_position = 0;
    bool m_cut = false;
};

} // namespace platform
