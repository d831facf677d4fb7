// The registry as it is kept in \Windows\registry.ini:
//
//     [HKEY_CURRENT_USER]
//     Software\Halvorn\Pelorin\Loading=dword:0
//
// A value is a text as it stands, "dword:" and a number, or "hex:" and its bytes.
#pragma once

#include "platform/registry/IniText.h"

#include <QSettings>
#include <filesystem>
#include <optional>
#include <vector>

namespace platform {

// Made for one access, by any thread or process; it sees what the others have written. A path is a key's or a
// value's names joined by "/".
class RegistryFile {
public:
    // What the reader finds in the file.
    struct Known;

    RegistryFile();

    bool HasKey(const QString& path) const;
    bool CreateKey(const QString& path);

    std::optional<QByteArray> Read(const QString& path) const;
    bool Write(const QString& path, std::uint32_t type, const QByteArray& bytes);
    bool Delete(const QString& path);

private:
    // What the reader finds in the file as it is now.
    Known Reading() const;
    // The reader and writer of the format, opened where what it finds is not known yet.
    QSettings& Settings() const;

    QString Respell(const QString& path) const;
    bool Store(const QString& path, const QString& text);

    // What the user wrote around the values stays as it was, where that can be done.
    bool Change(const std::vector<IniChange>& changes);
    static void MarkChanged(const std::string& file, std::filesystem::file_time_type before);
    enum class InPlace { NotPossible, Unchanged, Written, Failed };
    InPlace ChangeInPlace(const std::vector<IniChange>& changes, std::filesystem::file_time_type before);
    bool Rewrite(const std::vector<IniChange>& changes);

    QString m_fileName;
    mutable std::optional<QSettings> m_settings;
};

// Gives a new registry the keys that a phone has. A file that cannot be read whole is set aside first, under a name
// of its own, and standard error says so.
void FurnishRegistry();

} // namespace platform
