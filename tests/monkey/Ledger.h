// Keeps the books on the user's files, and finds each change that nobody asked for.
#pragma once

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

// What the user's action was entitled to.
struct Licence {
    bool create = false;
    bool move = false; // the contents must live on
    int overwrite = 0; // so many files
    int erase = 0;
    std::string erasedName; // how the name of the erased file, or of a folder above it, begins
};

class Ledger {
public:
    explicit Ledger(std::vector<std::filesystem::path> roots);

    std::vector<std::filesystem::path> Files() const;

    // Looks at the files again. Gives the changes that neither the licence covers nor lie at or below `excused`.
    std::vector<std::string> Audit(const Licence& licence, const std::set<std::string>& excused);

private:
    struct Entry {
        std::tuple<ino_t, off_t, time_t, long> stamp;
        std::size_t contents;
    };
    using Entries = std::map<std::string, Entry>;

    Entries Look() const;

    std::vector<std::filesystem::path> m_roots;
    Entries m_entries;
};
