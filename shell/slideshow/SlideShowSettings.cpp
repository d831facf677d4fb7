/*
 * Keeps one lazily made settings object and copies it to and from the current user's registry key.
 * Load goes back to the defaults first and reads further only if a marker shows that settings were
 * saved; Save writes that marker along with the values.
 */
#include "shell/slideshow/SlideShowSettings.h"

#include "media/common/RegistryKey.h"
#include "shell/LaunchRequest.h"
#include "views/slideshow/Transitions.h"

#include <limits>

namespace {

// Load and Save share these names, so changing one abandons what is already stored under it.
constexpr std::u16string_view kUsedValue = u"RegisterUsed";
constexpr std::u16string_view kRepeatValue = u"SlideshowRepeat";
constexpr std::u16string_view kDurationValue = u"SlideshowDuration";
constexpr std::u16string_view kEffectValue = u"SlideshowTransitionEffect";
constexpr std::u16string_view kDirectionValue = u"SlideshowDirectrion";

// This gives 2147483 seconds; one more, times 1000, would overflow an int.
constexpr int kLongestDuration = std::numeric_limits<int>::max() / 1000; // a timer counts milliseconds

std::unique_ptr<CSlideShowSettings> g_ptSlideShowSettings;

template <typename Setting>
void ReadWithin(const CRegistryKey& key, std::u16string_view name, int least, int most, Setting& setting)
{
    // A missing value or one outside the inclusive bounds leaves the setting alone, so it keeps
    // the default that Load has just put there.
    const std::optional<LONG> value = key.ReadDWORD(name);
    if (value && *value >= least && *value <= most)
        setting = static_cast<Setting>(*value);
}

} // namespace

CSlideShowSettings* CSlideShowSettings::getInstance()
{
    if (!g_ptSlideShowSettings)
        g_ptSlideShowSettings = std::make_unique<CSlideShowSettings>();
    return g_ptSlideShowSettings.get();
}

void CSlideShowSettings::releaseInstance()
{
    // Pointers handed out earlier dangle after this, and the next getInstance makes a new object
    // with defaults.
    g_ptSlideShowSettings.reset();
}

void CSlideShowSettings::Load()
{
    *this = {};
    CRegistryKey key;
    key.Create(HKEY_CURRENT_USER, kSettingsKey);
    if (key.ReadDWORD(kUsedValue).value_or(0) == 0)
        return;
    // A missing value means on, but any stored value other than REPEAT_ON, such as 7, means off.
    m_nRepeat = key.ReadDWORD(kRepeatValue).value_or(REPEAT_ON) == REPEAT_ON ? REPEAT_ON : REPEAT_OFF;
    ReadWithin(key, kDurationValue, 1, kLongestDuration, m_nDuration);
    ReadWithin(key, kEffectValue, 0, kRandomEffect, m_nTransitionEffect);
    ReadWithin(key, kDirectionValue, DIRECTION_FORWARD, DIRECTION_RANDOM, m_nDirection);
}

void CSlideShowSettings::Save() const
{
    CRegistryKey key;
    key.Create(HKEY_CURRENT_USER, kSettingsKey);
    key.WriteDWORD(kUsedValue, 1);
    key.WriteDWORD(kRepeatValue, m_nRepeat);
    key.WriteDWORD(kDurationValue, m_nDuration);
    key.WriteDWORD(kEffectValue, m_nTransitionEffect);
    key.WriteDWORD(kDirectionValue, m_nDirection);
}
