// The change records of one folder that wait to be read.
#pragma once

#include "platform/Types.h"

#include <deque>
#include <span>
#include <unordered_map>

namespace platform {

// The reader looks at a file as it is when the record is read, so a record that would make it look again is dropped.
class ChangeQueue {
public:
    void Push(DWORD action, const std::u16string& name);
    void PushRename(const std::u16string& from, const std::u16string& to);
    void Clear() { *this = {}; }

    DWORD WaitingBytes() const { return m_bytes; }

    // Moves whole records into the buffer, and gives the bytes that they take.
    DWORD Take(std::span<BYTE> buffer);

private:
    struct Record {
        DWORD action;
        std::u16string name;
        std::uint64_t number;
    };
    static DWORD SizeOf(const Record& record);
    const Record* LastWaiting(const std::u16string& name) const;

    std::deque<Record> m_records;
    std::unordered_map<std::u16string, std::uint64_t> m_lastNumbers; // of each name's last waiting record
    std::uint64_t m_nextNumber = 0;
    DWORD m_bytes = 0;
};

} // namespace platform
