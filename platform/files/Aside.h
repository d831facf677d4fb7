// Where unfinished work lies until it takes its name, and what becomes of it when it never does.
#pragma once

#include "platform/files/Descriptor.h"

namespace platform {

// A fresh path in a host folder, which is never listed or reported. What lies there in the end is deleted, by a later
// sweep if need be, so it must never be the only copy of something that the user keeps.
class Aside {
public:
    explicit Aside(const std::string& folder);
    Aside(const Aside&) = delete;
    Aside& operator=(const Aside&) = delete;
    ~Aside();

    const std::string& Path() const { return m_path; }

private:
    Descriptor m_folder; // locked against a sweep
    std::string m_path;
};

bool IsAsideName(std::string_view hostName);

// Whether some file system may store the name as that of unfinished work: FAT and exFAT drop a name's trailing dots.
bool MayBeStoredAsAside(std::string_view hostName);

// Deletes what a killed or failed run has left aside, unless some process is at work in the folder.
void SweepAsides(const std::string& folder);

// Deletes as much of a file or folder as it can, protected or not, and follows no link.
void Discard(const std::string& path);

} // namespace platform
