// The text of an INI file as the format's own reader takes it, line by line, so that a value can be changed on the
// very line from which the reader takes it and everything else that the user wrote stays as it was. What a line
// means is never worked out here: the reader itself (QSettings) reads each line on its own, in a scratch folder.
#pragma once

#include <QMap>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <optional>
#include <vector>

namespace platform {

// A value's path is its section's name and its own, joined by "/".
using IniValues = QMap<QString, QVariant>;

struct IniValue {
    QString path;
    QVariant value;
};

// A value that is given this text, or removed.
struct IniChange {
    QString path;
    std::optional<QString> text;
};

// A line that the reader drops, or reads together with the lines after it.
struct UnreadableLine {
    std::size_t number; // from 1
    QByteArray text;
};

// Whether the reader reads a value by this very path: it takes the empty names out of any other.
bool IsReadable(const QString& path);

class IniScratch;

class IniText {
public:
    // None where there is no room to read it in. The text judged last in the process is not judged again.
    static std::optional<IniText> Read(const QByteArray& contents);

    IniText(const IniText& other);
    IniText(IniText&&) noexcept;
    ~IniText();

    // What the reader finds in the whole text.
    const IniValues& Values() const { return m_values; }

    // The paths that the reader lists in the whole text, also any that it reads no value by.
    const QStringList& Paths() const { return m_paths; }

    // The text is damaged where the reader takes it otherwise than its lines say, one by one.
    const std::optional<UnreadableLine>& FirstUnreadableLine() const { return m_unreadable; }

    // The text with each value given its new line where the reader takes it from, or added at the end of its section,
    // or with its lines taken out. Remarks, also one after a changed value, a byte order mark and the text's own line
    // breaks stay. None where the reader would read the result otherwise than as these values with just these changes,
    // or find it damaged.
    std::optional<QByteArray> Changed(const std::vector<IniChange>& changes) const;

    struct Line {
        QByteArray text;
        QByteArray end;                // its own line break, "" for a last line without one
        bool isHeader;                 // of a section
        bool runsOn;                   // into whatever follows it, which only blank lines or the end of the text may
        bool isTakenIn;                // by a quotation mark left open above, as far as is known
        QString section;               // in force after it
        std::optional<IniValue> value; // that it gives, with the lines that it takes in
        bool isRead;                   // whether the reader takes that value from this line, and from no other
    };

private:
    IniText() = default;

    static std::optional<IniText> Judged(const QByteArray& contents);

    // With each new value in a section of its own before all else, or at the end of its section.
    std::optional<QByteArray> Changed(const std::vector<IniChange>& changes, bool placesFirst) const;

    std::unique_ptr<IniScratch> m_scratch;
    bool m_hasByteOrderMark = false;
    std::shared_ptr<const std::vector<Line>> m_lines; // shared by the copies, as a change makes lines of its own
    IniValues m_values;
    QStringList m_paths;
    std::optional<UnreadableLine> m_unreadable;
};

} // namespace platform
