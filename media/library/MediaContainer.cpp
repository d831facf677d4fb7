/*
 * Keeps the items of one folder, or a single file, and a filtered list over them with a cursor.
 * ScanFolder or LoadSingleMedia replaces the contents, ApplyFilter fills the filtered list and
 * SortMedia puts it in order. The filtered list holds bare pointers to items that m_lstAllItems
 * owns, so an item has to leave it before it is destroyed. AddMedia, DeleteMedia, RenameMedia and
 * RefreshItem then follow single changes on disk and keep the counts, the name index and the lists
 * in step.
 */
#include "media/library/MediaContainer.h"

#include "media/common/CommonUtils.h"
#include "media/common/Paths.h"
#include "platform/Debug.h"

#include <system_error>
#include <utility>

namespace {

std::unique_ptr<CMediaContainer> g_ptMediaContainer;

bool IsStorageCard(const FIND_DATA& folder)
{
    // On Windows CE a storage card's folder carries the temporary attribute; the name must match
    // as well.
    if ((folder.dwFileAttributes & FILE_ATTRIBUTE_TEMPORARY) == 0)
        return false;
    const std::optional<std::u16string> card = GetStorageCardPath();
    return card && EqualsNoCase(NameOf(*card), folder.cFileName);
}

void SetSizeAndTime(CMediaItem& item, const FIND_DATA& entry)
{
    item.SetModifiedTime(entry.ftLastWriteTime);
    item.SetFileSize(entry.IsFolder() ? 0 : entry.Size());
}

// Null for a file of no known type.
std::unique_ptr<CMediaItem> CreateItem(const FIND_DATA& entry, SharedPath folder)
{
    auto item =
        CMediaItem::Create(entry.IsFolder() ? MEDIA_TYPE_FOLDER : CMediaContainer::GetMediaTypeByExt(entry.cFileName));
    if (!item)
        return nullptr;
    item->SetFileName(entry.cFileName);
    item->SetFolderPath(std::move(folder));
    SetSizeAndTime(*item, entry);
    if (entry.IsFolder())
        static_cast<CFolderItem&>(*item).SetStorageCard(IsStorageCard(entry));
    return item;
}

// The entry of the item's own file, and not of one whose name differs in case.
std::optional<FIND_DATA> ReadOwnEntry(const CMediaItem& item)
{
    std::optional<FIND_DATA> entry = GetFileAttributesExW(item.GetFullPath());
    return entry && entry->cFileName == item.GetFileName() ? entry : std::nullopt;
}

} // namespace

CMediaContainer::CMediaContainer()
{
    SetPath({});
}

CMediaContainer* CMediaContainer::getInstance()
{
    if (!g_ptMediaContainer)
        g_ptMediaContainer.reset(new CMediaContainer);
    return g_ptMediaContainer.get();
}

void CMediaContainer::releaseInstance()
{
    g_ptMediaContainer.reset();
}

void CMediaContainer::Tell(void (IMediaObserver::*event)())
{
    if (m_ptObserver)
        (m_ptObserver->*event)();
}

void CMediaContainer::SetPath(std::u16string_view path)
{
    // A new string each time: the items of the earlier folder share the old one, which must not
    // change under them.
    m_szPath = std::make_shared<const std::u16string>(path);
}

std::optional<std::u16string> CMediaContainer::GetParentPath() const
{
    if (GetPath().find(kPathSeparator) == std::u16string::npos)
        return std::nullopt;
    return std::u16string(FolderOf(GetPath()));
}

bool CMediaContainer::ScanFolder(std::u16string_view path)
{
    const std::u16string folder(path); // it may be an item's
    FreeAllItems();
    SetPath(folder);

    // Watching comes first, so that no file slips in unseen.
    StartChangeNotification();
    FIND_DATA entry;
    const FindHandle search(FindFirstFileW(JoinPath(folder, u"*"), entry));
    if (!search) {
        // An empty folder gives false like a missing one, but keeps its watch, so that files put
        // there later are noticed.
        const bool empty = GetLastError() == ERROR_NO_MORE_FILES;
        NKDbgPrintfW(empty ? u"This folder is empty.\n" : u"There isn't a correct folder.\n");
        if (!empty)
            StopChangeNotification();
        return false;
    }

    const WaitCursor wait;
    const SectionLock lock = Lock();
    do
        AddEntry(entry);
    while (FindNextFileW(search.get(), entry));
    return true;
}

CMediaItem* CMediaContainer::AddEntry(const FIND_DATA& entry)
{
    std::unique_ptr<CMediaItem> item = CreateItem(entry, m_szPath);
    if (!item || entry.ftLastWriteTime == FILETIME{})
        return nullptr;
    ++(this->*CounterOf(item->GetMediaType()));
    // Folders go to the front and files to the back, so finding folder A, folder B and file c
    // gives B, A, c.
    const auto added =
        m_lstAllItems.insert(entry.IsFolder() ? m_lstAllItems.begin() : m_lstAllItems.end(), std::move(item));
    if (m_names)
        m_names->Add(added);
    return added->get();
}

CMediaItem* CMediaContainer::LoadSingleMedia(std::u16string_view path)
{
    const std::optional<FIND_DATA> entry = GetFileAttributesExW(path);
    if (!entry || entry->IsFolder())
        return nullptr;
    std::unique_ptr<CMediaItem> item = CreateItem(*entry, std::make_shared<const std::u16string>(FolderOf(path)));
    if (!item)
        return nullptr;

    // The steps that can turn the path down come before this, so that a bad path leaves the
    // present contents alone.
    FreeAllItems();
    CMediaItem& single = *m_lstAllItems.emplace_front(std::move(item));
    // Set after FreeAllItems, which clears it. It keeps StartChangeNotification and AddMedia from
    // acting while one file is shown.
    m_bSingleMedia = true;
    ApplyFilter(single.GetMediaType());
    // ApplyFilter clears each selection, so this has to come after it.
    single.SetSelected(true);
    return &single;
}

void CMediaContainer::FreeAllItems()
{
    FreeFilteredList();
    Tell(&IMediaObserver::OnFreeAllItems);
    Tell(&IMediaObserver::OnSelectionReset);

    const SectionLock lock = Lock();
    StopChangeNotification();
    ++m_nGeneration;
    m_nFolderCount = m_nImageCount = m_nDocumentCount = m_nMusicCount = m_nVideoCount = 0;
    m_bSingleMedia = false;
    // The index holds positions in m_lstAllItems, so it goes first.
    m_names.reset();
    m_lstAllItems.clear();
}

void CMediaContainer::FreeFilteredList()
{
    Tell(&IMediaObserver::OnFreeList);
    // Declared outside the try block so that the lock lasts to the end; when it cannot be taken,
    // the list is cleared all the same.
    SectionLock lock;
    try {
        lock = Lock();
    } catch (const std::system_error&) {
        NKDbgPrintfW(u"CMediaContainer::FreeFilteredList - wrong CRITICAL_SECTION handle\r\n");
    }
    m_lstFiltered.Clear();
    MoveFirst();
}

// The mask is a set of type bits; 0 keeps the last one. Items come in the order of m_lstAllItems,
// so a sorted view needs SortMedia again. The result tells whether the container holds items, not
// whether one passed the filter.
bool CMediaContainer::ApplyFilter(int mask)
{
    FreeFilteredList();
    if (mask != 0)
        m_nFilterMask = mask;

    SectionLock lock = Lock();
    for (const std::unique_ptr<CMediaItem>& item : m_lstAllItems) {
        item->SetSelected(false);
        if ((item->GetMediaType() & m_nFilterMask) != 0)
            m_lstFiltered.Append(*item);
    }
    MoveFirst();
    lock.unlock();

    Tell(&IMediaObserver::OnSelectionReset);
    return !m_lstAllItems.empty();
}

bool CMediaContainer::SortMedia(MediaSortType type)
{
    // Compared before m_nSortType changes. Asking twice for SORT_BY_DATE turns the direction
    // round, while SORT_UNCHANGED sorts again as before. Each type keeps its own direction, which
    // turns even when the list is empty.
    const bool again = type == m_nSortType;
    if (type != SORT_UNCHANGED)
        m_nSortType = type;
    bool& forwards = m_abSortDirection[m_nSortType - SORT_BY_NAME];
    if (again)
        forwards = !forwards;
    if (m_lstFiltered.empty())
        return false;

    const SectionLock lock = Lock();
    m_lstFiltered.Reorder(SortedOrder(m_lstFiltered, m_nSortType, forwards));
    MoveFirst();
    return true;
}

// Sort with SORT_UNCHANGED after this; SORT_BY_DATE would count as a repeat and turn the direction
// round.
void CMediaContainer::ResetSortType()
{
    m_nSortType = SORT_BY_DATE;
    m_abSortDirection[SORT_BY_DATE - SORT_BY_NAME] = true;
}

void CMediaContainer::StartChangeNotification()
{
    const SectionLock lock = Lock();
    if (!m_hChangeNotify && !m_bSingleMedia)
        m_hChangeNotify.reset(FindFirstChangeNotificationW(GetPath()));
}

bool CMediaContainer::StopChangeNotification()
{
    const SectionLock lock = Lock();
    return std::exchange(m_hChangeNotify, nullptr) != nullptr;
}

// Built at the first lookup after FreeAllItems dropped it; AddEntry, DeleteMedia and RenameMedia
// keep it current from then on.
NameIndex& CMediaContainer::Names() const
{
    return m_names ? *m_names : m_names.emplace(m_lstAllItems);
}

CMediaItem* CMediaContainer::FindByName(std::u16string_view name) const
{
    const std::optional<NameIndex::Entry> entry = Names().Find(name);
    return entry ? (*entry)->get() : nullptr;
}

CMediaItem* CMediaContainer::FindExactly(std::u16string_view name) const
{
    // The index can return a name that differs in case, so a.jpg and A.jpg are told apart here.
    CMediaItem* const item = FindByName(name);
    return item && item->GetFileName() == name ? item : nullptr;
}

// The item of a file that has left under this name. Late news that A.jpg has gone must not take a.jpg with it.
std::optional<NameIndex::Entry> CMediaContainer::FindDeparted(std::u16string_view name) const
{
    const std::optional<NameIndex::Entry> entry = Names().Find(name);
    if (entry && (**entry)->GetFileName() != name && ReadOwnEntry(***entry))
        return std::nullopt;
    return entry;
}

// True only when the filtered list has grown. A file that is already listed is refreshed instead,
// and one that the filter hides is added to the items alone.
bool CMediaContainer::AddMedia(std::u16string_view name)
{
    const std::optional<FIND_DATA> entry = GetFileAttributesExW(JoinPath(GetPath(), name));
    if (!entry || m_bSingleMedia)
        return false;
    if (CMediaItem* const listed = FindExactly(entry->cFileName)) {
        UpdateItem(*listed, *entry);
        return false;
    }

    const SectionLock lock = Lock();
    CMediaItem* const item = AddEntry(*entry);
    if (!item || (item->GetMediaType() & m_nFilterMask) == 0)
        return false;
    m_lstFiltered.Append(*item);
    if (m_lstFiltered.size() == 1)
        MoveFirst();
    return true;
}

CMediaContainer::Removal CMediaContainer::DeleteMedia(std::u16string_view name)
{
    const std::optional<NameIndex::Entry> entry = FindDeparted(name);
    if (!entry)
        return {End()};
    const CMediaItem& item = ***entry;
    if (m_ptObserver)
        m_ptObserver->OnFreeItem(item);

    // An item that was loaded alone is in no count.
    const bool counted = !m_bSingleMedia;
    if (counted && item.IsSelected())
        Tell(&IMediaObserver::OnSelectedItemRemoved);

    const SectionLock lock = Lock();
    // Order matters: the filtered list lets go of the item, the counter reads its type, the index
    // drops its position, and only then does erase destroy it.
    const Removal removal = RemoveFromList(GetPositionOf(item));
    if (counted)
        --(this->*CounterOf(item.GetMediaType()));
    Names().Remove(*entry);
    m_lstAllItems.erase(*entry);
    return removal;
}

// The cursor keeps its item; from the removed one it goes to the next, or else to the last.
CMediaContainer::Removal CMediaContainer::RemoveFromList(Position position)
{
    if (position == End())
        return {End()};
    const int index = m_lstFiltered.IndexOf(position);
    const auto next = m_lstFiltered.Erase(position);
    // With four items and the cursor at 3, removing index 1 moves it to 2. Removing index 3 itself
    // gives min(3, 2) = 2, the new last item, and removing the sole item gives -1.
    SetCurrentIndex(
        std::min(index < m_nCurrentIndex ? m_nCurrentIndex - 1 : m_nCurrentIndex, m_lstFiltered.size() - 1));
    return {next, index};
}

bool CMediaContainer::RenameMedia(std::u16string_view oldName, std::u16string_view newName)
{
    const std::optional<NameIndex::Entry> entry = FindDeparted(oldName);
    if (!entry || FindExactly(newName))
        return false;
    CMediaItem& item = ***entry;
    // A new name may not change the type: a.jpg can become a.png, but not a.mp3.
    if (item.GetMediaType() != MEDIA_TYPE_FOLDER && item.GetMediaType() != GetMediaTypeByExt(newName))
        return false;

    const SectionLock lock = Lock();
    // The index finds items by name, so the item is taken out under the old one and put back under
    // the new. The filtered list keeps its order, even one sorted by name.
    Names().Remove(*entry);
    item.SetFileName(newName);
    Names().Add(*entry);

    // News of a change just before the rename found no file under the old name.
    const std::optional<FIND_DATA> file = ReadOwnEntry(item);
    if (file && file->ftLastWriteTime != item.GetModifiedFileTime())
        UpdateItem(item, *file);
    return true;
}

// False, with the item left as it was, when the file is gone or its name now differs in case.
bool CMediaContainer::RefreshItem(CMediaItem& item)
{
    const std::optional<FIND_DATA> entry = ReadOwnEntry(item);
    if (entry)
        UpdateItem(item, *entry);
    return entry.has_value();
}

bool CMediaContainer::RefreshItemByName(std::u16string_view name)
{
    CMediaItem* const item = FindByName(name);
    return item && RefreshItem(*item);
}

void CMediaContainer::UpdateItem(CMediaItem& item, const FIND_DATA& entry)
{
    // RenameMedia already holds the lock here, so it must be one that its own thread can take
    // again.
    const SectionLock lock = Lock();
    item.ForgetContent(m_ptObserver ? m_ptObserver->GetThumbnailCellSize() : std::nullopt);
    SetSizeAndTime(item, entry);
}
