// An open picture file. It holds no pixels, and any number of threads may decode from it.
#pragma once

#include "platform/imaging/Codec.h"

namespace platform {

// Tells the states of a file apart.
struct FileVersion {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t size = 0;
    std::int64_t changed = 0; // nanoseconds
    bool operator==(const FileVersion&) const = default;
};

class PictureFile {
public:
    HRESULT Open(std::string hostPath);

    const std::string& HostPath() const { return m_path; }
    const Header& GetHeader() const { return m_header; }
    const GUID& Format() const { return m_codec->format; }
    Properties ReadProperties() const;

    // Nothing for a file so fresh that another write could leave the same time on it.
    std::optional<FileVersion> Version() const;

    // Fills `target` at its size and in its format.
    HRESULT Decode(Pixels& target, const std::stop_token& stop = {}) const;

    // The embedded JPEG when it covers `size` and has the picture's shape; otherwise empty.
    std::vector<BYTE> ReadThumbnail(SIZE size) const;

private:
    std::string m_path;
    Descriptor m_file;
    const Codec* m_codec = nullptr;
    Header m_header;
};

// Fills `target` at its size and in its format.
HRESULT DecodeJpeg(std::span<const BYTE> jpeg, Pixels& target);
// At its own size and with alpha; empty when it is damaged.
Pixels DecodePng(std::span<const BYTE> png);

} // namespace platform
