// The model of the folder on display: its items, their filtered and sorted list, and a cursor in that list.
#pragma once

#include "media/library/ItemList.h"
#include "media/library/MediaItem.h"
#include "media/library/NameIndex.h"
#include "media/library/SortOrder.h"
#include "platform/Files.h"
#include "platform/Threads.h"

#include <array>
#include <optional>

constexpr int INVALID_MEDIA_INDEX = -100;

// What the container has to tell those who keep items or positions. They may read the container meanwhile, but not
// change it.
class IMediaObserver {
public:
    // The item is about to be freed, and its position with it.
    virtual void OnFreeItem(const CMediaItem& item) = 0;
    // Every item is about to be freed. OnFreeList has gone before.
    virtual void OnFreeAllItems() = 0;
    // The filtered list is about to be emptied: every position ends, while the items may live on. A sort ends none.
    virtual void OnFreeList() = 0;
    // A marked item has left the list.
    virtual void OnSelectedItemRemoved() = 0;
    // All marks are gone.
    virtual void OnSelectionReset() = 0;
    // The size of a thumbnail cell, when there is a thumbnail view.
    virtual std::optional<SIZE> GetThumbnailCellSize() const = 0;

protected:
    ~IMediaObserver() = default;
};

// Only the UI thread changes the container. Another thread may use GetChangeHandle and GetGeneration under Lock.
class CMediaContainer {
public:
    // A place in the filtered list; `*position` is a CMediaItem*. End() stands for no item.
    using Position = ItemList::Position;

    struct Removal {
        Position next;                   // what followed the item in the filtered list
        int index = INVALID_MEDIA_INDEX; // where it stood there, if it did
    };

    static CMediaContainer* getInstance();
    static void releaseInstance();

    // The type of a file name or path, by its extension.
    static MediaType GetMediaTypeByExt(std::u16string_view name);

    // Null for none. The destructor tells the observer nothing.
    void SetObserver(IMediaObserver* observer) { m_ptObserver = observer; }

    [[nodiscard]] SectionLock Lock() const { return SectionLock(m_csLock); }

    // Loading

    // Replaces the content by the folder's entries; false when it has none. ApplyFilter and SortMedia come next.
    bool ScanFolder(std::u16string_view path);
    // Replaces the content by one file. Null, and nothing changes, when it is missing or of no known type.
    CMediaItem* LoadSingleMedia(std::u16string_view path);
    void FreeAllItems();
    void FreeFilteredList();

    // The folder, without a closing backslash; empty for the root.
    void SetPath(std::u16string_view path);
    const std::u16string& GetPath() const { return *m_szPath; }
    std::optional<std::u16string> GetParentPath() const;

    // Following changes. A name is looked up in its exact spelling first, then without regard to case.

    // True when the file joined the end of the filtered list. A name that is listed already is refreshed instead.
    bool AddMedia(std::u16string_view name);
    // An item that is spelled otherwise is removed only when its own file is gone.
    Removal DeleteMedia(std::u16string_view name);
    // Renames an item where it stands. False, and nothing changes, when the old name is not listed or the new one is
    // listed already or is of another type: then remove the old name and add the new one.
    bool RenameMedia(std::u16string_view oldName, std::u16string_view newName);
    // Among all items, filtered out or not; null when there is none.
    CMediaItem* FindByName(std::u16string_view name) const;
    // Reads again what is known about the file; false when it is gone.
    bool RefreshItem(CMediaItem& item);
    bool RefreshItemByName(std::u16string_view name);

    void StartChangeNotification();
    // True when it was open.
    bool StopChangeNotification();
    HANDLE GetChangeHandle() const { return m_hChangeNotify.get(); }
    // Changes whenever the content is replaced. Change records fetched under another generation are stale.
    unsigned GetGeneration() const { return m_nGeneration; }

    // Filter and order. Both put the cursor on the first item.

    // Rebuilds the filtered list and clears all marks. A mask of 0 keeps the filter. False for an empty folder.
    bool ApplyFilter(int mask = 0);
    int GetFilterMask() const { return m_nFilterMask; }
    // Choosing the current key again reverses it. False for an empty list.
    bool SortMedia(MediaSortType type = SORT_UNCHANGED);
    void ResetSortType();
    MediaSortType GetSortType() const { return m_nSortType; }

    // The filtered list. None of these walks it, but for the searches by type.

    const ItemList& Items() const { return m_lstFiltered; }
    Position Begin() const { return m_lstFiltered.begin(); }
    Position End() const { return m_lstFiltered.end(); }
    Position GetItemAt(int index) const { return m_lstFiltered.At(index); }
    // End() for an item that is filtered out.
    Position GetPositionOf(const CMediaItem& item) const { return m_lstFiltered.Find(item); }
    // INVALID_MEDIA_INDEX for End().
    int GetIndexOf(Position position) const;

    Position GetCurrent() const { return m_itCurrent; }
    // Null when the list is empty.
    CMediaItem* GetCurrentItem() const { return m_itCurrent == End() ? nullptr : *m_itCurrent; }
    int GetCurrentIndex() const { return m_nCurrentIndex; }
    // The cursor stops at the ends of the list.
    void MoveCurrent(int steps);
    void MoveFirst();
    void MoveLast();

    Position FindFirstOfType(MediaType type) const;
    // When the list has no such item, this gives its first one. MEDIA_TYPE_ANY gives End().
    Position FindLastOfType(MediaType type) const;
    // Seen from the cursor; End() for none. They wrap only when the cursor is on the last or on the first item.
    Position GetNextOfType(MediaType type) const;
    Position GetPrevOfType(MediaType type) const;

    // How many items of the type the folder holds; for MEDIA_TYPE_ANY, the length of the filtered list. 0 whenever
    // that list is empty. Without `all`, pictures count only when they can be shown, which opens each of them.
    int GetCount(MediaType type = MEDIA_TYPE_ANY, bool all = true) const;
    // The smaller of GetCount(MEDIA_TYPE_IMAGE, false) and `limit`; opens no more pictures than it takes to tell.
    int CountShowableImages(int limit) const;
    bool HasItemsOfType(MediaType type, bool all = true) const;

private:
    CMediaContainer();

    CMediaItem* AddEntry(const FIND_DATA& entry);
    void UpdateItem(CMediaItem& item, const FIND_DATA& entry);
    NameIndex& Names() const;
    CMediaItem* FindExactly(std::u16string_view name) const;
    std::optional<NameIndex::Entry> FindDeparted(std::u16string_view name) const;
    Removal RemoveFromList(Position position);
    void SetCurrentIndex(int index);
    void Tell(void (IMediaObserver::*event)());
    static int CMediaContainer::*CounterOf(MediaType type);

    OwnedItems m_lstAllItems;
    ItemList m_lstFiltered;
    mutable std::optional<NameIndex> m_names; // made by the first look-up, so that a scan does not pay for it
    Position m_itCurrent = m_lstFiltered.end();
    int m_nCurrentIndex = 0;
    int m_nFolderCount = 0;
    int m_nImageCount = 0;
    int m_nDocumentCount = 0;
    int m_nMusicCount = 0;
    int m_nVideoCount = 0;
    MediaSortType m_nSortType = SORT_BY_DATE;
    std::array<bool, 3> m_abSortDirection{true, true, true}; // for each key: A to Z, newest first, smallest first
    int m_nFilterMask = MEDIA_TYPE_ALL;
    bool m_bSingleMedia = false;
    unsigned m_nGeneration = 0;
    ChangeHandle m_hChangeNotify;
    SharedPath m_szPath;
    IMediaObserver* m_ptObserver = nullptr;
    mutable CRITICAL_SECTION m_csLock;
};
