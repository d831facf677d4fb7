/*
 * Backs the change notification calls with a kernel object that looks at its folder only when it
 * is asked. Each look reads the kernel's events, checks that the folder is still there, turns the
 * events into records in m_queue, and compares the folder's listing where events are missing.
 * Names() holds the names the records have told of so far, which decides whether an arrival is new
 * or a replacement. Asking for the signal state and taking the records go through the same Take,
 * so both bring the queue up to date first.
 */
#include "platform/Files.h"
#include "platform/base/KernelObject.h"
#include "platform/base/LastError.h"
#include "platform/files/Aside.h"
#include "platform/files/ChangeQueue.h"
#include "platform/files/FolderEvents.h"
#include "platform/files/HostFiles.h"
#include "platform/files/HostNames.h"
#include "platform/files/Mounts.h"

#include <sys/inotify.h>
#include <unordered_set>

using namespace platform;

namespace {

// The clock by which the kernel stamps files.
std::time_t Now()
{
    timespec now{};
    // A finer clock could run ahead of the stamps: a file changed just after a look might then
    // bear an earlier second than m_lastLook, and CatchUp would pass over it.
    clock_gettime(CLOCK_REALTIME_COARSE, &now);
    return now.tv_sec;
}

// Turns the kernel's events into change records. It does so when asked, with its handle held, so it needs neither
// a thread nor a lock.
class FolderWatch final : public KernelObject {
public:
    FolderWatch(Location folder, const Status& status)
        : m_folder(std::move(folder)), m_status(status),
          m_hasCardSlot(m_folder.device.empty() && !CardFolder().empty()), m_hasCard(m_hasCardSlot && IsCardPresent()),
          m_events(m_folder.host), m_firstNames(NamesIn(m_folder.host).value_or(std::vector<std::string>()))
    {
    }

    bool IsSignalled() override { return Take({}).available > 0; }

    NOTIFICATION_SIZES Take(std::span<BYTE> buffer)
    {
        Collect();
        const DWORD returned = m_queue.Take(buffer);
        return {returned, m_queue.WaitingBytes()};
    }

private:
    using Event = FolderEvents::Event;

    void Collect()
    {
        if (m_isGone)
            return;
        // The time is taken before the events are read, so that a change landing during the read
        // falls into the next period and not between two.
        const std::time_t since = std::exchange(m_lastLook, Now());
        const FolderEvents::Batch batch = m_events.Read();
        if (!StillExists()) {
            m_isGone = true;
            // Records about entries mean nothing once the folder itself is gone, so a single
            // removal of the root-like name takes their place, and later looks add nothing.
            m_queue.Clear();
            m_queue.Push(FILE_ACTION_REMOVED, u"\\");
            return;
        }
        Translate(batch.events);
        // This comes after Translate, so that only what the events left out is made up for. A
        // folder without a watch comes here at every look, which amounts to polling.
        if (!batch.isComplete)
            CatchUp(since);
        if (m_hasCardSlot && m_hasCard != IsCardPresent()) {
            m_hasCard = !m_hasCard;
            m_queue.Push(m_hasCard ? FILE_ACTION_ADDED : FILE_ACTION_REMOVED, std::u16string(kCardName));
        }
    }

    // The kernel says nothing when a folder further up is renamed, so this looks for itself.
    bool StillExists() const
    {
        const auto status = StatusOf(m_folder.host);
        return status && IsSameFile(*status, m_status);
    }

    void Translate(const std::vector<Event>& events)
    {
        std::vector<std::string> movedAway;
        for (auto event = events.begin(); event != events.end(); ++event) {
            if (event->mask & IN_MOVED_FROM)
                movedAway.push_back(event->name);
            const auto next = event + 1;
            // Both halves of a rename within the folder share a cookie and are taken together. A
            // lone first half is a move out of the folder, and a pair split over two batches
            // becomes a removal and an arrival.
            if ((event->mask & IN_MOVED_FROM) && next != events.end() && next->cookie == event->cookie) {
                OnRenamed(event->name, next->name);
                ++event;
            } else if (event->mask & (IN_DELETE | IN_MOVED_FROM)) {
                OnRemoved(event->name);
            } else if (event->mask & IN_CREATE) {
                Names().insert(event->name);
                Report(FILE_ACTION_ADDED, event->name);
            } else if (event->mask & IN_MOVED_TO) {
                OnArrived(event->name);
            } else if (Names().contains(event->name)) { // a staged file has events before it has a name
                Report(event->mask & IN_CLOSE_WRITE ? FILE_ACTION_CHANGE_COMPLETED : FILE_ACTION_MODIFIED, event->name);
            }
        }
        // An exchange of two entries is reported as two renames, of which the second seems to take one away.
        for (const std::string& name : movedAway) {
            // When a and b are exchanged, the events say a to b, then b to a. After the second
            // rename Names() holds a but no longer b, although b is still in the folder, so b is
            // reported as arrived.
            if (!Names().contains(name) && LinkStatusOf(m_folder.host + '/' + name))
                OnArrived(name);
        }
    }

    void OnArrived(const std::string& name)
    {
        // A name that was already known has been replaced by what moved onto it, which is a change
        // and not an addition.
        const bool isNew = Names().insert(name).second;
        Report(isNew ? FILE_ACTION_ADDED : FILE_ACTION_CHANGE_COMPLETED, name);
    }

    void OnRemoved(const std::string& name)
    {
        Names().erase(name);
        Report(FILE_ACTION_REMOVED, name);
    }

    void OnRenamed(const std::string& from, const std::string& to)
    {
        // A rename record would show a name that is not to be seen. Split in two, the unlisted
        // half is dropped by Report, and the other appears as a plain removal, addition or change.
        if (!IsListed(from) || !IsListed(to)) {
            OnRemoved(from);
            OnArrived(to);
            return;
        }
        Names().erase(from);
        m_queue.PushRename(ToDeviceName(from), ToDeviceName(to));
        // The target was there before, so its content has been replaced as well.
        if (!Names().insert(to).second)
            Report(FILE_ACTION_CHANGE_COMPLETED, to);
    }

    // Makes up for lost events by comparing the folder with what the records have told so far.
    void CatchUp(std::time_t since)
    {
        const auto names = NamesIn(m_folder.host);
        if (!names)
            return;
        // Names() takes the new listing before anything is reported, so the next look starts from
        // the folder as it is now.
        const auto told = std::exchange(Names(), {names->begin(), names->end()});
        for (const std::string& name : told) {
            if (!Names().contains(name))
                Report(FILE_ACTION_REMOVED, name);
        }
        for (const std::string& name : *names) {
            // Both times are whole seconds. With a last look at 100, a file stamped 100 may have
            // changed before or after it, so it is reported, perhaps a second time, rather than
            // missed.
            if (!told.contains(name))
                Report(FILE_ACTION_ADDED, name);
            else if (const auto status = LinkStatusOf(m_folder.host + '/' + name); status && status->st_ctime >= since)
                Report(FILE_ACTION_CHANGE_COMPLETED, name);
        }
    }

    bool IsListed(const std::string& name) const
    {
        // In the root, an entry spelt exactly like the card is hidden by it; the card's own coming
        // and going is reported by Collect.
        return !IsAsideName(name) && !(m_hasCardSlot && ToDeviceName(name) == kCardName);
    }

    void Report(DWORD action, const std::string& name)
    {
        if (IsListed(name))
            m_queue.Push(action, ToDeviceName(name));
    }

    // Hashed on first use: most folders never change while they are shown.
    std::unordered_set<std::string>& Names()
    {
        for (std::string& name : std::exchange(m_firstNames, {}))
            m_names.insert(std::move(name));
        return m_names;
    }

    const Location m_folder;
    const Status m_status;
    const bool m_hasCardSlot;
    bool m_hasCard;
    bool m_isGone = false;
    std::time_t m_lastLook = Now();
    // Must stay declared between m_lastLook and m_firstNames. The watch then stands before the
    // folder is listed, and an entry made in between is found in both rather than in neither.
    FolderEvents m_events;
    std::vector<std::string> m_firstNames;
    std::unordered_set<std::string> m_names;
    ChangeQueue m_queue;
};

} // namespace

HANDLE FindFirstChangeNotificationW(std::u16string_view folder)
{
    auto location = Locate(folder);
    const auto status = location ? StatusOf(location->host) : std::nullopt;
    // Whichever step failed has already set the last error.
    if (!location || !status)
        return nullptr;
    if (!S_ISDIR(status->st_mode)) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return nullptr;
    }
    return OpenHandle(std::make_unique<FolderWatch>(std::move(*location), *status));
}

bool FindCloseChangeNotification(HANDLE watch)
{
    return CloseHandle(watch);
}

std::optional<NOTIFICATION_SIZES> CeGetFileNotificationInfo(HANDLE watch, std::span<BYTE> buffer)
{
    const HeldHandle held(watch);
    if (auto* open = held.As<FolderWatch>())
        return open->Take(buffer);
    Fail(ERROR_INVALID_HANDLE);
    return std::nullopt;
}
