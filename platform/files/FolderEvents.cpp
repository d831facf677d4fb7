/*
 * Watches one folder through inotify and hands over what the kernel has queued since the last
 * call. The constructor takes the spare queue or opens a new one, then adds the watch. Read drains
 * the queue into a batch, and the destructor removes the watch and leaves its queue as the spare
 * if there is none. The spare is shared by all instances, under g_spareLock.
 */
#include "platform/files/FolderEvents.h"

#include <array>
#include <cstring>
#include <mutex>
#include <sys/inotify.h>
#include <unistd.h>

namespace platform {

namespace {

constexpr std::uint32_t kWatched =
    IN_CREATE | IN_DELETE | IN_MOVE | IN_MODIFY | IN_ATTRIB | IN_CLOSE_WRITE | IN_ONLYDIR | IN_EXCL_UNLINK;
constexpr std::size_t kReadSize = 16 << 10;

// Closing a queue takes the kernel milliseconds, which every step into another folder would feel. So one is kept.
std::mutex g_spareLock;
Descriptor g_spareQueue;

} // namespace

FolderEvents::FolderEvents(const std::string& folder)
{
    {
        const std::scoped_lock lock(g_spareLock);
        m_queue = std::exchange(g_spareQueue, Descriptor());
    }
    // A spare queue may still hold events of its last folder. They are drained while m_watch is
    // -1, so that none can pass for the new folder's.
    if (m_queue)
        Read();
    else
        m_queue = Descriptor(inotify_init1(IN_NONBLOCK | IN_CLOEXEC));
    m_watch = inotify_add_watch(m_queue.Get(), folder.c_str(), kWatched);
}

FolderEvents::~FolderEvents()
{
    inotify_rm_watch(m_queue.Get(), m_watch);
    const std::scoped_lock lock(g_spareLock);
    if (!g_spareQueue)
        g_spareQueue = std::move(m_queue);
}

FolderEvents::Batch FolderEvents::Read()
{
    Batch batch;
    std::array<char, kReadSize> buffer;
    for (ssize_t size = 0; (size = read(m_queue.Get(), buffer.data(), buffer.size())) > 0;) {
        inotify_event event{};
        for (const char* next = buffer.data(); next < buffer.data() + size; next += sizeof event + event.len) {
            std::memcpy(&event, next, sizeof event);
            if (event.mask & IN_Q_OVERFLOW)
                batch.isComplete = false;
            else if (event.wd == m_watch && (event.mask & IN_IGNORED))
                m_watch = -1;
            else if (event.wd == m_watch && event.len > 0)
                batch.events.push_back({event.mask, event.cookie, next + sizeof event});
        }
    }
    // Once the watch is gone, or if it was never made, no later batch counts as complete.
    batch.isComplete &= m_watch >= 0;
    return batch;
}

} // namespace platform
