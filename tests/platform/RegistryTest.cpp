#include "platform/Registry.h"

#include "platform/Text.h"
#include "platform/files/Descriptor.h"
#include "platform/files/Mounts.h"
#include "platform/registry/RegistryFile.h"
#include "tests/support/DeviceTest.h"

#include <QSettings>
#include <algorithm>
#include <array>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <gmock/gmock.h>
#include <linux/capability.h>
#include <optional>
#include <sched.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

using Registry = DeviceTest;
constexpr std::u16string_view kFile = u"\\Windows\\registry.ini";
constexpr std::u16string_view kCamera = u"Software\\Halvorn\\Camera";
constexpr std::u16string_view kPelorin = u"Software\\Halvorn\\Pelorin";
constexpr std::u16string_view kCommands = u"Software\\Lumetta\\Commands";

std::string Replaced(std::string text, std::string_view from, std::string_view to)
{
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

std::size_t LineNumberOf(std::string_view text, std::string_view line)
{
    return std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(text.find(line)), '\n') + 1;
}

std::string HostFile(std::string_view name)
{
    return (platform::DeviceFolder() / "Windows" / name).string();
}

// Each start in a process of its own, as the gallery's are, and all let go at the same moment: when the gate closes.
void StartAtOnce(int count, void (*start)())
{
    std::array<int, 2> ends{};
    ASSERT_EQ(pipe(ends.data()), 0);
    platform::Descriptor gate(ends[0]);
    std::optional<platform::Descriptor> opener(std::in_place, ends[1]);
    std::vector<pid_t> starts;
    for (int index = 0; index < count; ++index) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            opener.reset();
            char nothing = 0;
            std::_Exit(read(gate.Get(), &nothing, 1) == 0 ? (start(), EXIT_SUCCESS) : EXIT_FAILURE);
        }
        starts.push_back(child);
    }
    opener.reset();
    for (const pid_t child : starts) {
        int status = 0;
        EXPECT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == EXIT_SUCCESS) << status;
    }
}

// What the gallery does to the registry once it has started: its flag raised and lowered, and a setting stored as it
// was. Whether each was done.
bool ChangeAsTheGalleryDoes()
{
    return RegistrySetDWORD(HKEY_CURRENT_USER, kPelorin, u"Loading", 1) &
           RegistrySetDWORD(HKEY_CURRENT_USER, kPelorin, u"Loading", 0) &
           RegistrySetString(HKEY_LOCAL_MACHINE, kCommands, u"Open", u"xdg-open");
}

// What the gallery does to the file from one start to its end.
bool StartGallery(const std::filesystem::path& device)
{
    return platform::MountDevice(device) & ChangeAsTheGalleryDoes();
}

// The same, done, and what it wrote on standard error.
std::string StartAndStop(const std::filesystem::path& device)
{
    testing::internal::CaptureStderr();
    EXPECT_TRUE(StartGallery(device));
    return testing::internal::GetCapturedStderr();
}

// A start in a process of its own, with what it says on standard error kept in a file. Gives the process.
pid_t StartApart(const std::filesystem::path& said, const std::function<int()>& start)
{
    const pid_t child = fork();
    if (child == 0) {
        const platform::Descriptor file(open(said.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, DEFFILEMODE));
        std::_Exit(dup2(file.Get(), STDERR_FILENO) < 0 ? EXIT_FAILURE : start());
    }
    return child;
}

// As Qt's reader reads the value in the file.
std::string QtValue(const std::filesystem::path& file, const char* path)
{
    return QSettings(QString::fromStdString(file.string()), QSettings::IniFormat).value(path).toString().toStdString();
}

int ExitStatusOf(pid_t child)
{
    int status = 0;
    return waitpid(child, &status, 0) == child && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string ContentsOf(const std::filesystem::path& file)
{
    std::ifstream stream(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(stream), {}};
}

TEST_F(Registry, KeepsAnyTextThroughItsFile)
{
    const std::u16string texts[] = {u"",           u"\\A\\b, c;\"d\" =.jpg ", u"dword:1",
                                    u"@Invalid()", u"é\U0001F600\n",          u"\xDCFF"};
    for (const std::u16string& text : texts) {
        ASSERT_TRUE(RegistrySetString(HKEY_CURRENT_USER, u"A\\B", u"Text", text));
        // A copy of the file is parsed anew.
        const std::filesystem::path other = ScratchFolder() / std::to_string(&text - texts);
        std::filesystem::copy(DeviceFolder(), other, std::filesystem::copy_options::recursive);
        platform::MountDevice(other);
        EXPECT_EQ(RegistryGetString(HKEY_CURRENT_USER, u"a\\b", u"TEXT"), text);
        platform::MountDevice(DeviceFolder());
    }
}

TEST_F(Registry, AnotherProcessSeesEveryChangeHoweverQuick)
{
    // Under another path the file is read as by another process. Memory is where writes follow closest.
    ASSERT_TRUE(platform::MountDevice(UseCardOnOtherFileSystem() ? CardFolder() : DeviceFolder()));
    std::filesystem::create_symlink(platform::DeviceFolder(), ScratchFolder() / "alias");
    const QString alias = (ScratchFolder() / "alias/Windows/registry.ini").c_str();
    for (int flag = 0; flag < 50; ++flag) {
        ASSERT_TRUE(RegistrySetDWORD(HKEY_CURRENT_USER, u"Mine", u"Flag", flag % 2));
        ASSERT_EQ(QSettings(alias, QSettings::IniFormat).value("HKEY_CURRENT_USER/Mine/Flag").toString(),
                  flag % 2 ? "dword:1" : "dword:0");
    }
}

TEST_F(Registry, AKeyOutlivesItsLastValue)
{
    UniqueKey key;
    EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"Mine", key), ERROR_FILE_NOT_FOUND);
    RegistrySetDWORD(HKEY_CURRENT_USER, u"Mine", u"Flag", 1);
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"Mine", key), ERROR_SUCCESS);
    EXPECT_EQ(RegDeleteValueW(key.get(), u"flag"), ERROR_SUCCESS);
    EXPECT_FALSE(RegistryGetDWORD(key.get(), u"", u"Flag"));
    EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"Mine", key), ERROR_SUCCESS);
}

TEST_F(Registry, ADamagedFileGivesTheDefaults)
{
    for (const std::string_view damage : {"", "[HKEY_CURRENT_USER\n\xFF\x01 junk", "[HKEY_CURRENT_USER]\nno value\n"}) {
        RegistrySetDWORD(HKEY_CURRENT_USER, kCamera, u"DCFNumber", 7);
        Write(kFile, damage);
        ASSERT_TRUE(platform::MountDevice(DeviceFolder()));
        EXPECT_EQ(RegistryGetDWORD(HKEY_CURRENT_USER, kCamera, u"DCFNumber"), 1U);
    }
}

TEST_F(Registry, AHandEditedFileIsKeptAsTheUserWroteIt)
{
    ASSERT_TRUE(RegistrySetDWORD(HKEY_CURRENT_USER, kPelorin, u"Loading", 0));
    const std::string fresh = Contents(kFile);
    const std::string share = "Software\\Lumetta\\Commands\\Share=/home/ada/bin/upload --album \\\"Summer days\\\"\n";
    const std::string own = Replaced(fresh, "Software\\Lumetta\\Commands\\Share=\n", share);
    constexpr std::string_view kPlayer = "Software\\Lumetta\\Commands\\Player=xdg-open";
    const struct {
        std::string file;
        std::string_view unreadable; // the first line that cannot be read, if any
    } cases[] = {
        {Replaced(own, "[HKEY_LOCAL_MACHINE]\n", "; my programs\n[HKEY_LOCAL_MACHINE]\n  # set by hand\n"), ""},
        {Replaced(own, "[HKEY_LOCAL_MACHINE]\n", "[HKEY_LOCAL_MACHINE]\noops\n"), "oops"},
        {Replaced(own, "[HKEY_LOCAL_MACHINE]\n", "[HKEY_LOCAL_MACHINE\n"), "[HKEY_LOCAL_MACHINE"},
        // A quotation mark that the writer escaped stays within its line, and so does an escaped remark sign.
        {Replaced(own, kPlayer, "Software\\Lumetta\\Commands\\Player=mpv --title \\\"x"), ""},
        {Replaced(own, kPlayer, "Software\\Lumetta\\Commands\\Player=a\\;b"), ""},
        {Replaced(own, kPlayer, "Software\\Lumetta\\Commands\\Player=@ByteArray(mpv)"),
         "Software\\Lumetta\\Commands\\Player=@ByteArray(mpv)"},
    };
    for (const auto& edit : cases) {
        SCOPED_TRACE(edit.file);
        Remove(u"\\Windows\\registry.ini.damaged");
        Write(kFile, edit.file);
        const std::string errors = StartAndStop(DeviceFolder());
        if (edit.unreadable.empty()) {
            EXPECT_EQ(Contents(kFile), edit.file);
            EXPECT_EQ(errors, "");
            EXPECT_FALSE(Exists(u"\\Windows\\registry.ini.damaged"));
            EXPECT_EQ(RegistryGetString(HKEY_LOCAL_MACHINE, kCommands, u"Share"),
                      u"/home/ada/bin/upload --album \"Summer days\"");
            continue;
        }
        EXPECT_EQ(Contents(u"\\Windows\\registry.ini.damaged"), edit.file);
        EXPECT_EQ(Contents(kFile), fresh);
        EXPECT_EQ(errors, "lumetta: line " + std::to_string(LineNumberOf(edit.file, edit.unreadable)) + " of " +
                              HostFile("registry.ini") + " cannot be read (" + std::string(edit.unreadable) +
                              "); it is kept as " + HostFile("registry.ini.damaged") +
                              ", and the settings start from their defaults\n");
    }
}

TEST_F(Registry, AChangeLandsOnTheLineFromWhichTheValueIsRead)
{
    ASSERT_TRUE(RegistrySetDWORD(HKEY_CURRENT_USER, kPelorin, u"Loading", 0));
    const std::string fresh = Replaced(Contents(kFile), "[HKEY_LOCAL_MACHINE]\n", "; mine\n[HKEY_LOCAL_MACHINE]\n");
    constexpr std::string_view kNumber = "Software\\Halvorn\\Camera\\DCFNumber=dword:1";
    constexpr std::string_view kSpaced = "Software\\Halvorn\\Camera\\Dial Tone=dword:1";
    const struct {
        std::string file;
        std::string_view line; // the user's own for the value
        std::u16string_view name;
        std::string_view changed; // with the new value in place of the old
    } cases[] = {
        {"\xEF\xBB\xBF" + fresh, kNumber, u"DCFNumber", "Software\\Halvorn\\Camera\\DCFNumber=dword:7"},
        {Replaced(fresh, "[HKEY_CURRENT_USER]", "[HKEY_CURRENT_USER] ; my own"), kNumber, u"DCFNumber",
         "Software\\Halvorn\\Camera\\DCFNumber=dword:7"},
        {Replaced(fresh, "[HKEY_CURRENT_USER]", "[ HKEY_CURRENT_USER ]"), kNumber, u"DCFNumber",
         "Software\\Halvorn\\Camera\\DCFNumber=dword:7"},
        {Replaced(fresh, kNumber, "Software\\Halvorn\\Camera\\DCF%4Eumber = dword:1"),
         "Software\\Halvorn\\Camera\\DCF%4Eumber = dword:1", u"DCFNumber",
         "Software\\Halvorn\\Camera\\DCF%4Eumber = dword:7"},
        {Replaced(fresh, "[HKEY_CURRENT_USER]\n", "[HKEY_CURRENT_USER]\n" + std::string(kSpaced) + "\n"), kSpaced,
         u"Dial Tone", "Software\\Halvorn\\Camera\\Dial Tone=dword:7"},
    };
    for (const auto& [file, line, name, changed] : cases) {
        SCOPED_TRACE(file);
        Write(kFile, file);
        const std::string changedFile = Replaced(file, line, changed);
        ASSERT_TRUE(RegistrySetDWORD(HKEY_CURRENT_USER, kCamera, name, 7));
        EXPECT_EQ(Contents(kFile), changedFile);
        EXPECT_EQ(StartAndStop(DeviceFolder()), "");
        EXPECT_EQ(Contents(kFile), changedFile);

        UniqueKey camera;
        ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, kCamera, camera), ERROR_SUCCESS);
        ASSERT_EQ(RegDeleteValueW(camera.get(), name.data()), ERROR_SUCCESS);
        const std::string removed = Contents(kFile);
        EXPECT_THAT(removed, testing::Not(testing::HasSubstr(std::string(changed) + "\n")));
        EXPECT_THAT(removed, testing::HasSubstr("\n; mine\n[HKEY_LOCAL_MACHINE]\n"));
        EXPECT_EQ(removed.starts_with("\xEF\xBB\xBF"), file.starts_with("\xEF\xBB\xBF"));
        EXPECT_FALSE(RegistryGetDWORD(HKEY_CURRENT_USER, kCamera, name));
        EXPECT_FALSE(Exists(u"\\Windows\\registry.ini.damaged"));
    }
}

// Whatever the sections and the case: the start says which line counts, once.
TEST_F(Registry, AValueGivenTwiceIsReadAndChangedOnTheLaterLine)
{
    ASSERT_TRUE(RegistrySetDWORD(HKEY_CURRENT_USER, kPelorin, u"Loading", 0));
    const std::string fresh = Contents(kFile);
    // As INI files are commonly written: a section of the user's own, above the rest.
    const struct {
        std::string file;
        std::string_view later; // the line that counts, with the start's flag or the player on it
        std::u16string_view player;
    } cases[] = {
        {"[HKEY_LOCAL_MACHINE\\Software\\Lumetta\\Commands]\nPlayer=mpv\n\n" + fresh,
         "Software\\Lumetta\\Commands\\Player=xdg-open", u"xdg-open"},
        {fresh + "\n; keep me\n[hkey_local_machine\\software\\lumetta\\commands]\nplayer=mpv\n", "player=mpv", u"mpv"},
        {"; keep me\n[HKEY_CURRENT_USER\\Software\\Halvorn\\Pelorin]\nLoading=dword:0\n\n" + fresh,
         "Software\\Halvorn\\Pelorin\\Loading=dword:0", u"xdg-open"},
    };
    for (const auto& [file, later, player] : cases) {
        SCOPED_TRACE(file);
        Write(kFile, file);
        const std::string said = StartAndStop(DeviceFolder());
        EXPECT_THAT(said, testing::MatchesRegex("lumetta: line [0-9]+ of .*registry.ini gives again the value of "
                                                "line [0-9]+ \\(.*\\); the later line counts\n"));
        EXPECT_THAT(said, testing::HasSubstr("line " + std::to_string(LineNumberOf(file, later)) + " of"));
        EXPECT_EQ(Contents(kFile), file);
        EXPECT_EQ(RegistryGetString(HKEY_LOCAL_MACHINE, kCommands, u"Player"), player);
        ASSERT_TRUE(RegistrySetString(HKEY_LOCAL_MACHINE, kCommands, u"Player", u"vlc"));
        ASSERT_TRUE(RegistrySetDWORD(HKEY_CURRENT_USER, kPelorin, u"Loading", 1));
        const std::string changed = Contents(kFile);
        EXPECT_EQ(std::ranges::count(changed, '\n'), std::ranges::count(file, '\n'));
        EXPECT_THAT(changed, testing::HasSubstr("Pelorin\\Loading=dword:1\n"));
        EXPECT_EQ(RegistryGetString(HKEY_LOCAL_MACHINE, kCommands, u"Player"), u"vlc");
        EXPECT_EQ(RegistryGetDWORD(HKEY_CURRENT_USER, kPelorin, u"Loading"), 1U);
        EXPECT_EQ(Names(u"\\Windows"), std::vector<std::u16string>{u"registry.ini"});
    }
}

TEST_F(Registry, AnEmptyNameInAPathIsTakenOutAsTheReaderTakesItOut)
{
    ASSERT_TRUE(RegistrySetString(HKEY_LOCAL_MACHINE, kCommands, u"Player", u"mpv"));
    const std::u16string_view keys[] = {u"Software\\Lumetta\\Commands\\", u"\\Software\\Lumetta\\Commands",
                                        u"Software\\\\Lumetta\\Commands"};
    for (const auto& key : keys)
        EXPECT_EQ(RegistryGetString(HKEY_LOCAL_MACHINE, key, u"Player"), u"mpv") << &key - keys;
}

TEST_F(Registry, ANameIsTheSameInAnyCase)
{
    ASSERT_TRUE(RegistrySetDWORD(HKEY_CURRENT_USER, kPelorin, u"Loading", 0));
    const std::string fresh = Contents(kFile);
    const std::string own = "[hkey_local_machine]\nsoftware\\lumetta\\commands\\player=mpv\n";
    const std::string files[] = {
        Replaced(Replaced(fresh, "[HKEY_LOCAL_MACHINE]", "[hkey_local_machine]"), "Player=xdg-open", "Player=mpv"),
        own,
    };
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        Write(kFile, file);
        EXPECT_EQ(StartAndStop(DeviceFolder()), "");
        const std::string furnished = Contents(kFile);
        EXPECT_THAT(furnished, testing::Not(testing::HasSubstr("[HKEY_LOCAL_MACHINE]")));
        EXPECT_EQ(RegistryGetString(HKEY_LOCAL_MACHINE, kCommands, u"Player"), u"mpv");
        EXPECT_EQ(RegistryGetString(HKEY_LOCAL_MACHINE, kCommands, u"Open"), u"xdg-open");
        EXPECT_EQ(RegistryGetDWORD(HKEY_CURRENT_USER, kCamera, u"DCFNumber"), 1U);
        if (file == own)
            EXPECT_THAT(furnished, testing::StartsWith(own));
        else
            EXPECT_EQ(furnished, file);
        StartAndStop(DeviceFolder());
        EXPECT_EQ(Contents(kFile), furnished);
    }
}

// Where the file spells a name in more than one way, the first of its lines to spell the most names of a path decides.
TEST_F(Registry, ANameIsSpeltAsTheFileFirstSpellsIt)
{
    Write(kFile, Contents(kFile) + "\n[HKEY_CURRENT_USER]\nsoftware\\mine\\deeper\\x=dword:3\n"
                                   "software\\mine\\value=dword:2\nSoftware\\Mine\\Value=dword:1\n");
    EXPECT_EQ(RegistryGetDWORD(HKEY_CURRENT_USER, u"SOFTWARE\\MINE", u"VALUE"), 1U);
    UniqueKey key;
    EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"SOFTWARE\\MINE\\DEEPER", key), ERROR_SUCCESS);
    EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"SOFTWARE\\MINE\\VALUE", key), ERROR_FILE_NOT_FOUND);
    ASSERT_TRUE(RegistrySetDWORD(HKEY_CURRENT_USER, u"SOFTWARE\\MINE\\DEEPER", u"z", 5));
    ASSERT_TRUE(RegistrySetDWORD(HKEY_CURRENT_USER, u"SOFTWARE\\MINE", u"w", 6));
    ASSERT_TRUE(RegistrySetDWORD(HKEY_CURRENT_USER, u"SOFTWARE\\MINE\\VALUE", u"v", 7));
    const std::string file = Contents(kFile);
    for (const std::string_view line :
         {"software\\mine\\deeper\\z=dword:5\n", "software\\mine\\w=dword:6\n", "software\\mine\\value\\v=dword:7\n"})
        EXPECT_THAT(file, testing::HasSubstr(line));
}

// A file of many values has their paths folded in parts, each of which finds its own. The reader lists the paths in
// order, so that the last of these values is the last path of all.
TEST_F(Registry, ANameIsFoundInAnyCaseAmongManyValues)
{
    constexpr int kValues = 10000;
    std::string values = "\n[HKEY_LOCAL_MACHINE]\n";
    for (int number = 0; number < kValues; ++number)
        values += "Various\\Many\\Key" + std::to_string(number) + "=dword:" + std::to_string(number) + '\n';
    Write(kFile, Contents(kFile) + values);
    for (const int number : {0, kValues / 3, kValues / 2, kValues - 1}) {
        EXPECT_EQ(RegistryGetDWORD(HKEY_LOCAL_MACHINE, u"VARIOUS\\MANY", u"KEY" + FromUtf8(std::to_string(number))),
                  static_cast<DWORD>(number));
    }
}

// The registry finds a name in any case by Qt's folding of it, and Qt compares names in any case so as well.
TEST(RegistryNames, AreFoldedAsTheyAreCompared)
{
    std::vector<QString> characters;
    for (char32_t character = 0; character <= 0x10FFFF; ++character) {
        if (!QChar::isSurrogate(character))
            characters.push_back(QString::fromUcs4(&character, 1));
    }
    std::ranges::stable_sort(characters, [](const QString& one, const QString& other) {
        return one.compare(other, Qt::CaseInsensitive) < 0;
    });
    std::size_t apart = 0;
    QString before;
    for (std::size_t index = 0; index < characters.size(); ++index) {
        const QString folded = characters[index].toCaseFolded();
        apart +=
            folded.size() != characters[index].size() || folded.compare(characters[index], Qt::CaseInsensitive) != 0;
        if (index > 0)
            apart += (characters[index - 1].compare(characters[index], Qt::CaseInsensitive) == 0) != (before == folded);
        before = folded;
    }
    EXPECT_EQ(apart, 0U);
}

// A quotation left open to the end takes in whatever follows it. Where nothing can be added before it either, the file
// is left as it is, and that is said once.
TEST_F(Registry, AFileThatCannotBeChangedInPlaceIsLeftAsItIs)
{
    const std::string fresh = Contents(kFile);
    const std::string openHeader = "\n[HKEY_CURRENT_USER] \"x\n";
    const std::string openValue = "HKEY_CURRENT_USER\\Software\\Mine\\Note=\"x\n";
    const struct {
        std::string file;
        std::string kept; // as it was, where the file is changed
    } cases[] = {
        {fresh + openHeader, openHeader},
        {"; mine\n" + openHeader, openHeader},
        {"; mine\n" + openValue + fresh, ""},
    };
    for (const auto& [file, kept] : cases) {
        SCOPED_TRACE(file);
        for (const std::u16string& name : Names(u"\\Windows"))
            Remove(u"\\Windows\\" + name);
        Write(kFile, file);
        testing::internal::CaptureStderr();
        ASSERT_TRUE(platform::MountDevice(DeviceFolder()));
        const bool isChanged = RegistrySetDWORD(HKEY_CURRENT_USER, u"Software\\Mine", u"Flag", 1);
        EXPECT_EQ(RegistrySetDWORD(HKEY_CURRENT_USER, u"Software\\Mine", u"Other", 1), isChanged);
        const std::string errors = testing::internal::GetCapturedStderr();
        EXPECT_EQ(Names(u"\\Windows"), std::vector<std::u16string>{u"registry.ini"});
        EXPECT_EQ(isChanged, !kept.empty());
        if (isChanged) {
            EXPECT_EQ(errors, "");
            EXPECT_THAT(Contents(kFile), testing::EndsWith(kept));
            EXPECT_EQ(RegistryGetDWORD(HKEY_CURRENT_USER, u"Software\\Mine", u"Flag"), 1U);
            EXPECT_EQ(RegistryGetDWORD(HKEY_CURRENT_USER, kCamera, u"DCFNumber"), 1U);
            continue;
        }
        // One cause, one line: the quotation left open, with what it takes in.
        EXPECT_EQ(errors, "lumetta: " + HostFile("registry.ini") +
                              " cannot be changed: its line 2 (HKEY_CURRENT_USER\\Software\\Mine\\Note=\"x) leaves a "
                              "quotation open, which takes in the " +
                              std::to_string(std::ranges::count(fresh, '\n')) +
                              " lines below it as part of its value and whatever follows it, so no value can be added "
                              "after it\n");
        EXPECT_EQ(Contents(kFile), file);
    }
}

// As Qt's reader reads them, with every byte kept through a start, a change and a new value: a "\" or a quotation
// mark left open takes in the lines below, and a new value goes after them, or before it where it takes in the rest.
TEST_F(Registry, ALineThatRunsOnKeepsEveryByte)
{
    ASSERT_TRUE(RegistrySetDWORD(HKEY_CURRENT_USER, kPelorin, u"Loading", 0));
    const std::string fresh = Contents(kFile);
    constexpr std::string_view kBluetooth = "Software\\Lumetta\\Commands\\Bluetooth=bluetooth-sendto";
    constexpr std::string_view kPlayer = "Software\\Lumetta\\Commands\\Player=xdg-open";
    const struct {
        std::string file;
        std::string_view line;    // that runs on
        std::u16string_view name; // of its value, below the commands
        std::u16string_view value;
    } cases[] = {
        {Replaced(fresh, kBluetooth, "Software\\Lumetta\\Commands\\Bluetooth=bluetooth-sendto \\\n    --verbose"),
         "Bluetooth=bluetooth-sendto \\\n    --verbose", u"Bluetooth", u"bluetooth-sendto     --verbose"},
        {Replaced(fresh, kPlayer, "Software\\Lumetta\\Commands\\Player=mpv --title \"Summer\ndays\""),
         "Player=mpv --title \"Summer\ndays\"", u"Player", u"mpv --title Summer\ndays"},
        // Edited while the gallery runs, or left so by hand: the last line takes in what follows.
        {fresh + "Software\\Lumetta\\Commands\\Note=\"Summer days", "Note=\"Summer days", u"Note", u"Summer days"},
        {fresh + "Software\\Lumetta\\Commands\\Dir=C:\\Photos\\\n", "Dir=C:\\Photos\\\n", u"Dir", u"C:hotos"},
        {Replaced(fresh, kPlayer, "Software\\Lumetta\\Commands\\Player=mpv --title \"Summer days"),
         "Player=mpv --title \"Summer days\nSoftware", u"Player", u""},
        // A file of the user's own, furnished at its first start.
        {"[HKEY_LOCAL_MACHINE]\nSoftware\\Mine\\Dir=C:\\Photos\\", "Dir=C:\\Photos\\", u"", u""},
        {"[HKEY_LOCAL_MACHINE]\nSoftware\\Mine\\Note=\"Summer days", "Note=\"Summer days", u"", u""},
    };
    for (const auto& [file, line, name, value] : cases) {
        SCOPED_TRACE(file);
        Write(kFile, file);
        // A quotation left open is said where it takes in lines below it.
        const bool takesInLines = std::ranges::count(line, '"') % 2 == 1 && !file.ends_with(line);
        const std::string said = StartAndStop(DeviceFolder());
        EXPECT_EQ(said.empty() ? "" : said.substr(said.find(" leaves a quotation open (") + 1, 23),
                  takesInLines ? "leaves a quotation open" : "");
        if (!name.empty()) {
            const auto read = RegistryGetString(HKEY_LOCAL_MACHINE, kCommands, name);
            if (value.empty())
                EXPECT_THAT(ToUtf8(read.value_or(u"")), testing::StartsWith("mpv --title Summer days\n"));
            else
                EXPECT_EQ(read, value);
        }
        ASSERT_TRUE(RegistrySetString(HKEY_LOCAL_MACHINE, kCommands, u"Share", u"upload"));
        ASSERT_TRUE(RegistrySetString(HKEY_LOCAL_MACHINE, kCommands, u"Mail", u"mutt"));
        ASSERT_TRUE(RegistrySetString(HKEY_LOCAL_MACHINE, u"Software\\New", u"Value", u"1"));
        const std::string changed = Contents(kFile);
        EXPECT_THAT(changed, testing::HasSubstr(std::string(line)));
        EXPECT_THAT(changed, testing::Not(testing::HasSubstr("C:hotos")));
        EXPECT_EQ(RegistryGetString(HKEY_LOCAL_MACHINE, kCommands, u"Share"), u"upload");
        EXPECT_EQ(RegistryGetString(HKEY_LOCAL_MACHINE, kCommands, u"Mail"), u"mutt");
        EXPECT_EQ(RegistryGetString(HKEY_LOCAL_MACHINE, u"Software\\New", u"Value"), u"1");
        EXPECT_EQ(RegistryGetDWORD(HKEY_CURRENT_USER, kCamera, u"DCFNumber"), 1U);
        // Qt's reader reads the same.
        const QSettings qt(QString::fromStdString(HostFile("registry.ini")), QSettings::IniFormat);
        EXPECT_EQ(qt.value("HKEY_LOCAL_MACHINE/Software/Lumetta/Commands/Mail").toString(), "mutt");
        if (!name.empty() && !value.empty()) {
            EXPECT_EQ(qt.value("HKEY_LOCAL_MACHINE/Software/Lumetta/Commands/" + QStringView(name).toString()),
                      QStringView(value).toString());
        }
        EXPECT_EQ(Names(u"\\Windows"), std::vector<std::u16string>{u"registry.ini"});
    }
}

// A change where the old value ends in a "\\" that took the line break: the break stays, and ends the line now.
TEST_F(Registry, AValueThatRanOnIsReadAsChanged)
{
    const std::string edited =
        Replaced(Contents(kFile), "Commands\\Mail=xdg-email --attach\n", "Commands\\Mail=xdg-email --attach \\\n\n");
    Write(kFile, edited);
    ASSERT_TRUE(RegistrySetString(HKEY_LOCAL_MACHINE, kCommands, u"Mail", u"mutt"));
    EXPECT_EQ(RegistryGetString(HKEY_LOCAL_MACHINE, kCommands, u"Mail"), u"mutt");
    EXPECT_EQ(RegistryGetString(HKEY_LOCAL_MACHINE, kCommands, u"Open"), u"xdg-open");
    EXPECT_EQ(Contents(kFile), Replaced(edited, "Mail=xdg-email --attach \\\n", "Mail=mutt\n"));
}

// A file that cannot be read or changed is said so in one line a start, with its true reason, and the start goes on.
// Each start is a process of its own, so that a file system can be made read-only for it alone.
TEST_F(Registry, OneCauseIsSaidInOneLine)
{
    constexpr int kCannotBeApart = 77;
    const std::string fresh = Contents(kFile);
    const std::string damaged = fresh + "oops\n";
    const std::string file = HostFile("registry.ini");
    const std::string folder = HostFile("");
    // The folder bound read-only in a mount namespace of the start's own.
    const std::function<bool()> readOnly = [&] {
        return unshare(CLONE_NEWNS) == 0 && mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
               mount(folder.c_str(), folder.c_str(), nullptr, MS_BIND, nullptr) == 0 &&
               mount(nullptr, folder.c_str(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) == 0;
    };
    // A file's permissions hold for the start, even where it runs with the rights of the system's administrator.
    const std::function<bool()> asTheOwner = [] {
        __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
        std::array<__user_cap_data_struct, _LINUX_CAPABILITY_U32S_3> rights{};
        if (syscall(SYS_capget, &header, rights.data()) != 0)
            return false;
        for (const int right : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH})
            rights[right / 32].effective &= ~(1U << (right % 32));
        return syscall(SYS_capset, &header, rights.data()) == 0;
    };
    const struct {
        std::string_view name;
        std::function<void()> make;  // before the start
        std::function<bool()> apart; // what the start's process does first, if anything: false where it cannot
        std::string line;
        std::string kept; // of the file, where it is one and can be read
    } cases[] = {
        {"a folder",
         [&] { Remove(kFile), MakeFolder(kFile); },
         {},
         file + " is a folder, so the settings are neither read nor kept",
         ""},
        {"over the limit",
         [&] { Write(kFile, fresh), std::filesystem::resize_file(file, platform::kLargestWholeFile + 1); },
         {},
         file + " is 64.1 MiB, more than the 64 MiB that the registry reads, so the settings are neither read nor kept",
         ""},
        {"that cannot be read", [&] { Write(kFile, fresh), std::filesystem::permissions(file, {}); }, asTheOwner,
         file + " cannot be read: Access is denied. The file or folder is protected.", ""},
        {"read-only", [&] { Write(kFile, fresh); }, readOnly,
         file + " cannot be changed: The storage is write-protected.", fresh},
        {"damaged and read-only", [&] { Write(kFile, damaged); }, readOnly,
         "line " + std::to_string(LineNumberOf(damaged, "oops")) + " of " + file +
             " cannot be read (oops), so the settings are read from it as they are and none is kept, as it cannot "
             "be kept aside: The storage is write-protected.",
         damaged},
    };
    std::string skipped;
    for (const auto& [name, make, apart, line, kept] : cases) {
        SCOPED_TRACE(name);
        make();
        const std::filesystem::path said = ScratchFolder() / "said";
        std::filesystem::create_directories(ScratchFolder());
        const int status = ExitStatusOf(StartApart(said, [&] {
            if (apart && !apart())
                return kCannotBeApart;
            StartGallery(DeviceFolder());
            // What a file holds is read as it is, and nothing changes.
            const bool isRead = RegistryGetDWORD(HKEY_CURRENT_USER, kCamera, u"DCFNumber") == 1U;
            const bool isChanged = RegistrySetDWORD(HKEY_CURRENT_USER, kCamera, u"DCFNumber", 2);
            return isRead == !kept.empty() && !isChanged ? EXIT_SUCCESS : EXIT_FAILURE;
        }));
        if (status == kCannotBeApart) {
            skipped += std::string(name) + ": this host lets no process be set apart so. ";
            continue;
        }
        EXPECT_EQ(status, EXIT_SUCCESS);
        EXPECT_EQ(ContentsOf(said), "lumetta: " + line + "\n");
        if (!kept.empty()) {
            EXPECT_EQ(Contents(kFile), kept);
        }
        EXPECT_FALSE(Exists(u"\\Windows\\registry.ini.damaged"));
        Remove(kFile);
    }
    if (!skipped.empty())
        GTEST_SKIP() << skipped;
}

// A link that a dotfiles manager makes, to a file that may not be there yet: a change writes the file that it names,
// staged beside that file, and the link stays. Where the file cannot be made, that is said, and the link stays too.
TEST_F(Registry, AChangeWritesThroughTheLinkToTheFileItNames)
{
    const std::string fresh = Contents(kFile);
    const std::filesystem::path dotfiles = ScratchFolder() / "dotfiles";
    const std::filesystem::path other = UseCardOnOtherFileSystem() ? CardFolder() : ScratchFolder() / "card";
    const struct {
        std::string_view name;
        std::filesystem::path link;   // as it is written
        std::filesystem::path target; // the file that it names, from the folder of registry.ini
        bool isThere;                 // the file, or else its folder
    } cases[] = {
        {"relative, to a file not there yet", "../dotfiles/registry.ini", dotfiles / "registry.ini", false},
        {"absolute, on another file system", other / "registry.ini", other / "registry.ini", false},
        {"relative, to a file", "../dotfiles/mine.ini", dotfiles / "mine.ini", true},
        {"through a link of its own", "next.ini", dotfiles / "last.ini", false},
        {"relative, into a missing folder", "../missing/registry.ini", HostFile("../missing/registry.ini"), false},
        {"absolute, into a missing folder", ScratchFolder() / "missing/registry.ini",
         ScratchFolder() / "missing/registry.ini", false},
    };
    // What the relative links of the table lead to, from the folder of registry.ini.
    std::filesystem::create_directories(dotfiles);
    std::filesystem::create_directories(other);
    std::filesystem::create_directory_symlink(dotfiles, DeviceFolder() / "dotfiles");
    for (const auto& [name, link, target, isThere] : cases) {
        SCOPED_TRACE(name);
        Remove(kFile);
        Remove(u"\\Windows\\next.ini");
        std::filesystem::remove(target);
        if (isThere)
            std::ofstream(target, std::ios::binary) << fresh;
        if (name == "through a link of its own")
            std::filesystem::create_symlink(dotfiles / "last.ini", HostFile("next.ini"));
        std::filesystem::create_symlink(link, HostFile("registry.ini"));
        const bool canBeMade = std::filesystem::exists(target.parent_path());

        testing::internal::CaptureStderr();
        EXPECT_EQ(StartGallery(DeviceFolder()), canBeMade);
        const std::string said = testing::internal::GetCapturedStderr();
        std::error_code error;
        EXPECT_EQ(std::filesystem::read_symlink(HostFile("registry.ini"), error), link) << error.message();
        if (!canBeMade) {
            EXPECT_EQ(said, "lumetta: " + std::filesystem::weakly_canonical(target).string() +
                                " cannot be made, as its folder does not exist, so the settings are not kept\n");
            EXPECT_FALSE(std::filesystem::exists(target.parent_path()));
            continue;
        }
        EXPECT_EQ(said, "");
        EXPECT_EQ(QtValue(target, "HKEY_CURRENT_USER/Software/Halvorn/Pelorin/Loading"), "dword:0");
        EXPECT_EQ(QtValue(target, "HKEY_LOCAL_MACHINE/Software/Lumetta/Commands/Open"), "xdg-open");
        EXPECT_EQ(RegistryGetDWORD(HKEY_CURRENT_USER, kCamera, u"DCFNumber"), 1U);
        // Nothing is left beside the file or the link.
        for (const auto& entry : std::filesystem::directory_iterator(target.parent_path()))
            EXPECT_THAT(entry.path().filename().string(), testing::EndsWith(".ini"));
        EXPECT_THAT(Names(u"\\Windows"), testing::IsSubsetOf({u"next.ini", u"registry.ini"}));
    }
}

// A quotation left open takes in every line below it, as Qt's reader reads it. Each start says so once, with its line
// and how many lines it takes in.
TEST_F(Registry, AQuotationLeftOpenIsSaidOnceAStart)
{
    const std::string fresh = Contents(kFile);
    const std::string unclosed = "Software\\User\\Unclosed=\"abc";
    const std::string note = "Software\\Lumetta\\Commands\\Note=\"Summer days";
    const struct {
        std::string_view name;
        std::string file;
        std::string_view line; // that leaves it open
        std::size_t below;     // the lines that it takes in
        std::string_view then; // where the start adds its own values
        QString path;          // of its value
    } cases[] = {
        {"above a section",
         "[HKEY_CURRENT_USER]\n" + unclosed +
             "\nSoftware\\Halvorn\\Camera\\DCFNumber=dword:1\n\n[HKEY_LOCAL_MACHINE]\n"
             "Software\\Lumetta\\Commands\\Share=upload --album Summer\n",
         unclosed, 4, "; the defaults that the start adds go before it", "HKEY_CURRENT_USER/Software/User/Unclosed"},
        {"at the end", fresh + note + "\n; mine\nSoftware\\Lumetta\\Commands\\Mine=1\n", note, 2, "",
         "HKEY_LOCAL_MACHINE/Software/Lumetta/Commands/Note"},
    };
    for (const auto& [name, file, line, below, then, path] : cases) {
        SCOPED_TRACE(name);
        Write(kFile, file);
        // The second start and the third find the same file.
        for (const std::string_view start : {"first", "second", "third"}) {
            SCOPED_TRACE(start);
            const std::string now = Contents(kFile);
            EXPECT_EQ(StartAndStop(DeviceFolder()),
                      "lumetta: line " + std::to_string(LineNumberOf(now, line)) + " of " + HostFile("registry.ini") +
                          " leaves a quotation open (" + std::string(line) + "), which takes in the " +
                          std::to_string(below) + " lines below it as part of its value" +
                          std::string(start == "first" ? then : "") + "\n");
            const QSettings qt(QString::fromStdString(HostFile("registry.ini")), QSettings::IniFormat);
            for (const QString& value : {path, QString("HKEY_LOCAL_MACHINE/Software/Lumetta/Commands/Share")}) {
                const auto read = platform::RegistryFile().Read(value);
                EXPECT_EQ(read.has_value(), qt.contains(value)) << value.toStdString();
                EXPECT_EQ(read ? QString::fromUtf16(reinterpret_cast<const char16_t*>(read->data())) : QString(),
                          qt.value(value).toString());
            }
        }
    }
}

// Nothing of the registry depends on the temporary folder.
TEST_F(Registry, AStartNeedsNoTemporaryFolder)
{
    const std::string notAFolder = (ScratchFolder() / "file").string();
    std::filesystem::create_directories(ScratchFolder());
    Write(u"\\Windows\\x", "");
    std::filesystem::copy_file(HostFile("x"), notAFolder);
    Remove(u"\\Windows\\x");
    const char* before = std::getenv("TMPDIR");
    const std::string kept = before ? before : "";
    for (const std::string& folder : {(ScratchFolder() / "missing").string(), notAFolder, std::string("/proc")}) {
        SCOPED_TRACE(folder);
        setenv("TMPDIR", folder.c_str(), 1);
        Remove(kFile);
        EXPECT_EQ(StartAndStop(DeviceFolder()), "");
        EXPECT_THAT(Contents(kFile), testing::HasSubstr("Software\\Halvorn\\Pelorin\\Loading=dword:0\n"));
        EXPECT_TRUE(RegistrySetDWORD(HKEY_CURRENT_USER, kPelorin, u"Loading", 1));
        EXPECT_EQ(RegistryGetDWORD(HKEY_CURRENT_USER, kPelorin, u"Loading"), 1U);
    }
    if (before)
        setenv("TMPDIR", kept.c_str(), 1);
    else
        unsetenv("TMPDIR");
}

TEST_F(Registry, AHandWrittenFileKeepsItsRemarksFromTheFirstStart)
{
    for (const std::string_view lineBreak : {"\n", "\r\n"}) {
        const std::string own = "; my own programs" + std::string(lineBreak) + "[HKEY_LOCAL_MACHINE]" +
                                std::string(lineBreak) + "Software\\Lumetta\\Commands\\Player=mpv";
        // Without a last line break, as an editor may leave it.
        Write(kFile, lineBreak == "\n" ? own + "\n" : own);
        EXPECT_EQ(StartAndStop(DeviceFolder()), "");
        const std::string furnished = Contents(kFile);
        EXPECT_THAT(furnished, testing::StartsWith(own + std::string(lineBreak)));
        const std::size_t breaks = std::count(furnished.begin(), furnished.end(), '\n');
        EXPECT_EQ(std::count(furnished.begin(), furnished.end(), '\r'), lineBreak == "\n" ? 0 : breaks);
        EXPECT_EQ(RegistryGetString(HKEY_LOCAL_MACHINE, kCommands, u"Player"), u"mpv");
        EXPECT_EQ(RegistryGetDWORD(HKEY_CURRENT_USER, kCamera, u"DCFNumber"), 1U);
        StartAndStop(DeviceFolder());
        EXPECT_EQ(Contents(kFile), furnished);
    }
}

TEST_F(Registry, ADamagedFileIsSetAsideOnceHoweverManyStartAtOnce)
{
    constexpr int kStarts = 3;
    for (int round = 0; round < 5; ++round) {
        for (const std::u16string& name : Names(u"\\Windows"))
            Remove(u"\\Windows\\" + name);
        Write(kFile, "[HKEY_CURRENT_USER]\noops\n");
        testing::internal::CaptureStderr();
        StartAtOnce(kStarts, platform::FurnishRegistry);
        EXPECT_EQ(testing::internal::GetCapturedStderr(),
                  "lumetta: line 2 of " + HostFile("registry.ini") + " cannot be read (oops); it is kept as " +
                      HostFile("registry.ini.damaged") + ", and the settings start from their defaults\n");
        EXPECT_THAT(Names(u"\\Windows"), testing::ElementsAre(u"registry.ini", u"registry.ini.damaged"));
        EXPECT_EQ(RegistryGetDWORD(HKEY_CURRENT_USER, kCamera, u"DCFNumber"), 1U);
    }
}

TEST_F(Registry, EveryDamagedStartKeepsItsOwnCopy)
{
    const std::string first = Contents(kFile) + "oops\n";
    const std::string second = "[HKEY_CURRENT_USER\nSoftware\\Halvorn\\Camera\\DCFNumber=dword:7\n";
    Write(kFile, first);
    StartAndStop(DeviceFolder());
    Write(kFile, second);
    const std::string errors = StartAndStop(DeviceFolder());
    StartAndStop(DeviceFolder());

    EXPECT_THAT(errors, testing::HasSubstr("it is kept as " + HostFile("registry.ini.damaged-2") + ","));
    EXPECT_THAT(Names(u"\\Windows"),
                testing::ElementsAre(u"registry.ini", u"registry.ini.damaged", u"registry.ini.damaged-2"));
    EXPECT_EQ(Contents(u"\\Windows\\registry.ini.damaged"), first);
    EXPECT_EQ(Contents(u"\\Windows\\registry.ini.damaged-2"), second);
    EXPECT_EQ(RegistryGetDWORD(HKEY_CURRENT_USER, kCamera, u"DCFNumber"), 1U);
}

TEST_F(Registry, AChangeRewritesOnlyItsOwnLines)
{
    const std::string edited =
        Replaced(Replaced(Contents(kFile) + "; the end\n", "[HKEY_LOCAL_MACHINE]\n", "; mine\n[HKEY_LOCAL_MACHINE]\n"),
                 "Software\\Lumetta\\Commands\\Player=xdg-open", "Software\\Lumetta\\Commands\\Player = mpv");
    Write(kFile, edited);
    ASSERT_TRUE(RegistrySetString(HKEY_LOCAL_MACHINE, kCommands, u"Player", u"vlc, \"big\""));
    EXPECT_EQ(Contents(kFile), Replaced(edited, "Software\\Lumetta\\Commands\\Player = mpv",
                                        "Software\\Lumetta\\Commands\\Player = \"vlc, \\\"big\\\"\""));

    ASSERT_TRUE(RegistrySetDWORD(HKEY_CURRENT_USER, u"Software\\Microsoft\\Today", u"DPI", 96));
    ASSERT_TRUE(RegistrySetDWORD(HKEY_LOCAL_MACHINE, u"New\\Key", u"Value", 1));
    UniqueKey today;
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"Software\\Microsoft\\Today", today), ERROR_SUCCESS);
    ASSERT_EQ(RegDeleteValueW(today.get(), u"DPI"), ERROR_SUCCESS);
    EXPECT_THAT(Contents(kFile), testing::AllOf(testing::HasSubstr("; mine\n[HKEY_LOCAL_MACHINE]\n"),
                                                testing::EndsWith("My Storage\nNew\\Key\\Value=dword:1\n; the end\n")));
    EXPECT_EQ(RegistryGetString(HKEY_LOCAL_MACHINE, kCommands, u"Player"), u"vlc, \"big\"");
    EXPECT_EQ(RegistryGetDWORD(HKEY_LOCAL_MACHINE, u"New\\Key", u"Value"), 1U);
    EXPECT_FALSE(RegistryGetDWORD(HKEY_CURRENT_USER, u"Software\\Microsoft\\Today", u"DPI"));
    EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"Software\\Microsoft\\Today", today), ERROR_SUCCESS);
}

// Edited while the gallery runs, so that a line cannot be read: what the user wrote waits for the next start.
TEST_F(Registry, AFileDamagedWhileInUseIsLeftForTheNextStart)
{
    const std::string edited = Contents(kFile) + "oops\n";
    Write(kFile, edited);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(RegistrySetString(HKEY_LOCAL_MACHINE, kCommands, u"Share", u"upload"));
    EXPECT_FALSE(RegistrySetString(HKEY_LOCAL_MACHINE, kCommands, u"Mail", u"mutt"));
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "lumetta: line " + std::to_string(LineNumberOf(edited, "oops")) + " of " + HostFile("registry.ini") +
                  " cannot be read (oops), so the registry is not changed until the next start\n");
    EXPECT_EQ(Contents(kFile), edited);
    EXPECT_EQ(RegistryGetString(HKEY_LOCAL_MACHINE, kCommands, u"Open"), u"xdg-open");
    EXPECT_THAT(StartAndStop(DeviceFolder()), testing::HasSubstr("it is kept as " + HostFile("registry.ini.damaged")));
    EXPECT_EQ(Contents(u"\\Windows\\registry.ini.damaged"), edited);
    EXPECT_TRUE(RegistrySetString(HKEY_LOCAL_MACHINE, kCommands, u"Share", u"upload"));
}

// What a hand-over does to the registry: the second start reads and claims the flag, and the running one clears it.
// None waits for more than the others' changes take.
void HandOverInTime()
{
    constexpr auto kMostTime = std::chrono::seconds(1);
    const auto begun = std::chrono::steady_clock::now();
    platform::FurnishRegistry();
    const bool isDone = RegistryGetDWORD(HKEY_CURRENT_USER, kPelorin, u"Loading") &&
                        RegistrySetDWORD(HKEY_CURRENT_USER, kPelorin, u"Loading", 1) &&
                        RegistrySetDWORD(HKEY_CURRENT_USER, kCamera, u"DCFNumber", getpid()) &&
                        RegistrySetDWORD(HKEY_CURRENT_USER, kPelorin, u"Loading", 0);
    if (!isDone || std::chrono::steady_clock::now() - begun > kMostTime)
        std::_Exit(EXIT_FAILURE);
}

TEST_F(Registry, HandOversAtOnceTakeAboutAsLongAsOneAlone)
{
    constexpr int kHandOvers = 9;
    ASSERT_TRUE(RegistrySetDWORD(HKEY_CURRENT_USER, kPelorin, u"Loading", 0));
    StartAtOnce(kHandOvers, HandOverInTime);
    EXPECT_EQ(RegistryGetDWORD(HKEY_CURRENT_USER, kPelorin, u"Loading"), 0U);
    EXPECT_EQ(Names(u"\\Windows"), std::vector<std::u16string>{u"registry.ini"});
}

// Another program's lock: a change goes on as soon as it is let go.
TEST_F(Registry, AChangeWaitsForAnotherLockAsLongAsItIsHeld)
{
    using namespace std::chrono;
    constexpr auto kHeld = milliseconds(350);
    constexpr auto kSoonAfter = milliseconds(40); // less than a look without a watch would be late
    std::optional<platform::Descriptor> held(std::in_place,
                                             open(HostFile("registry.ini").c_str(), O_RDONLY | O_CLOEXEC));
    ASSERT_EQ(flock(held->Get(), LOCK_EX), 0);
    const auto begun = steady_clock::now();
    std::jthread letGo([&] {
        std::this_thread::sleep_for(kHeld);
        held.reset();
    });
    EXPECT_TRUE(RegistrySetDWORD(HKEY_CURRENT_USER, kCamera, u"DCFNumber", 2));
    const auto took = steady_clock::now() - begun;
    EXPECT_GE(took, kHeld);
    EXPECT_LT(took, kHeld + kSoonAfter);
}

// Another program that holds the lock of registry.ini from now on: for a while, or stopped with it until it is killed.
// It adds these lines to the file before it lets go.
pid_t HoldLock(const std::string& file, std::optional<std::chrono::milliseconds> time, std::string_view added)
{
    std::array<int, 2> ends{};
    EXPECT_EQ(pipe(ends.data()), 0);
    const pid_t child = fork();
    if (child == 0) {
        const platform::Descriptor locked(open(file.c_str(), O_RDONLY | O_CLOEXEC));
        const bool isHeld = flock(locked.Get(), LOCK_EX) == 0 && write(ends[1], "!", 1) == 1;
        if (time)
            std::this_thread::sleep_for(*time);
        else
            raise(SIGSTOP);
        std::ofstream(file, std::ios::app) << added;
        std::_Exit(isHeld ? EXIT_SUCCESS : EXIT_FAILURE);
    }
    close(ends[1]);
    char held = 0;
    EXPECT_EQ(read(ends[0], &held, 1), 1);
    close(ends[0]);
    return child;
}

// A start waits for another program's lock one patience in all, and then no longer. What it could not write, the
// registry answers all the same; it is written at the first change or the end that finds the file free, or named.
TEST_F(Registry, AStartWaitsForAnotherProgramOnePatienceInAll)
{
    using namespace std::chrono;
    constexpr auto kPatience = seconds(5);
    constexpr auto kLate = milliseconds(1500); // what a busy machine or a sanitizer adds to a start
    constexpr std::u16string_view kSlideShow = u"Software\\Halvorn\\Pelorin\\SlideShow";
    constexpr std::u16string_view kInterval = u"Interval";
    enum class Then { Ends, ChangesAgain };
    const std::string furnished = Contents(kFile);
    const std::string lacking = "[HKEY_LOCAL_MACHINE]\nSoftware\\Lumetta\\Commands\\Player=mpv\n";
    const struct {
        std::string_view name;
        std::optional<milliseconds> held; // none for a holder that is stopped
        const std::string& file;
        Then then;              // once the holder has let go
        std::string_view added; // by the holder meanwhile
    } cases[] = {
        {"3 s, furnished", seconds(3), furnished, Then::Ends},
        {"3 s, lacking", seconds(3), lacking, Then::Ends},
        {"10 s, furnished", seconds(10), furnished, Then::Ends},
        {"10 s, lacking", seconds(10), lacking, Then::ChangesAgain, "Software\\Lumetta\\Commands\\Mail=mutt\n"},
        {"stopped, furnished", std::nullopt, furnished, Then::Ends},
        {"stopped, lacking", std::nullopt, lacking, Then::Ends},
    };
    struct Run {
        std::filesystem::path device;
        pid_t holder;
        pid_t start;
    };
    std::vector<Run> runs;
    const auto isAbout = [&](nanoseconds took, nanoseconds expected) {
        return took >= expected - kLate && took < expected + kLate;
    };
    // At once, each with a device of its own.
    for (const auto& run : cases) {
        const std::filesystem::path device = ScratchFolder() / std::to_string(&run - cases);
        const std::filesystem::path file = device / "Windows/registry.ini";
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << run.file;
        const pid_t holder = HoldLock(file, run.held, run.added);
        const auto held = steady_clock::now();
        const nanoseconds wait = std::min<nanoseconds>(run.held.value_or(kPatience), kPatience);
        const auto start = [&, device, file, held, wait] {
            const auto begun = steady_clock::now();
            platform::MountDevice(device);
            // A furnished file needs no lock.
            const auto mounted = steady_clock::now() - begun;
            ChangeAsTheGalleryDoes();
            RegistrySetDWORD(HKEY_CURRENT_USER, kSlideShow, kInterval, 7);
            const bool isInTime = isAbout(mounted, &run.file == &furnished ? nanoseconds() : wait) &&
                                  isAbout(steady_clock::now() - begun, wait);
            const bool isAnswered = RegistryGetDWORD(HKEY_CURRENT_USER, kSlideShow, kInterval) == 7U &&
                                    RegistryGetDWORD(HKEY_CURRENT_USER, kPelorin, u"Loading") == 0U &&
                                    RegistryGetString(HKEY_LOCAL_MACHINE, kCommands, u"Mail") == u"xdg-email --attach";
            if (run.held)
                std::this_thread::sleep_until(held + *run.held + kLate);
            const bool isWrittenThen = run.then != Then::ChangesAgain ||
                                       (RegistrySetDWORD(HKEY_CURRENT_USER, kSlideShow, u"Repeat", 1) &&
                                        ContentsOf(file).find("SlideShow\\Interval=dword:7\n") != std::string::npos);
            platform::FinishRegistry();
            // Which failed, by the status.
            return !isInTime ? 2 : !isAnswered ? 3 : !isWrittenThen ? 4 : EXIT_SUCCESS;
        };
        runs.push_back({device, holder, StartApart(device / "said", start)});
    }
    for (std::size_t index = 0; index < runs.size(); ++index) {
        const auto& [device, holder, start] = runs[index];
        const auto& run = cases[index];
        SCOPED_TRACE(run.name);
        EXPECT_EQ(ExitStatusOf(start), EXIT_SUCCESS);
        kill(holder, SIGKILL);
        ExitStatusOf(holder);
        const std::string file = (device / "Windows/registry.ini").string();
        const std::string heldLine =
            "lumetta: " + file +
            " is held by another program, and the start waits for it no longer (5 s in all): what "
            "changes is written once it is let go\n";
        const std::string said = ContentsOf(device / "said");
        if (run.held == seconds(3)) {
            EXPECT_EQ(said, "");
        } else if (run.held) {
            EXPECT_EQ(said, heldLine);
        } else {
            EXPECT_EQ(said, heldLine + "lumetta: " + file +
                                " could not be changed by the end, so these settings are not kept: "
                                "HKEY_CURRENT_USER\\Software\\Halvorn\\Pelorin\\Loading=dword:0, "
                                "HKEY_CURRENT_USER\\Software\\Halvorn\\Pelorin\\SlideShow\\Interval=dword:7\n");
            EXPECT_EQ(ContentsOf(file), run.file);
            continue;
        }
        EXPECT_EQ(QtValue(file, "HKEY_CURRENT_USER/Software/Halvorn/Pelorin/Loading"), "dword:0");
        EXPECT_EQ(QtValue(file, "HKEY_CURRENT_USER/Software/Halvorn/Pelorin/SlideShow/Interval"), "dword:7");
        EXPECT_EQ(QtValue(file, "HKEY_LOCAL_MACHINE/Software/Lumetta/Commands/Mail"),
                  run.added.empty() ? "xdg-email --attach" : "mutt");
        EXPECT_EQ(QtValue(file, "HKEY_LOCAL_MACHINE/Software/Lumetta/Commands/Player"),
                  &run.file == &lacking ? "mpv" : "xdg-open");
    }
}

TEST_F(Registry, AFailedWriteIsReportedAndChangesNothing)
{
    FailWritesAfter(100);
    const bool written = RegistrySetDWORD(HKEY_CURRENT_USER, kCamera, u"DCFNumber", 7);
    AllowWrites();
    EXPECT_FALSE(written);
    EXPECT_THAT(Contents(kFile), testing::HasSubstr("DCFNumber=dword:1"));
}

TEST_F(Registry, TheSlotFollowsTheCard)
{
    EXPECT_EQ(RegistryGetDWORD(HKEY_LOCAL_MACHINE, u"Drivers\\Active\\ExpSlot", u"sckt"), 0U);
    PullCard();
    EXPECT_EQ(RegistryGetDWORD(HKEY_LOCAL_MACHINE, u"Drivers\\Active\\ExpSlot", u"sckt"), 1U);
}

} // namespace
