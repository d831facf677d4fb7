#include "shell/FolderWatcher.h"

#include "media/library/MediaContainer.h"
#include "platform/Debug.h"

#include <cstring>
#include <utility>

namespace {

constexpr DWORD kPassInterval = 1000;
constexpr DWORD kBytesPerPass = 1024;

} // namespace

std::vector<FolderChange> ReadChangeRecords(std::span<const BYTE> records, unsigned generation)
{
    std::vector<FolderChange> changes;
    FILE_NOTIFY_INFORMATION head;
    while (records.size() >= sizeof head) {
        std::memcpy(&head, records.data(), sizeof head);
        if (head.FileNameLength > records.size() - sizeof head)
            break;
        std::u16string name(head.FileNameLength / sizeof(WCHAR), u'\0');
        std::memcpy(name.data(), records.data() + sizeof head, name.size() * sizeof(WCHAR));
        changes.push_back({head.Action, std::move(name), generation});
        if (head.NextEntryOffset == 0 || head.NextEntryOffset > records.size())
            break;
        records = records.subspan(head.NextEntryOffset);
    }
    return changes;
}

CFolderWatcher::CFolderWatcher(const CMediaContainer& container, HWND window)
    : m_container(container), m_hWnd(window), m_hStop(CreateEvent()),
      m_hFolderThread(CreateThread(FolderChangeNoti, this))
{
}

CFolderWatcher::~CFolderWatcher()
{
    SetEvent(m_hStop.get());
    WaitForSingleObject(m_hFolderThread.get(), INFINITE);
}

std::vector<FolderChange> CFolderWatcher::TakeChanges()
{
    const std::scoped_lock lock(m_lock);
    return std::exchange(m_waiting, {});
}

DWORD CFolderWatcher::FolderChangeNoti(void* watcher)
{
    auto& self = *static_cast<CFolderWatcher*>(watcher);
    while (WaitForSingleObject(self.m_hStop.get(), kPassInterval) == WAIT_TIMEOUT)
        self.Deliver(self.FetchChanges());
    return 0;
}

std::vector<FolderChange> CFolderWatcher::FetchChanges() const
{
    const auto lock = m_container.Lock();
    HANDLE watch = m_container.GetChangeHandle();
    if (WaitForSingleObject(watch, 0) != WAIT_OBJECT_0)
        return {};

    const auto waiting = CeGetFileNotificationInfo(watch);
    if (!waiting || waiting->available == 0) {
        OutputDebugStringW(u"Folder detect - invaild handle\r\n");
        return {};
    }
    std::vector<BYTE> records(std::min(waiting->available, kBytesPerPass));
    const auto fetched = CeGetFileNotificationInfo(watch, records);
    records.resize(fetched ? fetched->returned : 0);
    return ReadChangeRecords(records, m_container.GetGeneration());
}

void CFolderWatcher::Deliver(const std::vector<FolderChange>& changes)
{
    const std::scoped_lock lock(m_lock);
    m_waiting.insert(m_waiting.end(), changes.begin(), changes.end());
    if (!m_waiting.empty())
        PostMessage(m_hWnd, WM_FOLDERCHANGES);
}
