/*
 * Maps the phone's calls for TV output, backlight, power and vibration onto one Hardware object,
 * which PlugHardware sets. Without one, TV output and vibration fail, while a backlight hold falls
 * back to keeping the screen saver away. TV output needs a handle from OpenDriver, and vibration
 * needs ImmVibeInitialize before a device is opened.
 */
#include "platform/phone/Hardware.h"

#include "platform/Debug.h"
#include "platform/Threads.h"
#include "platform/base/KernelObject.h"
#include "platform/base/LastError.h"
#include "platform/phone/ScreenSaver.h"

#include <atomic>
#include <cstring>
#include <optional>
#include <utility>

using namespace platform;

namespace {

constexpr std::u16string_view kTvOutName = u"QTV1:";
constexpr std::u16string_view kBacklightName = u"BKL1:";
constexpr VibeHandle kVibeDevice = 1;
constexpr VibeHandle kVibeEffect = 2;

// Not owned. The functions that call it load it once into a local, so that the check for null and
// the call see the same pointer.
std::atomic<Hardware*> plugged = nullptr;
bool vibeLibraryReady = false;

// Has no state: its type alone tells DeviceIoControl that a handle is the TV output's.
struct TvOutDriver : KernelObject {};

// Keeps the backlight on for as long as it lives.
class BacklightHold : public KernelObject {
public:
    BacklightHold()
    {
        if (Hardware* hardware = plugged)
            hardware->HoldBacklight(true);
        else
            m_inhibition.emplace();
    }

    ~BacklightHold() override
    {
        // Hardware plugged in after the hold began was never asked for it, so it must not be told
        // to end it; m_inhibition shows which way was taken.
        if (Hardware* hardware = plugged; hardware && !m_inhibition)
            hardware->HoldBacklight(false);
    }

private:
    std::optional<ScreenSaverInhibition> m_inhibition;
};

// The one gate for vibration orders. True means that the order was passed on, not that anything
// moved. Parameters is deduced from both the method and the arguments, so their types must match
// exactly.
template <typename... Parameters>
bool TellVibrator(VibeHandle device, void (Hardware::*order)(Parameters...), Parameters... arguments)
{
    Hardware* hardware = plugged;
    if (!hardware || !vibeLibraryReady || device != kVibeDevice)
        return false;
    (hardware->*order)(arguments...);
    return true;
}

} // namespace

void platform::PlugHardware(Hardware* hardware)
{
    plugged = hardware;
}

bool platform::IsDriverName(std::u16string_view name)
{
    return name == kTvOutName;
}

HANDLE platform::OpenDriver(std::u16string_view name)
{
    if (name == kTvOutName && plugged)
        return OpenHandle(std::make_unique<TvOutDriver>());
    Fail(ERROR_FILE_NOT_FOUND);
    return nullptr;
}

bool DeviceIoControl(HANDLE driver, DWORD code, const void* input, DWORD inputSize)
{
    Hardware* hardware = plugged;
    if (!hardware || !dynamic_cast<TvOutDriver*>(driver))
        return Fail(ERROR_INVALID_HANDLE);
    // The size is checked before the copy, and memcpy asks nothing of the input's alignment. Any
    // value but 0 switches the output on.
    DWORD on = 0;
    if (code != IOCTL_QTV7100_WMP_IMAGESCREEN || inputSize != sizeof on)
        return Fail(ERROR_INVALID_PARAMETER);
    std::memcpy(&on, input, sizeof on);
    hardware->SwitchTvOut(on != 0);
    return true;
}

HANDLE SetPowerRequirement(std::u16string_view device, CEDEVICE_POWER_STATE, DWORD flags)
{
    // The wanted power state is ignored: any request for the backlight by name holds it on. Other
    // requests get a null handle.
    return device == kBacklightName && flags == POWER_NAME ? platform::OpenHandle(std::make_unique<BacklightHold>())
                                                           : nullptr;
}

void ReleasePowerRequirement(HANDLE requirement)
{
    CloseHandle(requirement);
}

// A desktop needs no reminder: it does not suspend while its screen saver is kept away.
void SetSystemPowerState(DWORD state)
{
    if (Hardware* hardware = plugged; hardware && state == POWER_STATE_ON)
        hardware->StayAwake();
}

bool ImmVibeInitialize(DWORD version)
{
    // A wrong version also undoes an earlier successful call.
    vibeLibraryReady = version == VIBE_CURRENT_VERSION_NUMBER;
    return vibeLibraryReady;
}

bool ImmVibeTerminate()
{
    // True only if the library was ready, so a second call in a row returns false.
    return std::exchange(vibeLibraryReady, false);
}

VibeHandle ImmVibeOpenDevice(int deviceIndex)
{
    return vibeLibraryReady && deviceIndex == 0 ? kVibeDevice : VIBE_INVALID_HANDLE;
}

bool ImmVibeCloseDevice(VibeHandle device)
{
    // There is nothing to release, and the handle's fixed value goes on working while the library
    // is ready.
    return device == kVibeDevice;
}

bool ImmVibeSetDevicePropertyInt32(VibeHandle device, VibeProperty property, std::int32_t value)
{
    return TellVibrator(device, &Hardware::SetVibrationProperty, property, value);
}

VibeHandle ImmVibePlayIVTEffect(VibeHandle device, std::span<const BYTE> effects, int effectIndex)
{
    NKDbgPrintfW(u"Vibration: effect %d\n", effectIndex);
    // The index is only logged; the hardware gets the effects whole. Every effect shares one
    // handle, so it cannot tell two of them apart.
    return TellVibrator(device, &Hardware::StartVibration, effects) ? kVibeEffect : VIBE_INVALID_HANDLE;
}

bool ImmVibeStopAllPlayingEffects(VibeHandle device)
{
    return TellVibrator(device, &Hardware::StopVibration);
}
