#include "platform/files/Descriptor.h"

#include "platform/Files.h"
#include "platform/base/KernelObject.h"
#include "platform/base/LastError.h"
#include "platform/files/HostFiles.h"
#include "platform/files/Mounts.h"
#include "platform/phone/Hardware.h"

#include <fcntl.h>
#include <unistd.h>

using namespace platform;

namespace {

struct OpenFile final : KernelObject {
    explicit OpenFile(Descriptor opened) : file(std::move(opened)) {}
    Descriptor file;
};

int DescriptorOf(HANDLE handle)
{
    const auto* open = dynamic_cast<OpenFile*>(handle);
    return open ? open->file.Get() : -1;
}

} // namespace

Descriptor::~Descriptor()
{
    if (m_descriptor >= 0)
        close(m_descriptor);
}

Descriptor platform::OpenHostFile(const std::string& hostPath)
{
    Descriptor file(open(hostPath.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    Status status{};
    if (!file || fstat(file.Get(), &status) != 0)
        FailWithErrno();
    else if (!S_ISREG(status.st_mode))
        Fail(ERROR_ACCESS_DENIED);
    else
        return file;
    return Descriptor();
}

Descriptor platform::OpenForReading(std::u16string_view devicePath)
{
    const auto hostPath = ToHostPath(devicePath);
    return hostPath ? OpenHostFile(*hostPath) : Descriptor();
}

std::optional<std::string> platform::ReadWholeFile(std::u16string_view devicePath)
{
    const UniqueHandle file(CreateFileW(devicePath));
    const auto size = file ? GetFileSize(file.get()) : std::nullopt;
    if (!size)
        return std::nullopt;
    if (*size > kLargestWholeFile) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return std::nullopt;
    }
    std::string bytes(*size, '\0');
    const auto count = ReadFile(file.get(), {reinterpret_cast<BYTE*>(bytes.data()), bytes.size()});
    if (!count)
        return std::nullopt;
    bytes.resize(*count);
    return bytes;
}

HANDLE CreateFileW(std::u16string_view path)
{
    if (IsDriverName(path))
        return OpenDriver(path);
    Descriptor file = OpenForReading(path);
    return file ? OpenHandle(std::make_unique<OpenFile>(std::move(file))) : nullptr;
}

std::optional<std::uint64_t> GetFileSize(HANDLE file)
{
    Status status{};
    if (fstat(DescriptorOf(file), &status) == 0)
        return status.st_size;
    FailWithErrno();
    return std::nullopt;
}

std::optional<std::size_t> ReadFile(HANDLE file, std::span<BYTE> buffer)
{
    std::size_t done = 0;
    while (done < buffer.size()) {
        const ssize_t count = TEMP_FAILURE_RETRY(read(DescriptorOf(file), &buffer[done], buffer.size() - done));
        if (count < 0) {
            FailWithErrno();
            return std::nullopt;
        }
        if (count == 0)
            break;
        done += count;
    }
    return done;
}
