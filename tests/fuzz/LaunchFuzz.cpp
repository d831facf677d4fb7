// What a start can ask for: the launch line, and the record that a second start hands over.
#include "platform/Text.h"
#include "platform/files/Mounts.h"
#include "platform/host/Options.h"
#include "shell/MainWnd.h"
#include "tests/fuzz/Fuzz.h"
#include "tests/support/GalleryTest.h"
#include "tests/support/Pictures.h"

using namespace platform;
using namespace std::string_literals;

namespace {

// The raw bytes in memory order, which Elements turns back into elements.
template <typename Element>
std::string BytesOf(std::span<const Element> elements)
{
    return {reinterpret_cast<const char*>(elements.data()), elements.size_bytes()};
}

void ExpectOnThePhone(std::u16string_view path)
{
    if (const std::optional<std::string> host = ToHostPath(path)) {
        // Normalizing resolves each ".." by text alone, so a path that climbs out of the folders
        // loses their prefix and fails the check.
        const std::string normal = std::filesystem::path(*host).lexically_normal();
        EXPECT_TRUE(normal.starts_with(DeviceFolder().native()) || normal.starts_with(CardFolder().native())) << *host;
    }
}

void CheckLine(std::u16string_view line)
{
    const LaunchRequest request = ParseLaunchParameters(line);
    // Strictly less, which leaves room for a terminating zero.
    EXPECT_LT(request.Path().size(), request.szPath.size());
    EXPECT_TRUE(FindTypeTab(request.nTypeMask));
    // The path of a parsed line must stand in it directly after a quotation mark. A shortened path
    // passes too, being the start of the same text.
    if (request.bParsed)
        EXPECT_NE(line.find(u'"' + std::u16string(request.Path())), line.npos);
    ExpectOnThePhone(request.Path());
}

// The arguments are parted by zeros, as the host passes them.
void CheckArguments(std::string_view input)
{
    std::vector<std::string> arguments;
    // A string is added before each attempt to read, so the failed last attempt leaves an empty
    // one, which pop_back removes. "a\0b" gives two arguments, and an empty input none.
    for (std::istringstream words{std::string(input)}; std::getline(words, arguments.emplace_back(), '\0');) {
    }
    arguments.pop_back();
    const auto options = ParseOptions(arguments);
    if (!std::holds_alternative<Options>(options))
        return;
    // Arguments that make a launch line must meet the same checks as a line that came directly.
    if (const auto line = LaunchLine(std::get<Options>(options)); std::holds_alternative<std::u16string>(line))
        CheckLine(std::get<std::u16string>(line));
}

TEST_F(DeviceTest, LaunchLine)
{
    Write(u"\\Pics\\a.jpg");
    // Makes a relative argument, such as the last seed's Pics/a.jpg, name the file just written.
    std::filesystem::current_path(DeviceFolder());
    // Where a digit follows a zero byte, the escape is written \000, as \0 would take in further
    // octal digits. The s suffix keeps the zeros in the string. The long path is a backslash and
    // 258 letters, 259 characters, which with a terminator is exactly MAX_PATH.
    const Seeds seeds{
        BytesOf<WCHAR>(uR"(:from CAMERA :path "\Storage Card\DCIM" :type VIDEO)"),
        BytesOf<WCHAR>(uR"(:from camcorder :file "\Pics\..\a :type.jpg" :type image)"),
        "--screen\000240x320\0--dpi\00096\0--scale\0002\0--trace\0:path\0\"\\Zoë\\.\"\0:type\0MUSIC"s,
        ":file \"\\" + std::string(MAX_PATH - 2, 'a') + "\" :type DOCUMENT",
        "--device\0.\0--card\0../card\0--help\0Pics/a.jpg"s,
    };
    Fuzz(seeds, [](std::string_view input) {
        // The same bytes are tried both as UTF-16, where an odd last byte is dropped, and as host
        // arguments.
        const std::vector<WCHAR> line = Elements<WCHAR>(input);
        CheckLine({line.data(), line.size()});
        CheckArguments(input);
    });
}

// The first byte of an input says how the record that follows it comes.
enum Circumstance { kInViewer = 1, kUnderMenu = 2, kThenTurned = 4, kAnyLength = 8, kForeignTag = 16 };

std::string Record(char circumstances, LaunchRequest request, std::u16string_view path)
{
    request.SetPath(path);
    // The path is appended from the argument, not from szPath, and without a terminator. Send then
    // pads the record with zeros or cuts it to size.
    return circumstances + BytesOf<LaunchRequest>({&request, 1}).substr(0, offsetof(LaunchRequest, szPath)) +
           BytesOf<WCHAR>(path);
}

void Send(std::string_view input)
{
    // The first byte must exist; the caller turns away empty inputs.
    std::string record(input.substr(1));
    if (!(input[0] & kAnyLength))
        record.resize(sizeof(LaunchRequest));
    const std::vector<BYTE> bytes = Elements<BYTE>(record);
    const COPYDATASTRUCT data{COPYDATA_LAUNCH_REQUEST + (input[0] & kForeignTag), DWORD(bytes.size()), bytes.data()};
    // Only the right tag together with the right size makes a launch request; kForeignTag spoils
    // the first, kAnyLength can spoil the second.
    const bool isRequest = data.dwData == COPYDATA_LAUNCH_REQUEST && data.cbData == sizeof(LaunchRequest);
    StartOnUi([&] {
        // Loading is switched on only for a record that should be accepted, and handling it must
        // have switched it off by the check below.
        SetLoading(isRequest);
        SendMessage(CMainWnd::getInstance()->GetHwnd(), WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data));
    });
    EXPECT_FALSE(OnUi(IsLoading));
}

TEST_F(GalleryTest, HandOver)
{
    const QImage picture = QuadrantPicture({16, 12});
    Write(u"\\P\\a.jpg", JpegFile(picture, {.orientation = 6}));
    Write(u"\\P\\b.gif", AnimatedGifFile({{picture}, {picture}}));
    for (const auto* path : {u"\\P\\Q\\c.png", u"\\P\\Q\\d.mp3", u"\\P\\Q\\e.txt", u"\\Storage Card\\f.mp4"})
        Write(path);

    const LaunchRequest folder{.bParsed = 1, .nTypeMask = MEDIA_TYPE_IMAGE | MEDIA_TYPE_FOLDER};
    const LaunchRequest all{.nFrom = LAUNCH_FROM_CAMERA, .bParsed = 1, .nTypeMask = MEDIA_TYPE_ALL};
    const LaunchRequest file{.bParsed = 1, .nMode = LAUNCH_MODE_FILE};
    const Seeds seeds{
        Record(0, folder, u"\\P\\"),
        Record(kInViewer, all, u"\\P\\Q"),
        Record(0, all, u"Storage Card"),
        Record(kUnderMenu, all, u""),
        Record(kThenTurned, file, u"\\P\\b.gif"),
        Record(0, file, u"\\P\\Q\\c.png"),
        Record(kInViewer, {}, u"\\Windows"),
        Record(0, all, std::u16string(MAX_PATH, u'a')),
    };
    Fuzz(seeds, [&](std::string_view input) {
        if (input.empty())
            return;
        // The program lives on from input to input, so it is started again only if an earlier one
        // ended it.
        if (!IsRunning())
            Browse(u"\\P");
        // A known good record comes first, so that the record under test meets a viewer or a
        // folder by its own flag and not by what the last input left.
        Send(input[0] & kInViewer ? Record(0, file, u"\\P\\a.jpg") : Record(0, folder, u"\\P"));
        if (input[0] & kUnderMenu)
            Press(VK_F2);
        Send(input);

        // Whatever the record has left must bear being used.
        if (IsRunning() && !IsMenuOpen()) {
            Press(VK_RIGHT);
            Press(VK_F2);
        }
        // A menu left open would take the keys meant for the next input.
        if (IsMenuOpen())
            Press(VK_ESCAPE);
        for (int turn = 0; turn < 2 && input[0] & kThenTurned; ++turn)
            TurnScreen();
    });
}

} // namespace
