// An open host file.
#pragma once

#include "platform/Types.h"

#include <optional>
#include <utility>

namespace platform {

class Descriptor {
public:
    explicit Descriptor(int descriptor = -1) : m_descriptor(descriptor) {}
    Descriptor(Descriptor&& other) noexcept : m_descriptor(std::exchange(other.m_descriptor, -1)) {}
    Descriptor& operator=(Descriptor&& other) noexcept
    {
        std::swap(m_descriptor, other.m_descriptor);
        return *this;
    }
    ~Descriptor();

    explicit operator bool() const { return m_descriptor >= 0; }
    int Get() const { return m_descriptor; }

private:
    int m_descriptor;
};

// These take regular files only, so a pipe blocks nobody. A failure sets the last error.
Descriptor OpenForReading(std::u16string_view devicePath);
Descriptor OpenHostFile(const std::string& hostPath);
constexpr std::uint64_t kLargestWholeFile = 64 << 20;
std::optional<std::string> ReadWholeFile(std::u16string_view devicePath);

} // namespace platform
