// The registry as it is kept in \Windows\registry.ini:
//
//     [HKEY_CURRENT_USER]
//     Software\Halvorn\Pelorin\Loading=dword:0
//
// A value is a text as it stands, "dword:" and a number, or "hex:" and its bytes.
#pragma once

#include <QSettings>
#include <functional>
#include <optional>

namespace platform {

// Made for one access, by any thread or process; it sees what the others have written. A path is a key's or a
// value's names joined by "/".
class RegistryFile {
public:
    RegistryFile();

    bool HasKey(const QString& path) const;
    bool CreateKey(const QString& path);

    std::optional<QByteArray> Read(const QString& path) const;
    bool Write(const QString& path, std::uint32_t type, const QByteArray& bytes);
    bool Delete(const QString& path);

private:
    QString Respell(const QString& path) const;
    bool Store(const QString& path, const QString& text);
    bool Change(const std::function<void()>& change);

    QSettings m_settings;
};

// Gives a new registry the keys that a phone has. A damaged one is set aside first.
void FurnishRegistry();

} // namespace platform
