// The soft keys of each window.
#pragma once

#include "platform/Windows.h"

namespace platform {

constexpr int kLeftSoftKey = 0;
constexpr int kRightSoftKey = 1;

struct SoftKey {
    std::u16string_view text;
    UINT command = 0;
    HMENU menu = nullptr; // the menu resource, whose first popup opens
    bool enabled = false;
};

SoftKey SoftKeyOf(HWND owner, int key);
// Of the window in front.
void PressSoftKey(int key);

} // namespace platform
