// A file that is written aside and takes its name only when it is whole and synced.
#pragma once

#include "platform/files/Aside.h"

namespace platform {

enum class IfExists {
    Fail,    // also when the name differs only in case
    Replace, // the file or link spelt exactly so, unless it is read-only; a file's permissions are kept
};

// Without a commit it leaves nothing behind, and after a kill nothing that is listed. The first failure sticks: every
// later call gives false and sets the last error again, so it is enough to look at what Commit gives.
class StagedFile {
public:
    StagedFile(std::u16string_view devicePath, IfExists ifExists);
    StagedFile(std::string hostPath, IfExists ifExists); // here names match exactly
    StagedFile(const StagedFile&) = delete;
    StagedFile& operator=(const StagedFile&) = delete;

    bool IsGood() const;

    // Open for reading and writing, for a library that does its own. Whoever uses it looks after its errors.
    int FileDescriptor() const { return m_file.Get(); }

    bool Write(const void* data, std::size_t size);
    bool Write(std::string_view bytes) { return Write(bytes.data(), bytes.size()); }

    // Should only the closing sync of the folder fail, the whole file has its name all the same.
    bool Commit();

private:
    bool Open();
    bool PutInPlace();
    bool Note(bool succeeded);

    std::string m_target;
    IfExists m_ifExists;
    std::optional<Aside> m_aside; // once the file has a name
    Descriptor m_file;
    DWORD m_error = 0;
};

} // namespace platform
