#include "platform/files/ChangeQueue.h"

#include "platform/Files.h"

#include <cstring>

namespace platform {

namespace {

// How much of a file the reader looks at for this action.
int Thoroughness(DWORD action)
{
    switch (action) {
    case FILE_ACTION_ADDED: return 3;
    case FILE_ACTION_CHANGE_COMPLETED: return 2;
    case FILE_ACTION_MODIFIED: return 1;
    default: return 0;
    }
}

} // namespace

void ChangeQueue::Push(DWORD action, const std::u16string& name)
{
    const Record* last = LastWaiting(name);
    if (last && Thoroughness(action) > 0 && Thoroughness(action) <= Thoroughness(last->action))
        return;
    m_lastNumbers[name] = m_nextNumber;
    m_records.push_back({action, name, m_nextNumber++});
    m_bytes += SizeOf(m_records.back());
}

void ChangeQueue::PushRename(const std::u16string& from, const std::u16string& to)
{
    // Records that wait under the old name will find no file.
    const bool hasUnreadChanges = LastWaiting(from) != nullptr;
    Push(FILE_ACTION_RENAMED_OLD_NAME, from);
    Push(FILE_ACTION_RENAMED_NEW_NAME, to);
    if (hasUnreadChanges)
        Push(FILE_ACTION_CHANGE_COMPLETED, to);
}

DWORD ChangeQueue::Take(std::span<BYTE> buffer)
{
    DWORD used = 0;
    while (!m_records.empty() && used + SizeOf(m_records.front()) <= buffer.size()) {
        const Record record = std::move(m_records.front());
        m_records.pop_front();
        if (m_lastNumbers[record.name] == record.number)
            m_lastNumbers.erase(record.name);

        const DWORD size = SizeOf(record);
        const bool isLast = m_records.empty() || used + size + SizeOf(m_records.front()) > buffer.size();
        const FILE_NOTIFY_INFORMATION head{isLast ? 0 : size, record.action,
                                           static_cast<DWORD>(record.name.size() * sizeof(WCHAR))};
        std::memcpy(&buffer[used], &head, sizeof head);
        std::memcpy(&buffer[used + sizeof head], record.name.data(), head.FileNameLength);
        used += size;
    }
    m_bytes -= used;
    return used;
}

// Every record starts on a DWORD boundary.
DWORD ChangeQueue::SizeOf(const Record& record)
{
    return sizeof(FILE_NOTIFY_INFORMATION) + (record.name.size() + 1) / 2 * sizeof(DWORD);
}

const ChangeQueue::Record* ChangeQueue::LastWaiting(const std::u16string& name) const
{
    const auto last = m_lastNumbers.find(name);
    return last == m_lastNumbers.end() ? nullptr : &m_records[last->second - m_records.front().number];
}

} // namespace platform
