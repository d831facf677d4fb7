// The screen's size, density and colours.
#include "platform/Graphics.h"
#include "platform/graphics/Surfaces.h"

#include <mutex>

namespace {

constexpr int kScreenDepth = 16;

// Guards size and density together, so that a reader never gets the size of one mode with the
// density of another.
std::mutex g_modeLock;
platform::ScreenMode g_mode;

} // namespace

platform::ScreenMode platform::CurrentScreenMode()
{
    const std::lock_guard lock(g_modeLock);
    return g_mode;
}

void platform::SetScreenMode(ScreenMode mode)
{
    const std::lock_guard lock(g_modeLock);
    g_mode = mode;
}

int GetSystemMetrics(int index)
{
    switch (index) {
    case SM_CXSCREEN: return GetDeviceCaps(nullptr, HORZRES);
    case SM_CYSCREEN: return GetDeviceCaps(nullptr, VERTRES);
    default: return 0;
    }
}

// The context is ignored: a memory context with a 24-bit bitmap selected still reports the
// screen's size and 16 bits.
int GetDeviceCaps(HDC /*dc*/, int index)
{
    const platform::ScreenMode mode = platform::CurrentScreenMode();
    switch (index) {
    case HORZRES: return mode.size.cx;
    case VERTRES: return mode.size.cy;
    case BITSPIXEL: return kScreenDepth;
    case LOGPIXELSX:
    case LOGPIXELSY: return mode.dpi;
    default: return 0;
    }
}

COLORREF GetSysColor(int index)
{
    switch (index) {
    case COLOR_HIGHLIGHT:
    case COLOR_ACTIVEBORDER: return RGB(150, 152, 244);
    // Windows and button faces are black, and so is every index not listed here.
    case COLOR_WINDOW:
    case COLOR_BTNFACE:
    default: return RGB(0, 0, 0);
    }
}
