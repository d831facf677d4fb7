// A device with a fresh screen and a stopped clock, for the actions of User.h.
#pragma once

#include "tests/support/DeviceTest.h"
#include "tests/support/UiThread.h"
#include "tests/support/User.h"

class PhoneTest : public DeviceTest {
public:
    PhoneTest();
    ~PhoneTest() override;

    // Before any window is made. The screen is 240 x 400 at 96 DPI otherwise.
    static void UseScreen(SIZE size, int dpi = 96) { ReplaceScreen(size, dpi); }
};
