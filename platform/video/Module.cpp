/*
 * Finds the video module's shared library relative to the running program, not the working
 * directory, and starts it on first use.
 */
#include "platform/video/Module.h"

#include "platform/Debug.h"

#include <dlfcn.h>
#include <filesystem>

namespace platform {
namespace {

constexpr const char* kModuleName = "lumetta-video.so";
constexpr const char* kFolders[] = {".", "../lib/lumetta"}; // from the program: as built, and as installed

const VideoModule* Load()
{
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error)
        return nullptr;
    for (const char* folder : kFolders) {
        void* library = dlopen((program.parent_path() / folder / kModuleName).c_str(), RTLD_LAZY | RTLD_LOCAL);
        // The first library that has the entry point settles the search, even if its start returns
        // null.
        if (void* start = library ? dlsym(library, "StartVideoModule") : nullptr)
            return reinterpret_cast<decltype(&StartVideoModule)>(start)();
        NKDbgPrintfW(u"No video module: %s\n", dlerror());
    }
    return nullptr;
}

} // namespace

const VideoModule* LoadVideoModule()
{
    // Load runs once, even with several threads calling; a null is kept too, so a failed search
    // isn't repeated.
    static const VideoModule* const loaded = Load();
    return loaded;
}

} // namespace platform
