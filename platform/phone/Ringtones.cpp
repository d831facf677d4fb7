#include "platform/Ringtones.h"

#include "platform/Controls.h"
#include "platform/Registry.h"
#include "platform/files/Descriptor.h"
#include "platform/video/Module.h"

#include <QRegularExpression>

#include <unistd.h>

using namespace platform;

namespace {

// A melody is notes, not samples, and no decoder reads it. These are known by how they start: MIDI, bare or in RIFF,
// XMF, RMF, SMAF, iMelody and RTTTL.
bool HoldsMelody(const Descriptor& file)
{
    static const QRegularExpression kStart(
        R"(\A(MThd|RIFF....RMID|XMF_|IREZ|MMMD|BEGIN:IMELODY|[^:\n]*:\s*[dob]\s*=\s*\d[^:\n]*:\s*\d*[a-hp]))",
        QRegularExpression::DotMatchesEverythingOption);
    std::array<char, 256> start{};
    const ssize_t count = pread(file.Get(), start.data(), start.size(), 0);
    return count > 0 && kStart.match(QString::fromLatin1(start.data(), count)).hasMatch();
}

bool HoldsSamples(const Descriptor& file)
{
    const VideoModule* video = LoadVideoModule();
    return video && video->holdsSound(file.Get());
}

} // namespace

HRESULT CheckRingtone(HWND owner, std::u16string_view path, std::u16string_view text, std::u16string_view caption)
{
    const Descriptor file = OpenForReading(path);
    if (file)
        return HoldsMelody(file) || HoldsSamples(file) ? S_OK : E_FAIL;
    const HRESULT result = HResultFromError(GetLastError());
    MessageBoxW(owner, text, caption, MB_OK | MB_ICONERROR);
    return result;
}

HRESULT SetRingtone(std::u16string_view path)
{
    const bool set = OpenForReading(path) &&
                     RegistrySetString(HKEY_CURRENT_USER, u"ControlPanel\\Sounds\\RingTone0", u"Sound", path);
    return set ? S_OK : HResultFromError(GetLastError());
}
