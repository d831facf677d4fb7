/*
 * Checks how files are handed to other programs for mail, Bluetooth, web upload and playing. The
 * command lines come from the registry, and a recorder notes which program was started with which
 * arguments. Some tests go through the menus; the failure test calls the service directly, so that
 * it can see the returned result. Failures are expected both in a box and on standard error.
 */
#include "media/library/MediaItem.h"
#include "platform/Programs.h"
#include "platform/Registry.h"
#include "platform/Text.h"
#include "platform/Threads.h"
#include "platform/phone/Commands.h"
#include "shell/files/SendService.h"
#include "tests/support/GalleryTest.h"
#include "tests/support/PhoneRecorder.h"
#include "tests/support/Pictures.h"
#include "tests/support/Videos.h"

#include <gmock/gmock.h>

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

namespace {

// Looks like an option, a shell command and a format string at once, and holds an unpaired
// surrogate and an emoji. Any step that splits, expands or re-encodes the name changes the
// recorded argument.
const std::u16string kAwkwardName = u"\\Files\\-n $(x) 'a';&%s \xDCFF😀.b";

class Sending : public GalleryTest {
protected:
    // The programs run on the host, so they are expected to get the host's path, as a single
    // argument.
    RecordedCommand Command(const char* name, std::u16string_view path) const { return {name, {HostPath(path)}}; }

    static void SetCommand(std::u16string_view name, std::u16string_view line)
    {
        RegistrySetString(HKEY_LOCAL_MACHINE, platform::kCommandsKey, name, line);
    }

    using Operation = bool (CSendService::*)(const CMediaItem&) const;

    // The result comes once a box that it may show is answered.
    void StartSending(Operation operation, MediaType type, std::u16string_view name)
    {
        // A box keeps the operation from returning, so this must not wait for it. The result stays
        // empty until then, which is why callers reset it before each start.
        StartOnUi([=, this] {
            const auto item = CMediaItem::Create(type);
            item->SetFolderPath(std::make_shared<std::u16string>(u"\\Files"));
            item->SetFileName(name);
            sent = (CSendService().*operation)(*item);
        });
    }

    PhoneRecorder phone;
    std::optional<bool> sent;
};

TEST_F(Sending, HandsTheFileToEachProgramAsOneArgument)
{
    const std::u16string path = kAwkwardName + u".png";
    Write(path, PngFile(QuadrantPicture({40, 30})));
    Browse(u"\\Files");
    Choose({u"Send", u"as Message"});
    Choose({u"Send", u"via Bluetooth"});
    // Opens the picture, so that both uploads start from the viewer, which must still be in front
    // afterwards.
    Press(VK_RETURN);
    Choose({u"Upload to Web"});
    Choose({u"Upload to Web"}); // the tool is running by now

    EXPECT_THAT(phone.Commands(), ElementsAre(Command("Mail", path), Command("Bluetooth", path), Command("Share", path),
                                              Command("Share", path)));
    EXPECT_EQ(FrontWindowClass(), u"IMAGEMEDIAVIEW");
}

TEST_F(Sending, SaysSoAndFailsWhenTheProgramIsMissing)
{
    Write(u"\\Files\\a.png");
    const std::tuple<Operation, std::u16string, std::u16string, std::string, std::string> cases[] = {
        {&CSendService::SendAsMessage, u"Mail", u"no-mailer --attach", "\"no-mailer\" is not installed",
         "it is not on the PATH"},
        {&CSendService::SendViaBluetooth, u"Bluetooth", u"/no/sender", "\"/no/sender\" is not installed",
         "No such file or directory"},
        {&CSendService::SendViaBluetooth, u"Bluetooth", HostPath(u"\\Files\\a.png").u16string(), "is not installed",
         "Permission denied"},
        {&CSendService::UploadToWeb, u"Share", u"", "No program is set", "no program is set"},
    };
    for (const auto& [operation, name, line, complaint, reason] : cases) {
        sent.reset();
        // A folder cannot be sent; the result is there at once, without a box to answer.
        StartSending(operation, MEDIA_TYPE_FOLDER, u"");
        EXPECT_EQ(sent, false);

        sent.reset();
        SetCommand(name, line);
        // GoogleTest allows one capture of standard error at a time, so each round has to collect
        // its own before the next begins.
        testing::internal::CaptureStderr();
        StartSending(operation, MEDIA_TYPE_IMAGE, u"a.png");
        EXPECT_THAT(ToUtf8(BoxText()), HasSubstr(complaint));
        Answer(IDOK);
        EXPECT_EQ(sent, false);
        // And for the user of the command line.
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "lumetta: Software\\Lumetta\\Commands\\" + ToUtf8(name) +
                                                              " (" + ToUtf8(line) + ") cannot be started: " + reason +
                                                              '\n');
    }
    EXPECT_THAT(phone.Commands(), IsEmpty());
}

TEST_F(Sending, NowPlayingWaitsOnlyForAPlayerThatIsStarting)
{
    const std::u16string path = kAwkwardName + u".wav";
    Write(path, SoundBytes());
    Browse(u"\\Files", u"MUSIC");
    // The first call has to start the player and waits 2000 ms; the second finds it running.
    // Comparing exactly needs a clock that moves only when the program waits.
    for (const DWORD wait : {2000, 0}) {
        const DWORD start = GetTickCount();
        Choose({u"Add to Now Playing"});
        EXPECT_EQ(GetTickCount() - start, wait);
    }

    EXPECT_THAT(phone.Commands(), ElementsAre(Command("Player", path), Command("Player", path)));
    EXPECT_EQ(RegistryGetString(HKEY_LOCAL_MACHINE, u"System\\State\\Halvorn\\WMP", u"WMPTitle"),
              kAwkwardName.substr(7));
}

TEST_F(Sending, NowPlayingSaysSoWhenThereIsNoPlayer)
{
    Write(u"\\Files\\a.wav", SoundBytes());
    SetCommand(u"Player", u"no-player");
    Browse(u"\\Files", u"MUSIC");
    Choose({u"Add to Now Playing"});
    EXPECT_EQ(BoxCaption(), u"Media Player");
    Answer(IDOK);
    // The path is stored even though no player could be started.
    EXPECT_EQ(RegistryGetString(HKEY_LOCAL_MACHINE, kPlayerKey, u"WMPFilePath"), u"\\Files\\a.wav");
}

} // namespace
