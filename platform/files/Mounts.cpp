/*
 * Maps the phone's paths to host paths and back, over a device folder and an optional card folder.
 * MountDevice sets both and must come first: until then the device path is empty and Locate fails.
 * Locate splits a path into names, picks the card or the device as the start, and finds each
 * name's true spelling in the host folder reached so far. ToDevicePath goes the other way by
 * comparing a resolved host path with the two roots.
 */
#include "platform/files/Mounts.h"

#include "platform/Files.h"
#include "platform/Text.h"
#include "platform/base/LastError.h"
#include "platform/files/Aside.h"
#include "platform/files/HostFiles.h"
#include "platform/files/HostNames.h"
#include "platform/registry/RegistryFile.h"

#include <mutex>

namespace fs = std::filesystem;

namespace platform {

namespace {

constexpr char16_t kSeparator = u'\\';

struct Mounts {
    fs::path device;
    fs::path card;
    bool cardIsVolume = false; // its folder stays behind, empty, when it is unmounted
};

std::mutex g_lock;
// The object is replaced as a whole and never altered, so a caller of CurrentMounts can go on with
// a consistent pair of folders, without the lock, while another thread mounts anew.
std::shared_ptr<const Mounts> g_mounts = std::make_shared<Mounts>();

std::shared_ptr<const Mounts> CurrentMounts()
{
    const std::scoped_lock lock(g_lock);
    return g_mounts;
}

fs::path RealPath(const fs::path& path)
{
    std::error_code error;
    const fs::path real = fs::weakly_canonical(fs::absolute(path, error), error);
    // A trailing slash would add an empty last element to the path, and PathBelow would then find
    // nothing beneath such a root.
    return real.has_filename() ? real : real.parent_path();
}

bool IsMountPoint(const fs::path& folder)
{
    const auto inner = StatusOf(folder);
    const auto outer = StatusOf(folder.parent_path());
    return inner && outer && inner->st_dev != outer->st_dev;
}

bool HasCard(const Mounts& mounts)
{
    std::error_code error;
    return fs::is_directory(mounts.card, error) && (!mounts.cardIsVolume || IsMountPoint(mounts.card));
}

std::string Join(const std::string& folder, const std::string& name)
{
    return folder.ends_with('/') ? folder + name : folder + '/' + name;
}

// The name under which the folder holds `name`; of several spellings always the same one.
std::string Respell(const std::string& folder, const std::string& name)
{
    // An entry with the very spelling wins. Otherwise the lowest in byte order does, since a
    // listing has no dependable order: "readme" finds "README" before "Readme". If nothing
    // matches, the name comes back unchanged, so that paths of new files can be formed.
    if (LinkStatusOf(Join(folder, name)))
        return name;
    const std::u16string wanted = FromUtf8(name);
    std::optional<std::string> best;
    for (const std::string& candidate : NamesIn(folder).value_or(std::vector<std::string>())) {
        if (EqualsNoCase(FromUtf8(candidate), wanted) && (!best || candidate < *best))
            best = candidate;
    }
    return best.value_or(name);
}

std::optional<std::vector<std::string>> SplitPath(std::u16string_view path)
{
    // The limit includes the closing zero, so a text of MAX_PATH characters is already too long.
    if (path.size() >= MAX_PATH) {
        Fail(ERROR_FILENAME_EXCED_RANGE);
        return std::nullopt;
    }
    std::vector<std::string> names;
    // One separator at the start and one at the end are passed over, so "\a\b\" gives a and b, and
    // "\" gives no names, which is the root. In "\a\\b" an empty name turns up, and ToHostName
    // refuses it.
    for (std::size_t start = path.starts_with(kSeparator) ? 1 : 0; start < path.size();) {
        const std::size_t end = std::min(path.find(kSeparator, start), path.size());
        auto name = ToHostName(path.substr(start, end - start));
        if (!name || MayBeStoredAsAside(*name)) { // the next listing would sweep away what took such a name
            Fail(ERROR_INVALID_NAME);
            return std::nullopt;
        }
        names.push_back(std::move(*name));
        start = end + 1;
    }
    return names;
}

// The card takes the place of a device folder of exactly its name.
bool NamesCard(const Mounts& mounts, const std::string& hostName)
{
    const std::u16string name = FromUtf8(hostName);
    // Another spelling, such as "storage card", means the card too, unless the device has an entry
    // spelt just like that. So both remain within reach.
    return !mounts.card.empty() && EqualsNoCase(name, kCardName) &&
           (name == kCardName || !LinkStatusOf(mounts.device / hostName));
}

std::optional<std::u16string> PathBelow(const fs::path& root, std::u16string devicePath, const fs::path& hostPath)
{
    // Whole path elements are compared, not characters: "/x/phone2" does not lie below "/x/phone".
    // An empty root would match every path, so it is ruled out separately.
    const auto [rootRest, rest] = std::mismatch(root.begin(), root.end(), hostPath.begin(), hostPath.end());
    if (root.empty() || rootRest != root.end())
        return std::nullopt;
    for (auto name = rest; name != hostPath.end(); ++name)
        (devicePath += kSeparator) += ToDeviceName(name->native());
    return devicePath;
}

// One of the two folders may lie within the other; then the inner one counts.
std::optional<std::u16string> PathOnPhone(const Mounts& mounts, const fs::path& hostPath)
{
    auto onDevice = PathBelow(mounts.device, {}, hostPath);
    auto onCard = PathBelow(mounts.card, kSeparator + std::u16string(kCardName), hostPath);
    // Both roots are leading parts of the same host path here, so the longer one is the inner one.
    return onCard && (!onDevice || mounts.card.native().size() > mounts.device.native().size()) ? onCard : onDevice;
}

bool MakeFolder(std::u16string_view path)
{
    return CreateDirectoryW(path) || GetLastError() == ERROR_ALREADY_EXISTS;
}

bool Furnish()
{
    // The system folder marks a phone as furnished and is therefore made last. If an earlier step
    // is cut short, the next mount does the whole again, and folders that exist by then do no
    // harm.
    if (!GetFileAttributesW(kSystemFolder)) {
        for (const int folder : {CSIDL_MYPICTURES, CSIDL_APPDATA})
            SHGetSpecialFolderPathW(folder, true);
        if (!MakeFolder(kSystemFolder))
            return false;
    }
    // What a gallery that ended abruptly left of a change to the registry; nothing lists this folder to sweep it.
    SweepAsides(ToHostPath(kSystemFolder).value_or(""));
    FurnishRegistry();
    return true;
}

} // namespace

bool MountDevice(const fs::path& deviceFolder, const fs::path& cardFolder)
{
    std::error_code error;
    fs::create_directories(deviceFolder, error);
    if (error) {
        // FailWithErrno takes its error from errno, which the call with an error code need not
        // have set.
        errno = error.value();
        return FailWithErrno();
    }
    Mounts mounts{RealPath(deviceFolder)};
    if (!cardFolder.empty()) {
        mounts.card = RealPath(cardFolder);
        mounts.cardIsVolume = IsMountPoint(mounts.card);
    }
    {
        const std::scoped_lock lock(g_lock);
        g_mounts = std::make_shared<Mounts>(std::move(mounts));
    }
    // Furnishing works through the phone's own paths, so the new mount must already be in place.
    // It also runs outside the lock, which CurrentMounts takes again for each of them.
    return Furnish();
}

fs::path DeviceFolder()
{
    return CurrentMounts()->device;
}

fs::path CardFolder()
{
    return CurrentMounts()->card;
}

bool IsCardPresent()
{
    return HasCard(*CurrentMounts());
}

bool MayRemove(const std::string& hostPath)
{
    const auto status = LinkStatusOf(hostPath);
    // Removing a link or a file leaves the folders standing, even if the link leads to one of
    // them.
    if (!status || !S_ISDIR(status->st_mode))
        return true;
    const bool isNeeded = LeadsInto(ToHostPath(kSystemFolder).value_or(""), *status) ||
                          LeadsInto(DeviceFolder(), *status) || LeadsInto(CardFolder(), *status);
    return !isNeeded || Fail(ERROR_ACCESS_DENIED);
}

std::optional<Location> Locate(std::u16string_view path, Spelling spelling)
{
    const auto names = SplitPath(path);
    if (!names)
        return std::nullopt;
    const auto mounts = CurrentMounts();
    const bool onCard = !names->empty() && NamesCard(*mounts, names->front());
    // A missing card is an error of its own; the path does not fall back to a device folder of
    // that name.
    if (onCard ? !HasCard(*mounts) : mounts->device.empty()) {
        Fail(ERROR_PATH_NOT_FOUND);
        return std::nullopt;
    }
    Location location{onCard ? mounts->card : mounts->device};
    if (onCard)
        (location.device += kSeparator) += kCardName;
    for (std::size_t i = onCard ? 1 : 0; i < names->size(); ++i) {
        // With Exact, "\docs\a.txt" may still find the folder "Docs", but the last name stays
        // "a.txt" even where "A.TXT" exists.
        const bool asSpelt = spelling == Spelling::Exact && i + 1 == names->size();
        const std::string name = asSpelt ? (*names)[i] : Respell(location.host, (*names)[i]);
        location.host = Join(location.host, name);
        (location.device += kSeparator) += ToDeviceName(name);
    }
    return location;
}

std::optional<std::string> ToHostPath(std::u16string_view devicePath, Spelling spelling)
{
    auto location = Locate(devicePath, spelling);
    return location ? std::optional(std::move(location->host)) : std::nullopt;
}

std::optional<std::u16string> ToDevicePath(const fs::path& hostPath)
{
    const auto mounts = CurrentMounts();
    // A link that lies on the phone keeps its own name, wherever it leads.
    if (const fs::path name = hostPath.filename(); !name.empty() && name != "." && name != "..") {
        std::error_code error;
        // Only the parent is resolved, and the name is put back as it was. If that lies outside
        // the phone, the path is resolved in full below, which finds a link from elsewhere that
        // leads onto the phone.
        if (auto path = PathOnPhone(*mounts, RealPath(fs::absolute(hostPath, error).parent_path()) / name))
            return path;
    }
    return PathOnPhone(*mounts, RealPath(hostPath));
}

} // namespace platform
