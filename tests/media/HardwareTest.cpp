/*
 * Runs the vibration and TV-out code against a recorder and checks what reaches it. The vibration
 * tests set registry values before a touch, because each touch is expected to follow the values of
 * that moment. The TV-out test depends on when the recorder comes into being.
 */
#include "media/common/Haptics.h"
#include "media/common/TvOut.h"
#include "platform/Registry.h"
#include "tests/support/DeviceTest.h"
#include "tests/support/PhoneRecorder.h"

#include <gmock/gmock.h>

using testing::ElementsAre;
using testing::HasSubstr;

namespace {

class Haptics : public DeviceTest {
protected:
    Haptics() { InitVibration(); }
    ~Haptics() override { CloseVibration(); }

    static void Set(std::u16string_view name, DWORD value)
    {
        RegistrySetDWORD(HKEY_CURRENT_USER, u"ControlPanel\\VibeTonz", name, value);
    }

    PhoneRecorder phone;
};

TEST_F(Haptics, FollowTheSettingsAtEveryTouch)
{
    for (const DWORD off : {0, 2}) {
        Set(u"TouchVibeOn", off);
        PlayTouchVibration(TOUCH_DOWN);
    }
    Set(u"TouchVibeOn", 1);
    // Levels 0 to 3 give (level + 1) * 2000, so 3 gives 8000, while 7 ends at 10000. The two
    // touches while off and the one after closing must add nothing to this list.
    for (const DWORD level : {0, 1, 2, 3, 7}) {
        Set(u"TouchVibeStrength", level);
        PlayTouchVibration(TOUCH_DOWN);
    }
    // The fixture's destructor closes again, so CloseVibration() has to bear a second call.
    CloseVibration();
    PlayTouchVibration(TOUCH_DOWN);

    std::vector<int> strengths;
    for (const RecordedVibration& vibration : phone.vibrations) {
        strengths.push_back(vibration.strength);
        EXPECT_TRUE(vibration.cutsEarlierShort);
    }
    EXPECT_THAT(strengths, ElementsAre(2000, 4000, 6000, 8000, 10000));
}

TEST_F(Haptics, TellPressFromRelease)
{
    PlayTouchVibration(TOUCH_DOWN);
    PlayTouchVibration(TOUCH_UP);
    ASSERT_EQ(phone.vibrations.size(), 2U);
    EXPECT_EQ(phone.vibrations[0].effects.at(26), 0x82);
    EXPECT_EQ(phone.vibrations[1].effects.at(26), 0xE2);
}

using TvOut = DeviceTest;

TEST_F(TvOut, GetsChangesOnlyAndIsRememberedWithoutADriver)
{
    TvOutSwitch tvOut;
    tvOut.Set(true);
    EXPECT_THAT(DebugOutput(), HasSubstr("TV_OUT App IOCTL_QTV7100_WMP_IMAGESCREEN Fail"));

    // The failed Set(true) was remembered, so the first true here is no change. Then false is
    // sent, the repeated false is not, and true is sent.
    const PhoneRecorder phone;
    for (const bool on : {true, false, false, true})
        tvOut.Set(on);
    EXPECT_THAT(phone.tvOut, ElementsAre(false, true));
}

} // namespace
