// Menus as the soft keys open them.
#pragma once

#include "platform/Menus.h"

namespace platform {

enum class MenuOpens { Downwards, Upwards };

// As TrackPopupMenuEx, from a corner on the screen.
bool TrackMenu(HMENU menu, HWND owner, POINT corner, MenuOpens direction);

} // namespace platform
