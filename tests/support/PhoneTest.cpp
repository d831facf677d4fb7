/*
 * Stops the clock and sets the default screen before a test, then closes the window and resumes
 * the clock.
 */
#include "tests/support/PhoneTest.h"

#include "platform/base/Waiting.h"
#include "platform/graphics/Surfaces.h"

PhoneTest::PhoneTest()
{
    platform::StopClock();
    UseScreen(platform::ScreenMode().size);
}

PhoneTest::~PhoneTest()
{
    AfterEachSleep({});
    CloseHostWindow(); // ends whatever is open
    UseScreen(platform::ScreenMode().size);
    platform::ResumeClock();
}
