// The thread that collects what other programs do to the browsed folder, for the UI thread to apply.
#pragma once

#include "platform/Threads.h"
#include "platform/Windows.h"

#include <span>
#include <vector>

class CMediaContainer;

// Posted after every pass for as long as changes are waiting, so a window that is busy may ignore it.
constexpr UINT WM_FOLDERCHANGES = WM_APP + 125;

struct FolderChange {
    DWORD action = 0;
    std::u16string name;
    unsigned generation = 0; // the container's, when the record was fetched
    bool operator==(const FolderChange&) const = default;
};

// Stops at the first record that does not lie wholly within the bytes.
std::vector<FolderChange> ReadChangeRecords(std::span<const BYTE> records, unsigned generation);

class CFolderWatcher {
public:
    CFolderWatcher(const CMediaContainer& container, HWND window);
    // Stops the thread and waits for it.
    ~CFolderWatcher();

    // Oldest first.
    std::vector<FolderChange> TakeChanges();

private:
    static DWORD FolderChangeNoti(void* watcher);
    std::vector<FolderChange> FetchChanges() const;
    void Deliver(const std::vector<FolderChange>& changes);

    const CMediaContainer& m_container;
    HWND m_hWnd;
    std::mutex m_lock;
    std::vector<FolderChange> m_waiting;
    UniqueHandle m_hStop;
    UniqueHandle m_hFolderThread;
};
