/*
 * Writes differing bytes to one and the same name, \a.mp3, and checks that CheckRingtone succeeds
 * just for those that hold sound. As the name stays the same throughout, the verdict has to come
 * from the content and not from the extension.
 */
#include "platform/Ringtones.h"
#include "tests/support/DeviceTest.h"
#include "tests/support/Videos.h"

namespace {

using Ringtones = DeviceTest;

TEST_F(Ringtones, ServeWhenTheyHoldASound)
{
    const struct {
        const char* what;
        std::string bytes;
        bool serves;
    } cases[] = {
        {"wave", SoundBytes(), true},
        {"bare AAC", VideoBytes({"adts", nullptr}), true},
        {"video with sound", VideoBytes({.sound = true}), true},
        {"MIDI", "MThd....", true},
        {"RTTTL", "Tune:d=4,o=5,b=120:8c,8d", true},
        {"silent video", VideoBytes(), false},
        {"header alone", SoundBytes().substr(0, 44), false},
        {"text", "Note: no sound here", false},
        {"empty", "", false},
    };
    for (const auto& [what, bytes, serves] : cases) {
        Write(u"\\a.mp3", bytes);
        EXPECT_EQ(SUCCEEDED(CheckRingtone(nullptr, u"\\a.mp3", u"", u"")), serves) << what;
    }
}

} // namespace
