/*
 * Checks how documents are handed to the programs named in the registry. A test writes a file,
 * perhaps sets the Open command, and opens the file through ShellExecuteEx; PhoneRecorder then
 * tells which commands were started with which arguments. Where the program's surroundings matter,
 * the command is a small shell script that writes what it sees into the opened document itself.
 * Standard error is captured where a failed start has to explain itself.
 */
#include "platform/Programs.h"
#include "platform/Registry.h"
#include "platform/Text.h"
#include "platform/phone/Commands.h"
#include "platform/phone/SessionBus.h"
#include "tests/support/DeviceTest.h"
#include "tests/support/PhoneRecorder.h"

#include <QtGlobal>
#include <gmock/gmock.h>

#include <fcntl.h>
#include <sys/wait.h>

using testing::ElementsAre;
using testing::HasSubstr;

namespace {

bool Open(std::u16string_view path)
{
    return ShellExecuteEx({SEE_MASK_FLAG_NO_UI, u"open", path});
}

void SetOpenCommand(std::u16string_view line)
{
    RegistrySetString(HKEY_LOCAL_MACHINE, platform::kCommandsKey, u"Open", line);
}

using Programs = DeviceTest;

TEST_F(Programs, AreListedInANewRegistry)
{
    EXPECT_THAT(Contents(u"\\Windows\\registry.ini"),
                HasSubstr("Software\\Lumetta\\Commands\\Mail=xdg-email --attach\n"));
}

TEST_F(Programs, GetAnyNameAsOneArgument)
{
    const PhoneRecorder phone;
    std::vector<RecordedCommand> expected;
    // A name that looks like an option, one full of shell characters with a line break, and one
    // with a lone surrogate. Each must arrive as one unchanged argument. The folder is opened in
    // lower case but passed on as it is spelt on disk.
    for (const std::u16string name : {u"--help.txt", u"$(touch x) `a` 'b';&%1\n.txt", u"\xDCFF 😀.txt"}) {
        Write(u"\\Storage Card\\" + name);
        EXPECT_TRUE(Open(u"\\storage card\\" + name));
        expected.push_back({"Open", {HostPath(u"\\Storage Card\\" + name)}});
    }
    EXPECT_EQ(phone.Commands(), expected);
}

TEST_F(Programs, FailWithoutAFileOrACommand)
{
    const PhoneRecorder phone;
    Write(u"\\a.txt");
    EXPECT_FALSE(Open(u"\\gone.txt"));
    // The path climbs above the device's root and comes back to a file that exists; it must still
    // be refused.
    EXPECT_FALSE(Open(u"\\..\\device\\a.txt"));
    EXPECT_FALSE(CreateProcessW(u"\\a.txt", u"\\a.txt"));
    for (const auto* line : {u"", u"no-such-program"}) {
        SetOpenCommand(line);
        EXPECT_FALSE(Open(u"\\a.txt"));
    }
    EXPECT_THAT(phone.Commands(), ElementsAre());
}

// The gallery shows no box where it opens a document, so the line is all that the user learns.
TEST_F(Programs, SayInOneLineWhyACommandCannotBeStarted)
{
    const PhoneRecorder phone;
    Write(u"\\a.txt");
    Write(u"\\not-a-program");
    // The file exists but may not be executed, which gives another reason than a missing one.
    const std::u16string notAProgram = HostPath(u"\\not-a-program").u16string();
    const struct {
        std::u16string line;
        std::string reason;
    } cases[] = {
        {u"/no-such-program", "No such file or directory"},
        {u"no-such-program --verbose", "No such file or directory"},
        {notAProgram, "Permission denied"},
        {u"", "no program is set"},
    };
    for (const auto& [line, reason] : cases) {
        SetOpenCommand(line);
        testing::internal::CaptureStderr();
        EXPECT_FALSE(Open(u"\\a.txt"));
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "lumetta: Software\\Lumetta\\Commands\\Open (" +
                                                              ToUtf8(line) + ") cannot be started: " + reason + '\n');
    }
    // A document that is gone is not the command's fault.
    testing::internal::CaptureStderr();
    EXPECT_FALSE(Open(u"\\gone.txt"));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_THAT(phone.Commands(), ElementsAre());
}

// As the README says: the file's reader takes it out, with the blanks after the one that closes a quotation.
TEST_F(Programs, TakeABareQuotationMarkForTheFilesOwn)
{
    const PhoneRecorder phone;
    Write(u"\\a.txt");
    std::string file = Contents(u"\\Windows\\registry.ini");
    const std::string name = "Software\\Lumetta\\Commands\\Open=";
    // The end of the Open line, so that the text is added to its value.
    const std::size_t end = file.find('\n', file.find(name));
    Write(u"\\Windows\\registry.ini", file.insert(end, " \"a b\" c"));
    // The value's end, "a b" c, is read as a bc, so the program gets a and bc as arguments. The
    // file was changed directly, so opening must take note of its new contents.
    EXPECT_TRUE(Open(u"\\a.txt"));
    EXPECT_THAT(phone.Commands(), ElementsAre(RecordedCommand{"Open", {"a", "bc", HostPath(u"\\a.txt")}}));
}

TEST_F(Programs, InheritNoFilesAndLeaveNoZombies)
{
    const PhoneRecorder phone;
    Write(u"\\report");
    // Opened without O_CLOEXEC, so a plain fork and exec would pass it on. It stays open until the
    // command has run.
    const int leaky = open(HostPath(u"\\report").c_str(), O_RDONLY);
    // $0 is the document, which comes as the first argument after the script. The script lists its
    // own open files and writes the list there.
    SetOpenCommand(u"sh -c \"echo $(readlink /proc/$$/fd/*) > $0\"");
    EXPECT_TRUE(Open(u"\\report"));
    phone.Commands();
    close(leaky);

    EXPECT_THAT(Contents(u"\\report"), testing::StartsWith("/dev/null /dev/null /dev/null"));
    EXPECT_THAT(Contents(u"\\report"), testing::Not(HasSubstr("report")));
    // With no child left waitpid gives -1. It would give 0 for one still running and a process
    // number for one that nobody had waited for.
    EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1);
}

TEST_F(Programs, MayStartABusThoughTheGalleryMayNot)
{
    const PhoneRecorder phone;
    Write(u"\\report");
    // Cleared first, so that the address found below can only come from ForbidStartingBus.
    qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    qputenv("XDG_RUNTIME_DIR", ScratchFolder().c_str());
    platform::ForbidStartingBus();
    EXPECT_TRUE(qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS"));

    SetOpenCommand(u"sh -c \"env > $0\"");
    EXPECT_TRUE(Open(u"\\report"));
    phone.Commands();
    // This line shows that the environment was written and passed on; only then does the missing
    // address in the next one mean anything.
    EXPECT_THAT(Contents(u"\\report"), HasSubstr("XDG_RUNTIME_DIR="));
    EXPECT_THAT(Contents(u"\\report"), testing::Not(HasSubstr("DBUS_SESSION_BUS_ADDRESS=")));
}

} // namespace
