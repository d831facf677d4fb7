#include "platform/registry/RegistryFile.h"

#include "platform/Registry.h"
#include "platform/base/QtTypes.h"
#include "platform/files/HostFiles.h"
#include "platform/files/Mounts.h"
#include "platform/files/StagedFile.h"
#include "platform/phone/Commands.h"

#include <QFile>
#include <algorithm>
#include <cstring>

namespace platform {

namespace {

constexpr QLatin1StringView kNumberMark("dword:");
constexpr QLatin1StringView kBytesMark("hex:");

// An INI file knows no empty keys, so a key that was created holds this value.
constexpr QLatin1StringView kKeyMark("/-");
constexpr QLatin1StringView kNoText("");

// More than any one change adds to the file.
constexpr std::size_t kMostGrowth = 4096;

constexpr const char* kFurnishedMark = "HKEY_LOCAL_MACHINE/System/Furnished";

struct Default {
    const char* path;
    const char* text;
};
constexpr Default kDefaults[] = {
    {"HKEY_CURRENT_USER/ControlPanel/VibeTonz/TouchVibeOn", "dword:1"},
    {"HKEY_CURRENT_USER/ControlPanel/VibeTonz/TouchVibeStrength", "dword:2"},
    {"HKEY_CURRENT_USER/Software/Halvorn/Camera/StorageType", "dword:0"},
    {"HKEY_CURRENT_USER/Software/Halvorn/Camera/DCFNumber", "dword:1"},
    {"HKEY_CURRENT_USER/Software/Microsoft/Today/-", ""},
    {"HKEY_LOCAL_MACHINE/Drivers/Active/ExpSlot/-", ""},
    {"HKEY_LOCAL_MACHINE/System/GDI/ROTATION/LandscapeMode", "dword:0"},
    {"HKEY_LOCAL_MACHINE/System/State/Halvorn/SDCARD/InStorageFolder", "My Storage"},
    {"HKEY_LOCAL_MACHINE/System/State/Halvorn/SDCARD/ExStorageFolder", "Storage Card"},
    {kFurnishedMark, "dword:1"},
};

// Empty without a device; QSettings then reads nothing and fails to write.
QString FileName()
{
    const auto folder = ToHostPath(kSystemFolder);
    return folder ? QFile::decodeName((*folder + "/registry.ini").c_str()) : QString();
}

QString Encode(DWORD type, const QByteArray& bytes)
{
    if (DWORD number = 0; type == REG_DWORD && bytes.size() == sizeof number) {
        std::memcpy(&number, bytes.data(), sizeof number);
        return kNumberMark + QString::number(number);
    }
    QString text(reinterpret_cast<const QChar*>(bytes.data()), bytes.size() / 2);
    if (type == REG_SZ && bytes.size() % 2 == 0 && text.endsWith(QChar::Null)) {
        text.chop(1);
        if (text.isValidUtf16() && !text.contains(QChar::Null) && !text.startsWith(kNumberMark) &&
            !text.startsWith(kBytesMark))
            return text;
    }
    return kBytesMark + QString::fromLatin1(bytes.toHex());
}

std::optional<QByteArray> Decode(const QString& text)
{
    if (text.startsWith(kBytesMark))
        return QByteArray::fromHex(text.sliced(kBytesMark.size()).toLatin1());
    if (!text.startsWith(kNumberMark))
        return QByteArray(reinterpret_cast<const char*>(text.utf16()), (text.size() + 1) * 2);
    bool isNumber = false;
    const auto number = static_cast<DWORD>(text.sliced(kNumberMark.size()).toLongLong(&isNumber));
    if (!isNumber)
        return std::nullopt;
    return QByteArray(reinterpret_cast<const char*>(&number), sizeof number);
}

// On a full disk QSettings would put a truncated file in place and call that a success.
bool HasRoomToRewrite(const std::string& file)
{
    const std::size_t size = StatusOf(file).value_or(Status{}).st_size;
    return !file.empty() && StagedFile(file, IfExists::Replace).Write(std::string(size + kMostGrowth, ' '));
}

bool IsDamaged(const QString& fileName)
{
    const QSettings settings(fileName, QSettings::IniFormat);
    settings.allKeys(); // sections are parsed when they are first needed
    return settings.status() == QSettings::FormatError;
}

} // namespace

RegistryFile::RegistryFile() : m_settings(FileName(), QSettings::IniFormat) {}

bool RegistryFile::HasKey(const QString& path) const
{
    const QString prefix = path + u'/';
    return std::ranges::any_of(m_settings.allKeys(),
                               [&](const QString& value) { return value.startsWith(prefix, Qt::CaseInsensitive); });
}

bool RegistryFile::CreateKey(const QString& path)
{
    return HasKey(path) || Store(path + kKeyMark, kNoText);
}

std::optional<QByteArray> RegistryFile::Read(const QString& path) const
{
    const QVariant value = m_settings.value(Respell(path));
    // A comma that was typed into the file without quotation marks makes a list.
    return value.isValid() ? Decode(value.toStringList().join(u", ")) : std::nullopt;
}

bool RegistryFile::Write(const QString& path, DWORD type, const QByteArray& bytes)
{
    return Read(path) == bytes || Store(Respell(path), Encode(type, bytes));
}

bool RegistryFile::Delete(const QString& path)
{
    return Change([&] {
        m_settings.remove(Respell(path));
        m_settings.setValue(path.left(path.lastIndexOf(u'/')) + kKeyMark, kNoText);
    });
}

QString RegistryFile::Respell(const QString& path) const
{
    for (const QString& value : m_settings.allKeys()) {
        if (value.compare(path, Qt::CaseInsensitive) == 0)
            return value;
    }
    return path;
}

bool RegistryFile::Store(const QString& path, const QString& text)
{
    return Change([&] { m_settings.setValue(path, text); });
}

bool RegistryFile::Change(const std::function<void()>& change)
{
    const std::string file = QFile::encodeName(m_settings.fileName()).toStdString();
    if (!HasRoomToRewrite(file))
        return false;
    std::error_code error;
    const auto before = std::filesystem::last_write_time(file, error);
    change();
    m_settings.sync();
    // Another process tells by the size and the millisecond whether the file has changed, and a flag keeps the size.
    if (const auto later = before + std::chrono::milliseconds(1); std::filesystem::last_write_time(file, error) < later)
        std::filesystem::last_write_time(file, later, error);
    return m_settings.status() != QSettings::AccessError;
}

void FurnishRegistry()
{
    const QString fileName = FileName();
    if (IsDamaged(fileName)) {
        const QString aside = fileName + ".damaged";
        QFile::remove(aside);
        QFile::rename(fileName, aside);
    }
    QSettings settings(fileName, QSettings::IniFormat);
    if (settings.contains(kFurnishedMark) || !HasRoomToRewrite(QFile::encodeName(fileName).toStdString()))
        return;
    for (const Default& value : kDefaults) {
        if (!settings.contains(value.path))
            settings.setValue(value.path, QLatin1StringView(value.text));
    }
    for (const Command& command : kCommands) {
        const QString path = "HKEY_LOCAL_MACHINE/" + ToQt(kCommandsKey).replace('\\', '/') + '/' + ToQt(command.name);
        if (!settings.contains(path))
            settings.setValue(path, ToQt(command.byDefault));
    }
}

} // namespace platform
