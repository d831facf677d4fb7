// The phone's hardware: power, stream drivers and vibration.
#pragma once

#include "platform/Types.h"

#include <span>

// Power

enum CEDEVICE_POWER_STATE { D0 };
constexpr DWORD POWER_NAME = 1;
constexpr DWORD POWER_STATE_ON = 0x10000;

// Holds a device at full power until the requirement is released. For the backlight, "BKL1:", that keeps the desktop's
// screen saver away.
HANDLE SetPowerRequirement(std::u16string_view device, CEDEVICE_POWER_STATE state, DWORD flags);
void ReleasePowerRequirement(HANDLE requirement);
using PowerRequirement = Owned<HANDLE, ReleasePowerRequirement>;

// POWER_STATE_ON counts as the user's activity, and so puts off the suspension.
void SetSystemPowerState(DWORD state);

// Stream drivers, opened by their names with CreateFileW

// To the TV-out driver "QTV1:", with one DWORD: 1 while a picture fills the screen, else 0.
constexpr DWORD IOCTL_QTV7100_WMP_IMAGESCREEN = 0x1087;

bool DeviceIoControl(HANDLE driver, DWORD code, const void* input, DWORD inputSize);

// Vibration

using VibeHandle = std::int32_t;
constexpr VibeHandle VIBE_INVALID_HANDLE = -1;
constexpr DWORD VIBE_CURRENT_VERSION_NUMBER = 0x02000044;
enum VibeProperty { VIBE_DEVPROPTYPE_PRIORITY = 1, VIBE_DEVPROPTYPE_STRENGTH = 3 };

bool ImmVibeInitialize(DWORD version);
bool ImmVibeTerminate();
VibeHandle ImmVibeOpenDevice(int deviceIndex);
bool ImmVibeCloseDevice(VibeHandle device);
bool ImmVibeSetDevicePropertyInt32(VibeHandle device, VibeProperty property, std::int32_t value);
VibeHandle ImmVibePlayIVTEffect(VibeHandle device, std::span<const BYTE> effects, int effectIndex);
bool ImmVibeStopAllPlayingEffects(VibeHandle device);
