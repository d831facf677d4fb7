/*
 * Holds a snapshot of the regular files below the roots, keyed by path, each with a stamp from its
 * file status and a hash of its contents. Audit takes a new snapshot, reports the differences that
 * neither the licence nor the excuses explain, and keeps the new one as the basis for the next
 * call, so a fault is not reported again.
 */
#include "tests/monkey/Ledger.h"

#include <algorithm>
#include <fstream>
#include <memory>
#include <sstream>
#include <utility>

#include <fts.h>
#include <sys/stat.h>

namespace {

// A file that cannot be opened, perhaps because it has just vanished, hashes like an empty one.
std::size_t HashOf(const char* path)
{
    std::ostringstream contents;
    contents << std::ifstream(path, std::ios::binary).rdbuf();
    return std::hash<std::string>()(contents.str());
}

// The registry, the contacts and the Today background change as the phone is used.
bool IsPhonesOwn(const std::string& path)
{
    return path.find("Windows/") != std::string::npos;
}

} // namespace

Ledger::Ledger(std::vector<std::filesystem::path> roots) : m_roots(std::move(roots))
{
    m_entries = Look();
}

std::vector<std::filesystem::path> Ledger::Files() const
{
    std::vector<std::filesystem::path> files;
    for (const auto& [path, entry] : m_entries)
        if (!IsPhonesOwn(path))
            files.emplace_back(path);
    return files;
}

Ledger::Entries Ledger::Look() const
{
    std::vector<char*> roots;
    for (const std::filesystem::path& root : m_roots)
        roots.push_back(const_cast<char*>(root.c_str()));
    // fts_open reads the array up to a null pointer.
    roots.push_back(nullptr);

    Entries entries;
    // FTS_NOCHDIR leaves the working directory alone, which all threads share; FTS_PHYSICAL
    // reports links instead of following them.
    const std::unique_ptr<FTS, int (*)(FTS*)> walk(fts_open(roots.data(), FTS_PHYSICAL | FTS_NOCHDIR, nullptr),
                                                   fts_close);
    while (const FTSENT* found = fts_read(walk.get())) {
        if (found->fts_info != FTS_F)
            continue;
        const struct stat& status = *found->fts_statp;
        Entry& entry = entries[found->fts_path];
        entry.stamp = {status.st_ino, status.st_size, status.st_ctim.tv_sec, status.st_ctim.tv_nsec};
        const auto known = m_entries.find(found->fts_path);
        // An equal stamp saves reading the file again. The change time is part of it, so a rewrite
        // of the same length is noticed too.
        const bool same = known != m_entries.end() && known->second.stamp == entry.stamp;
        entry.contents = same ? known->second.contents : HashOf(found->fts_path);
    }
    return entries;
}

std::vector<std::string> Ledger::Audit(const Licence& licence, const std::set<std::string>& excused)
{
    // Look runs before the exchange and can still reuse the old hashes.
    const Entries before = std::exchange(m_entries, Look());
    const auto isExcused = [&](const std::string& path) {
        return IsPhonesOwn(path) ||
               std::ranges::any_of(excused, [&](const std::string& start) { return path.starts_with(start); });
    };
    // Compares contents at any path, which is how a moved file is found under its new name.
    const auto livesOn = [&](const Entry& entry) {
        return std::ranges::any_of(m_entries,
                                   [&](const auto& other) { return other.second.contents == entry.contents; });
    };

    // When a move meets the other program, what became of a file is anybody's guess.
    const bool raced = licence.move && !excused.empty();
    std::vector<std::string> faults;
    int overwritten = 0;
    int erased = 0;
    for (const auto& [path, entry] : before) {
        const auto now = m_entries.find(path);
        if (raced || isExcused(path) || (now != m_entries.end() && now->second.contents == entry.contents))
            continue;
        if (now != m_entries.end()) {
            // With a licence for one file, the first change passes and the second is a fault.
            if (++overwritten > licence.overwrite)
                faults.push_back(path + " has changed");
        } else if (!licence.move || !livesOn(entry)) {
            // Both the count and the name must fit. An erasedName of "Sub" covers
            // /Play/Sub/a1.jpg, and an empty one covers any path with a slash.
            if (++erased > licence.erase || path.find('/' + licence.erasedName) == std::string::npos)
                faults.push_back(path + " is gone");
        }
    }
    for (const auto& [path, entry] : m_entries) {
        // A licence to move is not enough for a new path; it takes create as well.
        if (!licence.create && !before.contains(path) && !isExcused(path))
            faults.push_back(path + " has appeared");
    }
    return faults;
}
