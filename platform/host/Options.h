// The command line of the host program.
#pragma once

#include "platform/graphics/Surfaces.h"

#include <filesystem>
#include <span>
#include <variant>

namespace platform {

struct Options {
    std::filesystem::path device;
    std::filesystem::path card;
    ScreenMode screen;
    int scale = 0; // 0 leaves it to the display
    bool trace = false;
    bool help = false;
    std::filesystem::path path; // absolute and free of links in its folders
    std::string launchWords;
};

// One line for the user.
struct UsageError {
    std::string text;
};

extern const char* const kHelp;

// A PATH outside the device gives the card, when none is named.
std::variant<Options, UsageError> ParseOptions(std::span<const std::string> arguments);

// The gallery's own command line. The device must be mounted.
std::variant<std::u16string, UsageError> LaunchLine(const Options& options);

} // namespace platform
