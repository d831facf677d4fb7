// The text of registry.ini, read in one pass and changed in place. Its grammar is that of Qt's INI files, in which
// earlier versions of the gallery stored the registry, so every such file reads the same values:
//
//   file    [byte order mark] { line }; a line ends at a CR or LF outside quotation marks, and blanks (space, tab,
//           CR, LF) before it are passed over
//   remark  ";" or "#" that begins a line, to the end of that line; elsewhere ";" outside quotation marks ends the
//           line, and what follows it on that line is a remark too
//   header  "[" section "]"; what follows the first "]" is dropped. "General" in any case is the top level
//   value   name "=" text, parted by the first "=" outside quotation marks
//   "\"     takes the next byte as it is, so that one before a line break runs the line on into the next
//   '"'     opens or closes a quotation, in names and headers too; a quotation left open takes in what follows
//   name    UTF-8 names parted by "\", with %XX and %UXXXX for any character; blanks around it are cut. A section's
//           name is the first names of its values' paths
//   text    UTF-8 with the escapes \a \b \f \n \r \t \v \" \? \' \\, \x and hexadecimal digits, \ and octal ones;
//           any other escaped byte is dropped. Commas outside quotation marks make a list, read as its items joined
//           by ", ". Blanks around an item are cut unless it is quoted. "@@" stands for "@", and "@String(...)" for
//           what it holds
//
// Three rules are the phone's registry's, and Qt's reader keeps them otherwise: a name is the same in any case,
// sections too; where a value is given twice, the later line counts, whatever its section or case; a line that
// begins with "#" is a remark. Any line that Qt's reader calls ill-formed (a value with no "=", a header with no
// "]") and any value in another of its "@" forms (a byte array, a variant, a rectangle...) make the text damaged,
// as they cannot be read alike.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringView>
#include <optional>
#include <vector>

namespace platform {

// A value that is given this text, or removed. Its path is its section's names and its own, joined by "/".
struct IniChange {
    QString path;
    std::optional<QString> text;
};

// Numbered from 1, with the text of the line on which it begins.
struct IniLine {
    std::size_t number;
    QByteArray text;
};

class IniText {
public:
    explicit IniText(QByteArray contents);

    const QByteArray& Contents() const { return m_contents; }

    // The first line that cannot be read alike, if any.
    std::optional<IniLine> FirstUnreadableLine() const { return m_unreadable; }

    // The first line that gives a value again, and the line that gave it before.
    std::optional<std::pair<IniLine, IniLine>> FirstValueGivenAgain() const;

    // A quotation left open to the end, which takes in the lines below its own: its line, and how many it takes in.
    std::optional<std::pair<IniLine, std::size_t>> QuotationLeftOpen() const;

    // A path as a look-up finds it, whatever its case and empty names.
    static QString FoldedPath(const QString& path);

    // In any case. Where a path holds an empty name, nothing is found by it.
    std::optional<QString> Value(const QString& path) const;
    bool HasValuesBelow(const QString& key) const;

    // Every value as the file spells its path, in the order of the lines that give them.
    std::vector<std::pair<QString, QString>> Values() const;

    // The text with these changes made in turn: a changed value takes the place of the bytes of the one that was read,
    // a new one is added at the end of its section, or of the file in a section of its own, and a removed one takes
    // its lines with it. No other byte changes. A new value never joins a line that runs on: after a "\" that runs
    // the last line on, a blank line comes first, and where a quotation is left open to the end, the value goes before
    // that line, or its section before that line's section. None where there is no such place (LastLineThatRunsOn).
    std::optional<QByteArray> Changed(const std::vector<IniChange>& changes) const;
    std::optional<IniText> ChangedText(const std::vector<IniChange>& changes) const;

    // A last line that takes in whatever follows it, as its quotation is left open.
    std::optional<IniLine> LastLineThatRunsOn() const;

private:
    // Within the text, whose size the registry holds below 2 GiB, and small so that a large file's lines take little.
    using Position = std::int32_t;

    // A logical line that means something: a header, or a value.
    struct Entry {
        bool isHeader;
        Position begin;    // of its first line, with the blanks before it
        Position start;    // of what it says
        Position equals;   // of a value
        Position end;      // of what it says, before any remark and line break
        Position after;    // where the next line begins, after its remark and one line break
        bool hasBreak;     // whether one line break ends it
        bool runsOn;       // into whatever would be added after it: a quotation is left open at the end
        bool endsInEscape; // a "\" is the last byte of the text
        Position section;  // of m_sections: its own for a header, the one in force for a value; -1 for the top level
        Position earlier = -1; // the entry that gave the value before
        Position folded;       // where m_folded holds its path folded, or its section's for a header
        Position foldedSize;
    };
    struct Edit;
    std::optional<std::vector<Edit>> Edits(const std::vector<IniChange>& changes) const;
    QByteArray Applied(const std::vector<Edit>& edits) const;

    void Read();
    std::optional<QString> ValueOf(const Entry& entry) const;
    QString PathOf(const Entry& entry) const;
    void AddFolded(Entry& entry, const QString& foldedSection);
    QStringView FoldedOf(const Entry& entry) const;
    QByteArrayView NameOf(const Entry& entry) const;
    IniLine LineAt(qsizetype position) const;
    void NoteUnreadable(qsizetype position);
    QByteArray LineBreakAt(qsizetype at) const;
    QByteArray EndOfLastLine() const;
    QString Respelt(const QString& path, const QString& folded) const;
    std::optional<qsizetype> InsertionFor(const QString& folded, qsizetype& names) const;

    QByteArray m_contents;
    qsizetype m_start = 0; // after a byte order mark
    std::vector<Entry> m_entries;
    std::vector<QString> m_sections; // of the headers, each name with a "/" after it; the top level has none
    std::vector<QString> m_foldedSections;
    QString m_folded; // the entries' paths folded, one after the other, in one block for a file of many
    std::optional<IniLine> m_unreadable;
    std::optional<std::pair<qsizetype, qsizetype>> m_givenAgain; // the later entry and the earlier one
    QHash<QStringView, qsizetype> m_index;                       // the entry that counts for each folded path
};

} // namespace platform
