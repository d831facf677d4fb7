#include "media/common/Haptics.h"

#include "platform/Debug.h"
#include "platform/Devices.h"
#include "platform/Registry.h"

#include <array>

namespace {

constexpr std::u16string_view kSettingsKey = u"ControlPanel\\VibeTonz";
constexpr int kPriority = 10;
constexpr std::array kStrengths{2000, 4000, 6000, 8000};
constexpr int kFullStrength = 10000;

// In the vibration library's own format: a timeline with one effect, then the names of the two.
constexpr std::array<BYTE, 68> g_abTouchDownIVT{
    0x01, 0x00, 0x02, 0x00, 0x14, 0x00, 0x28, 0x00, 0x00, 0x00, 0x07, 0x00, 0xF1, 0xE0, 0x01, 0xE2, 0x00,
    0x00, 0xFF, 0x20, 0x02, 0x00, 0x00, 0x7F, 0x00, 0x00, 0x82, 0x00, 0x00, 0x00, 0x12, 0x00, 0x54, 0x00,
    0x69, 0x00, 0x6D, 0x00, 0x65, 0x00, 0x6C, 0x00, 0x69, 0x00, 0x6E, 0x00, 0x65, 0x00, 0x00, 0x00, 0x30,
    0x00, 0x31, 0x00, 0x5F, 0x00, 0x30, 0xD1, 0x58, 0xCE, 0xA4, 0xC2, 0xC0, 0xD0, 0xB8, 0xD2, 0x00, 0x00};

constexpr auto g_abTouchUpIVT = [] {
    auto block = g_abTouchDownIVT;
    block[20] = 0x01;
    block[26] = 0xE2;
    return block;
}();

VibeHandle g_hVibeDevice = VIBE_INVALID_HANDLE;
bool g_bVibeInitialized = false;

// Without a setting the touch is gentle.
int TouchStrength()
{
    const DWORD level = RegistryGetDWORD(HKEY_CURRENT_USER, kSettingsKey, u"TouchVibeStrength").value_or(0);
    return level < kStrengths.size() ? kStrengths[level] : kFullStrength;
}

} // namespace

void InitVibration()
{
    if (g_bVibeInitialized)
        return;
    ImmVibeInitialize(VIBE_CURRENT_VERSION_NUMBER);
    g_hVibeDevice = ImmVibeOpenDevice(0);
    ImmVibeSetDevicePropertyInt32(g_hVibeDevice, VIBE_DEVPROPTYPE_PRIORITY, kPriority);
    g_bVibeInitialized = true;
}

void PlayTouchVibration(TouchEffect effect)
{
    if (RegistryGetDWORD(HKEY_CURRENT_USER, kSettingsKey, u"TouchVibeOn") != 1U)
        return;
    ImmVibeSetDevicePropertyInt32(g_hVibeDevice, VIBE_DEVPROPTYPE_STRENGTH, TouchStrength());
    ImmVibeStopAllPlayingEffects(g_hVibeDevice);
    ImmVibePlayIVTEffect(g_hVibeDevice, effect == TOUCH_UP ? g_abTouchUpIVT : g_abTouchDownIVT, 0);
    NKDbgPrintfW(effect == TOUCH_UP ? u"Button Up Vibrated \n " : u"Button Down Vibrated \n ");
}

void CloseVibration()
{
    g_bVibeInitialized = false;
    ImmVibeStopAllPlayingEffects(g_hVibeDevice);
    ImmVibeCloseDevice(g_hVibeDevice);
    g_hVibeDevice = VIBE_INVALID_HANDLE;
    ImmVibeTerminate();
}
