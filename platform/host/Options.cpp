/*
 * Turns the program's arguments into an Options, and that into the gallery's own command line.
 * ParseOptions reads the words from left to right, trying the table of options with values first,
 * then the plain flags, then launch words or the one PATH. After the loop it settles the device
 * before it resolves PATH, since the card may depend on whether PATH lies in the device.
 * LaunchLine comes later, when the device and card are mounted, because it needs PATH as the phone
 * sees it. Both hand a complaint back as a UsageError and print nothing.
 */
#include "platform/host/Options.h"

#include "platform/Text.h"
#include "platform/files/Mounts.h"

#include <QDir>
#include <QStandardPaths>

#include <charconv>

namespace fs = std::filesystem;

namespace platform {

const char* const kHelp = R"(Usage: lumetta [OPTION...] [PATH | LAUNCH WORDS]

The media gallery of a touch-screen phone, in a window that is the phone's screen.

  --device DIR   the folder that is the phone's file system; made on first use
                 (default: $XDG_DATA_HOME/lumetta/device)
  --card DIR     a folder to mount as "\Storage Card"
  --screen WxH   the screen's size (default: 240x400; also 240x320, 240x240, 480x800)
  --dpi N        the screen's density (default: 96; 192 goes with 480x800)
  --scale N      host pixels for each phone pixel (default: 2 where that fits the display)
  --trace        write the debugger output to standard error
  --help         show this text

PATH is a folder to browse or a picture to open. When it lies outside the device and no --card
is given, its folder becomes the card.

LAUNCH WORDS begin with ":" and are the gallery's own command line, with the phone's paths:
  [:from CAMERA|CAMCORDER] :path '"\FOLDER"' :type IMAGE|VIDEO|MUSIC|DOCUMENT
  [:from CAMERA|CAMCORDER] :file '"\FOLDER\FILE"' :type IMAGE

One instance runs for each pair of device and card; a second start hands its request to it.

  left button, finger      the pen            arrows, Enter, Esc   direction, action and back key
  holding, right button    tap and hold       F1, F2               left and right soft key
  wheel                    scrolls            Ctrl+R               turns the screen

The exit status is 2 after a bad option or a missing PATH, without a display, and when the
running instance gives no answer that can be used. It is 1 when what was named cannot be shown, when the
running instance stays busy with another start's request, and when the display goes while the
gallery runs.
)";

namespace {

struct Range {
    int least;
    int most;
};
// Both ends of each range are allowed. The texts in kValueOptions repeat these numbers, so change
// them together.
constexpr Range kScreenSide{160, 4096};
constexpr Range kDpi{72, 384};
constexpr Range kScale{1, 8};

// The whole text must be the number: "96dpi" stops short of the end and "+96" does not parse. A
// number outside the range is refused but has already been stored, so use it only after true.
bool ReadNumber(std::string_view text, Range range, int& number)
{
    const auto [end, error] = std::from_chars(text.begin(), text.end(), number);
    return error == std::errc() && end == text.end() && number >= range.least && number <= range.most;
}

// "240x400" is cut at the first x into 240 and 400. In "240x400x2" the height would be "400x2",
// which ReadNumber refuses.
bool ReadSize(std::string_view text, SIZE& size)
{
    const std::size_t cross = text.find('x');
    return cross != text.npos && ReadNumber(text.substr(0, cross), kScreenSide, size.cx) &&
           ReadNumber(text.substr(cross + 1), kScreenSide, size.cy);
}

bool ReadFolder(std::string_view text, fs::path& folder)
{
    // An empty folder is refused because an empty path in Options means that none was given.
    folder = text;
    return !text.empty();
}

struct ValueOption {
    std::string_view name;
    std::string_view wanted;
    bool (*read)(std::string_view text, Options& options);
};

// Lambdas without captures convert to plain function pointers, so the table can be constexpr. The
// second text completes the complaint "--dpi takes ...".
constexpr ValueOption kValueOptions[] = {
    {"--device", "a folder", [](std::string_view text, Options& to) { return ReadFolder(text, to.device); }},
    {"--card", "a folder", [](std::string_view text, Options& to) { return ReadFolder(text, to.card); }},
    {"--screen", "a size from 160x160 to 4096x4096",
     [](std::string_view text, Options& to) { return ReadSize(text, to.screen.size); }},
    {"--dpi", "a number from 72 to 384",
     [](std::string_view text, Options& to) { return ReadNumber(text, kDpi, to.screen.dpi); }},
    {"--scale", "a number from 1 to 8",
     [](std::string_view text, Options& to) { return ReadNumber(text, kScale, to.scale); }},
};

fs::path DefaultDevice()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)).filesystemPath() /
           "lumetta/device";
}

bool LiesIn(const fs::path& path, const fs::path& folder)
{
    std::error_code ignored;
    // The path must come in absolute and free of links; the folder is made so here, weakly, as a
    // device may not exist before its first use. From /d, /d/a is "a" and /d itself is ".", both
    // inside, while /e is "../e" and outside.
    const fs::path relative = path.lexically_relative(fs::weakly_canonical(fs::absolute(folder), ignored));
    return !relative.empty() && *relative.begin() != "..";
}

// A file keeps its own name, though it be a link.
std::optional<UsageError> ResolvePath(Options& options)
{
    std::error_code error;
    const fs::path given = fs::absolute(options.path, error);
    const bool isFolder = fs::is_directory(given, error);
    if (!isFolder && !fs::is_regular_file(given, error))
        return UsageError{options.path.string() + ": no such folder or file"};
    // Only the folder is freed of links. The file name is put back as it was given, so a linked
    // picture stays in the folder where the user named it.
    const fs::path folder = fs::canonical(isFolder ? given : given.parent_path(), error);
    options.path = isFolder ? folder : folder / given.filename();
    // A card that was named stays, even if PATH lies elsewhere; LaunchLine then refuses the path.
    if (options.card.empty() && !LiesIn(options.path, options.device))
        options.card = folder;
    return std::nullopt;
}

} // namespace

std::variant<Options, UsageError> ParseOptions(std::span<const std::string> arguments)
{
    Options options;
    for (auto word = arguments.begin(); word != arguments.end(); ++word) {
        // This comes before the test for launch words, so options are still recognized among and
        // after them.
        const auto* option = std::ranges::find(kValueOptions, *word, &ValueOption::name);
        if (option != std::end(kValueOptions)) {
            // The next word is the value whatever it looks like: "--card --trace" names a folder
            // "--trace".
            if (++word == arguments.end() || !option->read(*word, options))
                return UsageError{std::string(option->name) + " takes " + std::string(option->wanted)};
        } else if (*word == "--trace") {
            options.trace = true;
        } else if (*word == "--help") {
            options.help = true;
        } else if (!options.launchWords.empty()) {
            // After the first word with ":", whatever is not an option joins the line, even an
            // empty word or one that begins with "-".
            options.launchWords += ' ' + *word;
        } else if (word->starts_with('-') || word->empty()) {
            return UsageError{"unknown option \"" + *word + "\"; try --help"};
        } else if (!options.path.empty()) {
            // Tested before ":" so that launch words after a PATH are refused too.
            return UsageError{"\"" + *word + "\" is one argument too many; try --help"};
        } else if (word->starts_with(':')) {
            options.launchWords = *word;
        } else {
            options.path = *word;
        }
    }
    if (options.device.empty())
        options.device = DefaultDevice();
    if (const std::optional<UsageError> error = options.path.empty() ? std::nullopt : ResolvePath(options))
        return *error;
    return options;
}

std::variant<std::u16string, UsageError> LaunchLine(const Options& options)
{
    if (options.path.empty())
        return FromUtf8(options.launchWords);
    const std::optional<std::u16string> path = ToDevicePath(options.path);
    if (!path)
        return UsageError{options.path.string() + " lies neither in the device nor on the card"};
    // MAX_PATH counts the closing null, so the longest path has one character less.
    if (path->size() >= MAX_PATH)
        return UsageError{options.path.string() + " is too long a path for the phone"};
    std::error_code ignored;
    // A card's root becomes :path "\Storage Card" :type IMAGE; the quotes hold the space together.
    return (fs::is_directory(options.path, ignored) ? u":path \"" : u":file \"") + *path + u"\" :type IMAGE";
}

} // namespace platform
