/*
 * Sets a sound file as the ring tone from the browser's menu and checks the message, the registry
 * value and the Rings folder. A sound from elsewhere is copied there first, while one already
 * below that folder is used in place.
 */
#include "platform/Files.h"
#include "platform/Registry.h"
#include "tests/support/GalleryTest.h"
#include "tests/support/Videos.h"

namespace {

class Ringtone : public GalleryTest {
protected:
    // Gives the text of the box that follows.
    static std::u16string SetFocusedFile()
    {
        // The text has to be read before the answer closes the box.
        Choose({u"Set as", u"Ringtone"});
        std::u16string text = BoxText();
        Answer(IDOK);
        return text;
    }

    static std::optional<std::u16string> CurrentTone()
    {
        return RegistryGetString(HKEY_CURRENT_USER, u"ControlPanel\\Sounds\\RingTone0", u"Sound");
    }
};

TEST_F(Ringtone, IsCopiedFromAFolderThatOnlyStartsLikeTheRingsFolder)
{
    // A plain prefix comparison would take this folder for a part of \Windows\Rings.
    Write(u"\\Windows\\Rings old\\a.wav", SoundBytes());
    Browse(u"\\Windows\\Rings old", u"MUSIC");
    EXPECT_EQ(SetFocusedFile(), u"The ring tone has been copied to \\Windows\\Rings and set as your ring tone.");
    EXPECT_EQ(CurrentTone(), u"\\Windows\\Rings\\a.wav");
    EXPECT_EQ(Contents(u"\\Windows\\Rings\\a.wav"), SoundBytes());
}

TEST_F(Ringtone, IsUsedWhereItLiesInTheRingsFolder)
{
    Write(u"\\Windows\\Rings\\Own\\a.wav", SoundBytes());
    Browse(u"\\Windows\\Rings\\Own", u"MUSIC");
    SetFocusedFile();
    EXPECT_EQ(CurrentTone(), u"\\Windows\\Rings\\Own\\a.wav");
    EXPECT_EQ(Names(u"\\Windows\\Rings"), Texts{u"Own"});
}

TEST_F(Ringtone, ReplacesOneOfItsNameOnlyWithAWholeCopy)
{
    Write(u"\\Music\\a.wav", SoundBytes());
    // The name differs only in case and the file is read-only. A failed copy must leave its
    // contents and attribute alone; a complete one replaces it under the existing spelling.
    Write(u"\\Windows\\Rings\\A.wav", "old");
    MakeReadOnly(u"\\Windows\\Rings\\A.wav");
    Browse(u"\\Music", u"MUSIC");

    FailWritesAfter(1500);
    EXPECT_TRUE(SetFocusedFile().starts_with(u"There was an error copying the ring tone"));
    EXPECT_EQ(Contents(u"\\Windows\\Rings\\A.wav"), "old");
    EXPECT_TRUE(GetFileAttributesW(u"\\Windows\\Rings\\A.wav").value_or(0) & FILE_ATTRIBUTE_READONLY);
    EXPECT_FALSE(CurrentTone());

    AllowWrites();
    SetFocusedFile();
    EXPECT_EQ(Names(u"\\Windows\\Rings"), Texts{u"A.wav"});
    EXPECT_EQ(Contents(u"\\Windows\\Rings\\A.wav"), SoundBytes());
}

TEST_F(Ringtone, IsRefusedWithoutASound)
{
    Write(u"\\Music\\a.mp3", "no sound");
    Browse(u"\\Music", u"MUSIC");
    EXPECT_EQ(SetFocusedFile(), u"This ringtone is not working properly. You may want to use an alternative");
    // The file is refused before anything is copied or set.
    EXPECT_FALSE(CurrentTone());
    EXPECT_FALSE(Exists(u"\\Windows\\Rings\\a.mp3"));
}

} // namespace
