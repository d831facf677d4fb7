// The registry as it is kept in \Windows\registry.ini:
//
//     [HKEY_CURRENT_USER]
//     Software\Halvorn\Pelorin\Loading=dword:0
//
// A value is a text as it stands, "dword:" and a number, or "hex:" and its bytes. IniText.h gives the file's grammar.
#pragma once

#include "platform/registry/IniText.h"

#include <memory>
#include <optional>
#include <string>

namespace platform {

// Made for one access, by any thread or process; it sees what the others have written. A path is a key's or a
// value's names joined by "/". A change holds the file's lock while it reads and replaces the file, so that changes
// come one at a time; a reading needs no lock, as the file is only ever replaced whole. A start waits for another
// program's lock one patience in all: after that, what it changes is kept and read back, and written by the first
// change that finds the file free.
class RegistryFile {
public:
    RegistryFile();

    bool HasKey(const QString& path) const;
    bool CreateKey(const QString& path);

    std::optional<QByteArray> Read(const QString& path) const;
    bool Write(const QString& path, std::uint32_t type, const QByteArray& bytes);
    bool Delete(const QString& path);

private:
    std::shared_ptr<const IniText> Text() const;
    bool Change(const std::vector<IniChange>& changes);

    std::string m_fileName; // on the host; empty without a device
};

// Begins a start: gives a new registry the keys that a phone has. A file that cannot be read alike is set aside first,
// under a name of its own, and standard error says so; so it does of a value given twice and of a quotation left open
// that takes in the lines below it.
void FurnishRegistry();

// At the end of the program, or before another start: what a start could not write while another program held the
// file is written now if the file is free, or else named on standard error.
void FinishRegistry();

} // namespace platform
