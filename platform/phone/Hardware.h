// Where hardware that a host does not have can be plugged in.
#pragma once

#include "platform/Devices.h"

namespace platform {

class Hardware {
public:
    virtual ~Hardware() = default;

    virtual void SwitchTvOut(bool on) = 0;
    virtual void SetVibrationProperty(VibeProperty property, int value) = 0;
    virtual void StartVibration(std::span<const BYTE> effects) = 0;
    virtual void StopVibration() = 0;
    virtual void HoldBacklight(bool held) = 0;
    virtual void StayAwake() = 0;
};

// With null, as at the start, there is no TV-out and no vibration, and the backlight is the desktop's screen.
void PlugHardware(Hardware* hardware);

// Stream drivers have names such as "QTV1:", which no file has.
bool IsDriverName(std::u16string_view name);
HANDLE OpenDriver(std::u16string_view name);

} // namespace platform
