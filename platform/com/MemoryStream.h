// A stream in memory. A stream that stores its bytes somewhere derives from it and overrides Commit.
#pragma once

#include "platform/Com.h"

namespace platform {

class MemoryStream : public IStream {
public:
    explicit MemoryStream(std::vector<BYTE> bytes = {}) : m_bytes(std::move(bytes)) {}

    std::size_t Read(std::span<BYTE> buffer) override;
    HRESULT Write(std::span<const BYTE> bytes) override;
    HRESULT Commit(DWORD) override { return S_OK; }

    const std::vector<BYTE>& Bytes() const { return m_bytes; }

private:
    std::vector<BYTE> m_bytes;
    std::size_t m_position = 0;
};

} // namespace platform
