#include "platform/FileOperation.h"

#include "platform/Controls.h"
#include "platform/Files.h"
#include "platform/Text.h"
#include "platform/base/LastError.h"
#include "platform/files/HostNames.h"
#include "platform/files/Mounts.h"
#include "platform/files/Transfer.h"
#include "platform/windows/ProgressBox.h"

using namespace platform;

namespace {

// Turns the work that is reported into a share of the whole, once that is known.
class Meter {
public:
    explicit Meter(FileProgress* progress) : m_progress(progress) {}

    Progress Of(std::uint64_t total)
    {
        return [this, total](std::uint64_t work) {
            m_done += work;
            return !m_progress || m_progress->Advance(std::min(1.0, static_cast<double>(m_done) / total));
        };
    }

private:
    FileProgress* m_progress;
    std::uint64_t m_done = 0;
};

// Without links before the last name, so that the path keeps its meaning while folders are exchanged.
std::string WithRealFolder(const std::string& hostPath)
{
    std::error_code error;
    const auto folder = std::filesystem::canonical(HostFolderOf(hostPath), error);
    return error ? hostPath : (folder / HostNameOf(hostPath)).native();
}

// Another spelling would be another file, which has merely outlived the one that was meant.
std::optional<std::string> FindSource(std::u16string_view path)
{
    const auto location = Locate(path);
    if (!location || (location->device != path && !Fail(ERROR_FILE_NOT_FOUND)))
        return std::nullopt;
    return WithRealFolder(location->host);
}

std::u16string FreeCopyPath(std::u16string_view path)
{
    const std::u16string_view folder = path.substr(0, path.rfind(u'\\') + 1);
    const std::u16string_view name = path.substr(folder.size());
    std::u16string candidate = Format(u"%sCopy of %s", folder, name);
    for (int number = 2; GetFileAttributesW(candidate); ++number)
        candidate = Format(u"%sCopy of (%d) %s", folder, number, name);
    return candidate;
}

bool CopyOrMove(const SHFILEOPSTRUCT& operation, const std::string& source)
{
    const bool ontoItself = operation.wFunc == FO_COPY && GetLongPathNameW(operation.pTo) == operation.pFrom;
    const bool replace = !ontoItself && (operation.fFlags & FOF_NOCONFIRMATION) != 0;
    const auto target = Locate(ontoItself ? FreeCopyPath(operation.pTo) : operation.pTo, Spelling::Exact);
    if (!target)
        return false;
    Meter meter(operation.pProgress);
    const auto tree = Tree::Survey(source, meter.Of(1));
    if (!tree)
        return false;
    if (target->device.size() + tree->Depth() >= MAX_PATH)
        return Fail(ERROR_FILENAME_EXCED_RANGE);
    const auto transfer = operation.wFunc == FO_MOVE ? MoveTree : CopyTree;
    return transfer(*tree, WithRealFolder(target->host), replace ? IfExists::Replace : IfExists::Fail,
                    meter.Of(tree->CopyWork()));
}

bool Delete(const SHFILEOPSTRUCT& operation, const std::string& source)
{
    Meter meter(operation.pProgress);
    const auto tree = MayRemove(source) ? Tree::Survey(source, meter.Of(1)) : std::nullopt;
    if (!tree)
        return false;
    return tree->HoldsReadOnlyFile() ? Fail(ERROR_FILE_READ_ONLY) : tree->Remove(meter.Of(tree->RemovalWork()));
}

bool Perform(const SHFILEOPSTRUCT& operation)
{
    if (operation.pProgress && !operation.pProgress->Advance(0))
        return Fail(ERROR_CANCELLED);
    const auto source = FindSource(operation.pFrom);
    if (!source)
        return false;
    switch (operation.wFunc) {
    case FO_DELETE: return Delete(operation, *source);
    case FO_RENAME: return MoveFileW(operation.pFrom, operation.pTo);
    default: return CopyOrMove(operation, *source);
    }
}

void Explain(const SHFILEOPSTRUCT& operation, DWORD error)
{
    const bool isRename = operation.wFunc == FO_RENAME;
    if (operation.pProgress)
        operation.pProgress->Hide();
    const std::u16string name = operation.pFrom.substr(operation.pFrom.rfind(u'\\') + 1);
    MessageBoxW(operation.hwnd,
                Format(u"Cannot %s '%.25s':\n\n%s", isRename ? u"rename" : u"delete", name, FormatMessageW(error)),
                isRename ? u"Error Renaming File" : u"Error Deleting File", MB_OK | MB_ICONWARNING);
}

} // namespace

FileProgress::FileProgress(HWND owner, std::u16string_view title, std::size_t operations)
    : m_owner(owner), m_title(title), m_operations(operations)
{
}

FileProgress::~FileProgress() = default;

bool FileProgress::Advance(double fraction)
{
    if (!m_box)
        m_box = std::make_unique<ProgressBox>(m_owner, m_title);
    return m_box->Advance((static_cast<double>(m_done) + fraction) / static_cast<double>(m_operations));
}

void FileProgress::Hide()
{
    m_box.reset();
}

DWORD SHFileOperationW(const SHFILEOPSTRUCT& operation)
{
    const DWORD error = Perform(operation) ? ERROR_SUCCESS : GetLastError();
    const bool explains = operation.wFunc == FO_RENAME || operation.wFunc == FO_DELETE;
    if (explains && error != ERROR_SUCCESS && error != ERROR_CANCELLED)
        Explain(operation, error);
    SetLastError(error);
    return error;
}
