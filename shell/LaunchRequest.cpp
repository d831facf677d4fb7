#include "shell/LaunchRequest.h"

#include "media/common/RegistryKey.h"
#include "media/library/MediaType.h"
#include "platform/Debug.h"
#include "platform/Files.h"

#include <algorithm>

namespace {

constexpr std::u16string_view kLoading = u"Loading";
constexpr std::u16string_view kStorageKey = u"System\\State\\Halvorn\\SDCARD";
constexpr std::u16string_view kCameraKey = u"Software\\Halvorn\\Camera";

enum StorageType { STORAGE_DEVICE = 0, STORAGE_INTERNAL = 1, STORAGE_EXTERNAL = 2 };
constexpr int kPicturesPerFolder = 100;
constexpr int kFirstFolderNumber = 100;

constexpr std::pair<std::u16string_view, MediaType> kTypeWords[] = {
    {u"IMAGE", MEDIA_TYPE_IMAGE},
    {u"DOCUMENT", MEDIA_TYPE_DOCUMENT},
    {u"MUSIC", MEDIA_TYPE_MUSIC},
    {u"VIDEO", MEDIA_TYPE_VIDEO},
};

// What follows the first `word` in the text. Quoted text is passed over, since a file's name can hold a keyword.
std::optional<std::u16string_view> After(std::u16string_view text, std::u16string_view word)
{
    for (bool quoted = false; !text.empty(); text.remove_prefix(1)) {
        if (!quoted && text.starts_with(word))
            return text.substr(word.size());
        quoted ^= text.starts_with(u'"');
    }
    return std::nullopt;
}

std::u16string_view SkipBlanks(std::u16string_view text)
{
    return text.substr(std::min(text.find_first_not_of(u' '), text.size()));
}

std::optional<LaunchSource> ParseSource(std::u16string_view value)
{
    if (StartsWithNoCase(value, u"CAMERA"))
        return LAUNCH_FROM_CAMERA;
    if (StartsWithNoCase(value, u"CAMCORDER"))
        return LAUNCH_FROM_CAMCORDER;
    return std::nullopt;
}

std::optional<MediaType> ParseType(std::u16string_view value, LaunchMode mode)
{
    for (const auto& [word, type] : kTypeWords) {
        if (EqualsNoCase(value, word) && (type != MEDIA_TYPE_VIDEO || mode == LAUNCH_MODE_PATH))
            return type;
    }
    return std::nullopt;
}

std::optional<LaunchRequest> Parse(std::u16string_view line)
{
    LaunchRequest request{.bParsed = 1};
    if (const auto from = After(line, u":from")) {
        line = SkipBlanks(*from);
        const auto source = ParseSource(line);
        if (!source)
            return std::nullopt;
        request.nFrom = *source;
    }

    auto target = After(line, u":path");
    if (!target) {
        target = After(line, u":file");
        request.nMode = LAUNCH_MODE_FILE;
    }
    const auto quoted = target ? After(*target, u"\"") : std::nullopt;
    if (!quoted)
        return std::nullopt;
    const std::size_t length = quoted->find(u'"');
    if (length == std::u16string_view::npos || !request.SetPath(quoted->substr(0, length)))
        return std::nullopt;

    const auto word = After(quoted->substr(length + 1), u":type");
    const auto type = word ? ParseType(SkipBlanks(*word), request.nMode) : std::nullopt;
    if (!type)
        return std::nullopt;
    request.nTypeMask = *type | MEDIA_TYPE_FOLDER;
    return request;
}

// Where the camera saves its next picture; empty when its settings cannot be had.
std::u16string ReadCameraFolder()
{
    CRegistryKey storage;
    CRegistryKey camera;
    if (!storage.Create(HKEY_LOCAL_MACHINE, kStorageKey) || !camera.Create(HKEY_CURRENT_USER, kCameraKey))
        return {};

    const LONG type = camera.ReadDWORD(u"StorageType").value_or(STORAGE_INTERNAL);
    const std::u16string root =
        type == STORAGE_DEVICE
            ? u"My Documents"
            : storage.ReadString(type == STORAGE_EXTERNAL ? u"ExStorageFolder" : u"InStorageFolder").value_or(u"");
    const std::int64_t lastPicture = camera.ReadDWORD(u"DCFNumber").value_or(-1);
    return Format(u"\\%s\\DCIM\\%dHVCAM", root, (lastPicture - 1) / kPicturesPerFolder + kFirstFolderNumber);
}

} // namespace

std::u16string_view LaunchRequest::Path() const
{
    return {szPath.begin(), std::ranges::find(szPath, u'\0')};
}

bool LaunchRequest::SetPath(std::u16string_view path)
{
    if (path.size() >= szPath.size())
        return false;
    szPath = {};
    std::ranges::copy(path, szPath.begin());
    return true;
}

LaunchRequest ParseLaunchParameters(std::u16string_view commandLine)
{
    const auto request = Parse(commandLine);
    return request ? *request : GetDefaultCameraFolder();
}

LaunchRequest GetDefaultCameraFolder()
{
    const std::u16string folder = ReadCameraFolder();
    NKDbgPrintfW(u"Folder path: %s\n", folder);

    LaunchRequest request{.nTypeMask = MEDIA_TYPE_ALL};
    if (folder.empty() || !GetFileAttributesW(folder) || !request.SetPath(folder))
        request.SetPath(SHGetSpecialFolderPathW(CSIDL_MYPICTURES, true));
    return request;
}

bool IsLoading()
{
    CRegistryKey key;
    return key.Create(HKEY_CURRENT_USER, kSettingsKey) && key.ReadDWORD(kLoading).value_or(0) != 0;
}

void SetLoading(bool loading)
{
    CRegistryKey key;
    if (key.Create(HKEY_CURRENT_USER, kSettingsKey))
        key.WriteDWORD(kLoading, loading ? 1 : 0);
}
