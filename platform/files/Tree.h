// A file, a link, or a folder with all that it holds. Nothing here ever passes through a link.
#pragma once

#include "platform/files/HostFiles.h"

namespace platform {

// What stood at a host path when it was surveyed. A step that fails sets the last error.
class Tree {
public:
    static std::optional<Tree> Survey(const std::string& root, const Progress& progress = {});

    const std::string& Root() const { return m_root; }
    const Status& RootStatus() const { return m_entries.front().status; }

    // By how much the longest of the phone's paths within it exceeds the root's.
    std::size_t Depth() const;
    bool HoldsReadOnlyFile() const;
    bool HoldsLinkInto(const Status& place) const;

    // Whether a name within it is not that of unfinished work, but would be on a file system that drops trailing dots.
    bool HoldsAsideLookalike() const;

    // What CopyTo and Remove report to their progress in all.
    std::uint64_t CopyWork() const;
    std::uint64_t RemovalWork() const { return m_entries.size(); }

    // Makes a synced copy under a name that must be free. Pipes and devices are left out.
    bool CopyTo(const std::string& target, const Progress& progress) const;

    // What has appeared since the survey stays, with the folders around it.
    bool Remove(const Progress& progress = {}) const;

    // The same after a copy, with the root now at `root`: what the copy lacks, or has been written to since, stays too.
    bool RemoveCopied(const std::string& root) const;

private:
    struct Entry {
        std::string path; // what follows the root's
        Status status;
    };
    bool CopyEntry(const Entry& entry, const std::string& target, const Progress& progress) const;

    std::string m_root;
    std::vector<Entry> m_entries; // each folder before what it holds
};

} // namespace platform
