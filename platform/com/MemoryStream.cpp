#include "platform/com/MemoryStream.h"

#include <algorithm>

namespace platform {

std::size_t MemoryStream::Read(std::span<BYTE> buffer)
{
    const std::size_t count = std::min(buffer.size(), m_bytes.size() - m_position);
    std::copy_n(m_bytes.data() + m_position, count, buffer.begin());
    m_position += count;
    return count;
}

HRESULT MemoryStream::Write(std::span<const BYTE> bytes)
{
    m_bytes.resize(std::max(m_bytes.size(), m_position + bytes.size()));
    std::ranges::copy(bytes, m_bytes.data() + m_position);
    m_position += bytes.size();
    return S_OK;
}

} // namespace platform

HRESULT CreateStreamOnHGlobal(std::vector<BYTE> block, ComPtr<IStream>& stream)
{
    stream = MakeComObject<platform::MemoryStream>(std::move(block));
    return S_OK;
}
