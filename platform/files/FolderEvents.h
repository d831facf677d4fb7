// What the kernel reports about one folder's entries.
#pragma once

#include "platform/files/Descriptor.h"

#include <vector>

namespace platform {

class FolderEvents {
public:
    struct Event {
        std::uint32_t mask;
        std::uint32_t cookie; // shared by the two halves of a rename
        std::string name;
    };
    struct Batch {
        std::vector<Event> events;
        bool isComplete = true; // false when the kernel dropped events, or has no watch to spare
    };

    explicit FolderEvents(const std::string& folder);
    FolderEvents(const FolderEvents&) = delete;
    FolderEvents& operator=(const FolderEvents&) = delete;
    ~FolderEvents();

    // Never waits.
    Batch Read();

private:
    Descriptor m_queue;
    int m_watch = -1;
};

} // namespace platform
