#include "platform/registry/IniText.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <QStringList>
#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>

namespace platform {

namespace {

constexpr QByteArrayView kByteOrderMark("\xEF\xBB\xBF");
constexpr char kHexDigits[] = "0123456789ABCDEF";
constexpr int kHexBits = 4; // of each digit
constexpr int kOctalBits = 3;
constexpr QLatin1StringView kListSeparator(", ");

bool IsBlank(char ch)
{
    return ch == ' ' || ch == '\t' || ch == '\r' || ch == '\n';
}

bool IsLineBreak(char ch)
{
    return ch == '\r' || ch == '\n';
}

// The bytes of the line break that begins at a place, none where there is none. CR-LF is one line break, and so is
// LF-CR after a "\", which takes either pair as it takes one byte.
qsizetype BreakAt(QByteArrayView text, qsizetype at, bool isEscaped = false)
{
    if (at >= text.size() || !IsLineBreak(text[at]))
        return 0;
    const bool isPair = at + 1 < text.size() && IsLineBreak(text[at + 1]) && text[at + 1] != text[at] &&
                        (isEscaped || text[at] == '\r');
    return isPair ? 2 : 1;
}

// The bytes of the line break that ends just before a place.
qsizetype BreakBefore(QByteArrayView text, qsizetype end)
{
    return end > 1 && BreakAt(text, end - 2) == 2 ? 2 : end > 0 && IsLineBreak(text[end - 1]) ? 1 : 0;
}

// Where the reader stops to look.
constexpr std::array<bool, 256> kSpecial = [] {
    std::array<bool, 256> special{};
    for (const unsigned char ch : {'=', '\n', '\r', '\\', '"', ';'})
        special[ch] = true;
    return special;
}();

qsizetype NextSpecial(QByteArrayView text, qsizetype at)
{
    while (at < text.size() && !kSpecial[static_cast<unsigned char>(text[at])])
        ++at;
    return at;
}

bool IsHexDigit(char16_t ch)
{
    return (ch >= '0' && ch <= '9') || (ch >= 'a' && ch <= 'f') || (ch >= 'A' && ch <= 'F');
}

// "\" for "/", %XX and %UXXXX for any character, read by Qt's own rule for hexadecimal numbers.
QString UnescapedName(QByteArrayView bytes)
{
    const QString decoded = QString::fromUtf8(bytes);
    QString name;
    name.reserve(decoded.size());
    for (qsizetype at = 0; at < decoded.size();) {
        const QChar ch = decoded[at];
        if (ch == u'\\') {
            name += u'/';
            ++at;
            continue;
        }
        if (ch != u'%' || at == decoded.size() - 1) {
            name += ch;
            ++at;
            continue;
        }
        const bool isWide = decoded[at + 1] == u'U';
        const qsizetype first = at + 1 + (isWide ? 1 : 0);
        const qsizetype digits = isWide ? 4 : 2;
        bool isNumber = false;
        const ushort code =
            first + digits <= decoded.size() ? QStringView(decoded).sliced(first, digits).toUShort(&isNumber, 16) : 0;
        if (!isNumber) {
            name += u'%';
            ++at;
            continue;
        }
        name += QChar(code);
        at = first + digits;
    }
    return name;
}

QByteArray EscapedName(QStringView name)
{
    QByteArray bytes;
    bytes.reserve(name.size() * 3 / 2);
    for (const QChar qch : name) {
        const char16_t ch = qch.unicode();
        if (ch == '/') {
            bytes += '\\';
        } else if ((ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') || ch == '_' ||
                   ch == '-' || ch == '.') {
            bytes += static_cast<char>(ch);
        } else if (ch <= 0xFF) {
            bytes += '%';
            bytes += kHexDigits[ch / 16];
            bytes += kHexDigits[ch % 16];
        } else {
            bytes += "%U";
            for (int shift = 12; shift >= 0; shift -= 4)
                bytes += kHexDigits[(ch >> shift) % 16];
        }
    }
    return bytes;
}

void ChopBlanks(QString& text, qsizetype limit)
{
    while (text.size() > limit && (text.back() == u' ' || text.back() == u'\t'))
        text.chop(1);
}

struct Unescaped {
    QString text;
    QStringList items; // where commas made a list
    bool isList = false;
};

// A value's bytes as the reader takes them: escapes, quotation marks and commas. A UTF-8 sequence may span an escape.
Unescaped UnescapedText(QByteArrayView bytes)
{
    // Each escaped letter and what it stands for.
    static constexpr std::string_view kEscaped = "abfnrtv\"?'\\";
    static constexpr std::string_view kEscapes = "\a\b\f\n\r\t\v\"?'\\";
    Unescaped result;
    QString& text = result.text;
    QStringDecoder fromUtf8(QStringDecoder::Utf8);
    const qsizetype size = bytes.size();
    qsizetype at = 0;
    bool isQuoting = false;
    bool isQuoted = false;
    qsizetype chopLimit = 0; // an escaped blank stays
    const auto skipBlanks = [&] {
        while (at < size && (bytes[at] == ' ' || bytes[at] == '\t'))
            ++at;
        chopLimit = text.size();
    };
    // The number that an escape spells goes in where a byte ends it; the end of the text ends it and the value.
    const auto number = [&](int bits, auto isDigit) {
        char16_t code = 0;
        while (at < size && isDigit(bytes[at])) {
            const char digit = static_cast<char>(std::toupper(static_cast<unsigned char>(bytes[at++])));
            code = static_cast<char16_t>((code << bits) + (std::strchr(kHexDigits, digit) - kHexDigits));
        }
        text += QChar(code);
        chopLimit = text.size();
        return at < size;
    };
    // Where the text ends in an escape, its blanks stay.
    const auto ended = [&] {
        if (result.isList)
            result.items.append(text);
        return result;
    };
    const auto isHex = [](char ch) { return IsHexDigit(static_cast<unsigned char>(ch)); };
    const auto isOctal = [](char ch) { return ch >= '0' && ch <= '7'; };
    skipBlanks();
    while (at < size) {
        const char ch = bytes[at];
        if (ch == '\\') {
            if (++at >= size)
                return ended();
            const char escaped = bytes[at++];
            if (const auto code = kEscaped.find(escaped); code != std::string_view::npos) {
                text += QLatin1Char(kEscapes[code]);
            } else if (escaped == 'x') {
                if (at >= size || (isHex(bytes[at]) && !number(kHexBits, isHex)))
                    return ended();
            } else if (isOctal(escaped)) {
                --at;
                if (!number(kOctalBits, isOctal))
                    return ended();
            } else if (BreakAt(bytes, at - 1, true) == 2) {
                ++at;
            }
            chopLimit = text.size();
        } else if (ch == '"') {
            ++at;
            isQuoted = true;
            isQuoting = !isQuoting;
            if (!isQuoting)
                skipBlanks();
        } else if (ch == ',' && !isQuoting) {
            if (!isQuoted)
                ChopBlanks(text, chopLimit);
            result.isList = true;
            result.items.append(std::exchange(text, QString()));
            isQuoted = false;
            ++at;
            skipBlanks();
        } else {
            const auto stop = std::find_if(bytes.begin() + at + 1, bytes.end(),
                                           [](char next) { return next == '\\' || next == '"' || next == ','; });
            const qsizetype end = stop - bytes.begin();
            text += fromUtf8(bytes.sliced(at, end - at));
            at = end;
        }
    }
    if (!isQuoted)
        ChopBlanks(text, chopLimit);
    return ended();
}

// Whether the text is the form, with as many arguments as the reader makes of what follows the form's parenthesis.
bool IsForm(QStringView text, QStringView form, qsizetype arguments)
{
    const QStringView rest = text.sliced(std::min(form.size(), text.size()));
    return text.startsWith(form) && rest.count(u' ') + rest.count(u')') == arguments;
}

// None for a value that the reader takes for another type than a text.
std::optional<QString> TextOf(const QString& text)
{
    if (text.startsWith(u'@') && text.endsWith(u')')) {
        constexpr QStringView kText = u"@String(";
        if (text.startsWith(kText))
            return text.sliced(kText.size()).chopped(1);
        constexpr qsizetype kCorners = 4;
        constexpr qsizetype kSides = 2;
        const bool isOther = text.startsWith(u"@ByteArray(") || text.startsWith(u"@Variant(") ||
                             text.startsWith(u"@DateTime(") || text == u"@Invalid()" ||
                             IsForm(text, u"@Rect(", kCorners) || IsForm(text, u"@Size(", kSides) ||
                             IsForm(text, u"@Point(", kSides);
        if (isOther)
            return std::nullopt;
    }
    return text.startsWith(u"@@") ? text.sliced(1) : text;
}

// As Qt's writer spells a text, so that its reader reads it back the same.
QByteArray EscapedText(const QString& value)
{
    QString text = value;
    if (text.contains(QChar::Null))
        text = "@String(" + text + ')';
    else if (text.startsWith(u'@'))
        text.prepend(u'@');
    QByteArray bytes;
    QStringEncoder toUtf8(QStringEncoder::Utf8);
    bool needsQuotes = false;
    bool escapeNextIfDigit = false;
    for (const QChar qch : text) {
        const char16_t ch = qch.unicode();
        needsQuotes = needsQuotes || ch == ';' || ch == ',' || ch == '=';
        if (escapeNextIfDigit && IsHexDigit(ch)) {
            bytes += "\\x" + QByteArray::number(ch, 16);
            continue;
        }
        escapeNextIfDigit = false;
        using namespace std::literals;
        static constexpr std::u16string_view kEscaped = u"\0\a\b\f\n\r\t\v\"\\"sv;
        static constexpr std::string_view kEscapes = "0abfnrtv\"\\";
        if (const auto code = kEscaped.find(ch); code != std::u16string_view::npos) {
            bytes += '\\';
            bytes += kEscapes[code];
            escapeNextIfDigit = ch == '\0';
        } else if (ch <= 0x1F) {
            bytes += "\\x" + QByteArray::number(ch, 16);
            escapeNextIfDigit = true;
        } else {
            bytes += toUtf8(QStringView(&qch, 1));
        }
    }
    if (needsQuotes || bytes.startsWith(' ') || bytes.endsWith(' '))
        bytes = '"' + bytes + '"';
    return bytes;
}

// Whether a change before took the value out.
bool IsRemoved(const QHash<qsizetype, std::optional<QString>>& changes, qsizetype entry)
{
    const auto change = changes.constFind(entry);
    return change != changes.cend() && !change->has_value();
}

// The reader drops the empty names of a path that it looks up.
QString Normalized(const QString& path)
{
    return path.split(u'/', Qt::SkipEmptyParts).join(u'/');
}

bool HasEmptyName(QStringView path)
{
    return path.isEmpty() || path.startsWith(u'/') || path.endsWith(u'/') || path.contains(u"//");
}

qsizetype NameCount(QStringView path)
{
    return path.isEmpty() ? 0 : path.count(u'/') + 1;
}

// How many of the first names two folded paths share.
qsizetype SharedNames(QStringView one, QStringView other)
{
    qsizetype names = 0;
    for (qsizetype at = 0;;) {
        const qsizetype oneEnd = one.indexOf(u'/', at) < 0 ? one.size() : one.indexOf(u'/', at);
        const qsizetype otherEnd = other.indexOf(u'/', at) < 0 ? other.size() : other.indexOf(u'/', at);
        if (oneEnd != otherEnd || one.sliced(at, oneEnd - at) != other.sliced(at, otherEnd - at))
            return names;
        ++names;
        if (oneEnd == one.size() || otherEnd == other.size())
            return names;
        at = oneEnd + 1;
    }
}

} // namespace

struct IniText::Edit {
    qsizetype at;
    qsizetype removed;
    QByteArray inserted;
    bool isOfAValue = false; // the bytes of one value, and nothing else
};

IniText::IniText(QByteArray contents) : m_contents(std::move(contents))
{
    Read();
}

void IniText::Read()
{
    const QByteArrayView text(m_contents);
    const qsizetype size = text.size();
    m_start = text.startsWith(kByteOrderMark) ? kByteOrderMark.size() : 0;
    // About as many values as the text has lines.
    const auto lines = std::count(text.begin(), text.end(), '\n') + 1;
    m_entries.reserve(lines);
    m_folded.reserve(size);
    qsizetype section = -1;
    for (qsizetype at = m_start;;) {
        // Blanks and whole remarks.
        while (at < size && (IsBlank(text[at]) || text[at] == ';' || text[at] == '#')) {
            if (!IsBlank(text[at]))
                at = std::find_if(text.begin() + at, text.end(), IsLineBreak) - text.begin();
            else
                ++at;
        }
        if (at >= size)
            break;
        Entry entry{};
        entry.start = at;
        entry.begin = at;
        while (entry.begin > m_start && (text[entry.begin - 1] == ' ' || text[entry.begin - 1] == '\t'))
            --entry.begin;
        // Qt's reader takes a first line that the mark begins for a name that begins with the blanks after it.
        if (entry.begin == m_start && m_start > 0 && m_entries.empty() && text[at] != '[')
            entry.start = 0;
        entry.equals = -1;
        bool isQuoting = false;
        for (;;) {
            at = NextSpecial(text, at);
            if (at >= size)
                break;
            const char ch = text[at++];
            if (ch == '=' && !isQuoting && entry.equals < 0) {
                entry.equals = at - 1;
            } else if ((IsLineBreak(ch) || ch == ';') && !isQuoting) {
                --at;
                break;
            } else if (ch == '\\') {
                entry.endsInEscape = at == size;
                if (at < size)
                    at += std::max(BreakAt(text, at, true), qsizetype(1));
            } else if (ch == '"') {
                isQuoting = !isQuoting;
            }
        }
        entry.end = at;
        entry.runsOn = at >= size && isQuoting;
        if (at < size && text[at] == ';')
            at = std::find_if(text.begin() + at, text.end(), IsLineBreak) - text.begin();
        entry.hasBreak = at < size;
        at += BreakAt(text, at);
        entry.after = at;

        const QByteArrayView said = text.sliced(entry.start, entry.end - entry.start);
        if (said.startsWith('[')) {
            qsizetype close = said.indexOf(']');
            if (close < 0)
                NoteUnreadable(entry.start);
            close = close < 0 ? said.size() : close;
            const QByteArrayView name = said.first(close).sliced(1).trimmed();
            QString prefix;
            if (name.compare("general", Qt::CaseInsensitive) == 0)
                prefix.clear();
            else if (name.compare("%general", Qt::CaseInsensitive) == 0)
                prefix = QString::fromLatin1(name.sliced(1)) + u'/';
            else
                prefix = UnescapedName(name) + u'/';
            entry.isHeader = true;
            section = entry.section = static_cast<qsizetype>(m_sections.size());
            m_sections.push_back(prefix);
            m_foldedSections.push_back(prefix.toCaseFolded());
            AddFolded(entry, m_foldedSections.back());
            m_entries.push_back(entry);
            continue;
        }
        if (entry.equals < 0) {
            NoteUnreadable(entry.start);
            continue;
        }
        entry.section = section;
        AddFolded(entry, section < 0 ? QString() : m_foldedSections[section]);
        m_entries.push_back(entry);
        // Only "@" begins a value of another type, and an escape may spell one. One that no look-up finds is never
        // read.
        const QByteArrayView value = text.sliced(entry.equals + 1, entry.end - entry.equals - 1);
        if ((value.contains('@') || value.contains('\\')) && !HasEmptyName(FoldedOf(entry)) && !ValueOf(entry))
            NoteUnreadable(entry.start);
    }
    // Now that the folded paths stay where they are.
    m_index.reserve(std::ssize(m_entries));
    for (qsizetype index = 0; index < std::ssize(m_entries); ++index) {
        Entry& entry = m_entries[index];
        if (entry.isHeader)
            continue;
        const auto known = m_index.find(FoldedOf(entry));
        if (known == m_index.end()) {
            m_index.insert(FoldedOf(entry), index);
            continue;
        }
        entry.earlier = static_cast<Position>(*known);
        if (!m_givenAgain)
            m_givenAgain = {index, *known};
        *known = index;
    }
}

// The line break of a new line at a place: that of the nearest line before it, as a file may mix them, or of the
// first line where none is before it; "\n" in a text without one.
QByteArray IniText::LineBreakAt(qsizetype at) const
{
    const QByteArrayView text(m_contents);
    const auto before = std::find_if(std::make_reverse_iterator(text.begin() + at), text.rend(), IsLineBreak);
    if (const qsizetype after = before.base() - text.begin(); after > 0)
        return text.first(after).last(BreakBefore(text, after)).toByteArray();
    const qsizetype first = std::find_if(text.begin() + at, text.end(), IsLineBreak) - text.begin();
    return first < text.size() ? text.sliced(first, BreakAt(text, first)).toByteArray() : QByteArray("\n");
}

// What ends the last line where no line break does, so that another may follow it. After a "\" that took the last
// line break, one more; after a "\" at the very end, two, as the first runs the line on into the second.
QByteArray IniText::EndOfLastLine() const
{
    const qsizetype size = m_contents.size();
    const bool isOpen = !m_entries.empty() && !m_entries.back().hasBreak;
    if (!isOpen && (size == m_start || BreakBefore(m_contents, size) > 0))
        return {};
    const QByteArray lineBreak = LineBreakAt(size);
    return isOpen && m_entries.back().endsInEscape ? lineBreak + lineBreak : lineBreak;
}

// The first one counts.
void IniText::NoteUnreadable(qsizetype position)
{
    if (!m_unreadable)
        m_unreadable = LineAt(position);
}

// Most names are ASCII with nothing to decode, and are folded as they are read.
void IniText::AddFolded(Entry& entry, const QString& foldedSection)
{
    entry.folded = static_cast<Position>(m_folded.size());
    m_folded += foldedSection;
    const QByteArrayView name = entry.isHeader ? QByteArrayView() : NameOf(entry);
    if (std::ranges::any_of(name, [](char ch) { return ch == '%' || static_cast<unsigned char>(ch) >= 0x80; })) {
        m_folded += UnescapedName(name).toCaseFolded();
    } else {
        const qsizetype at = m_folded.size();
        m_folded.resize(at + name.size());
        std::ranges::transform(name, m_folded.begin() + at, [](char ch) {
            return QChar(ch == '\\' ? '/' : ch >= 'A' && ch <= 'Z' ? ch - 'A' + 'a' : ch);
        });
    }
    entry.foldedSize = static_cast<Position>(m_folded.size() - entry.folded);
}

QStringView IniText::FoldedOf(const Entry& entry) const
{
    return QStringView(m_folded).sliced(entry.folded, entry.foldedSize);
}

// Blanks around it are cut as the reader cuts them, which also takes vertical tabs and form feeds for blanks here.
QByteArrayView IniText::NameOf(const Entry& entry) const
{
    return QByteArrayView(m_contents).sliced(entry.start, entry.equals - entry.start).trimmed();
}

QString IniText::PathOf(const Entry& entry) const
{
    const QString section = entry.section < 0 ? QString() : m_sections[entry.section];
    return section + UnescapedName(NameOf(entry));
}

std::optional<QString> IniText::ValueOf(const Entry& entry) const
{
    const Unescaped read =
        UnescapedText(QByteArrayView(m_contents).sliced(entry.equals + 1, entry.end - entry.equals - 1));
    if (!read.isList)
        return TextOf(read.text);
    QStringList items;
    for (const QString& item : read.items) {
        auto text = TextOf(item);
        if (!text)
            return std::nullopt;
        items.append(*std::move(text));
    }
    return items.join(kListSeparator);
}

IniLine IniText::LineAt(qsizetype position) const
{
    const QByteArrayView text(m_contents);
    std::size_t number = 1;
    qsizetype lineStart = 0;
    for (qsizetype at = 0; at < position; ++at) {
        if (BreakAt(text, at) == 1) { // the last byte of a line break
            ++number;
            lineStart = at + 1;
        }
    }
    lineStart = std::max(lineStart, m_start);
    const qsizetype lineEnd = std::find_if(text.begin() + position, text.end(), IsLineBreak) - text.begin();
    return {number, text.sliced(lineStart, lineEnd - lineStart).toByteArray()};
}

std::optional<std::pair<IniLine, IniLine>> IniText::FirstValueGivenAgain() const
{
    if (!m_givenAgain)
        return std::nullopt;
    return std::pair(LineAt(m_entries[m_givenAgain->first].start), LineAt(m_entries[m_givenAgain->second].start));
}

std::optional<std::pair<IniLine, std::size_t>> IniText::QuotationLeftOpen() const
{
    const auto line = LastLineThatRunsOn();
    if (!line)
        return std::nullopt;
    const auto last = std::find_if_not(m_contents.rbegin(), m_contents.rend(), IsLineBreak);
    const std::size_t below = LineAt(m_contents.rend() - last - 1).number - line->number;
    return below > 0 ? std::optional(std::pair(*line, below)) : std::nullopt;
}

QString IniText::FoldedPath(const QString& path)
{
    return Normalized(path).toCaseFolded();
}

std::optional<QString> IniText::Value(const QString& path) const
{
    const auto found = m_index.constFind(FoldedPath(path));
    return found == m_index.cend() ? std::nullopt : ValueOf(m_entries[*found]);
}

bool IniText::HasValuesBelow(const QString& key) const
{
    const QString folded = Normalized(key).toCaseFolded() + u'/';
    return std::any_of(m_index.keyBegin(), m_index.keyEnd(), [&](QStringView path) { return path.startsWith(folded); });
}

std::vector<std::pair<QString, QString>> IniText::Values() const
{
    std::vector<std::pair<QString, QString>> values;
    for (qsizetype index = 0; index < std::ssize(m_entries); ++index) {
        const Entry& entry = m_entries[index];
        if (entry.isHeader || m_index.value(FoldedOf(entry)) != index)
            continue;
        if (auto value = ValueOf(entry))
            values.emplace_back(PathOf(entry), *std::move(value));
    }
    return values;
}

std::optional<IniLine> IniText::LastLineThatRunsOn() const
{
    if (m_entries.empty() || !m_entries.back().runsOn)
        return std::nullopt;
    return LineAt(m_entries.back().start);
}

// With as many of its first names as the first value of the file to spell the most of them, spelt as that one does.
QString IniText::Respelt(const QString& path, const QString& folded) const
{
    const qsizetype most = NameCount(folded) - 1;
    qsizetype best = 0;
    qsizetype bestEntry = -1;
    for (qsizetype index = 0; index < std::ssize(m_entries) && best < most; ++index) {
        if (m_entries[index].isHeader)
            continue;
        if (const qsizetype shared = std::min(SharedNames(FoldedOf(m_entries[index]), folded), most); shared > best) {
            best = shared;
            bestEntry = index;
        }
    }
    if (bestEntry < 0)
        return path;
    QStringList names = PathOf(m_entries[bestEntry]).split(u'/').first(best);
    names.append(path.split(u'/').sliced(best));
    return names.join(u'/');
}

// Where a new value goes: after the last value of the last section that holds the most of its first names, or after
// its header, and how many names that section has. A header that takes in the rest of the text has no room. None for a
// section of its own at the end.
std::optional<qsizetype> IniText::InsertionFor(const QString& folded, qsizetype& names) const
{
    std::optional<qsizetype> header;
    names = 0;
    const bool isTopLevel = NameCount(folded) == 1;
    for (qsizetype index = 0; index < std::ssize(m_entries); ++index) {
        const Entry& entry = m_entries[index];
        const QStringView prefix = FoldedOf(entry);
        if (!entry.isHeader || entry.runsOn || prefix.isEmpty() || !folded.startsWith(prefix))
            continue;
        if (const qsizetype count = NameCount(prefix.chopped(1)); count >= names) {
            names = count;
            header = index;
        }
    }
    if (!header && !isTopLevel)
        return std::nullopt;
    // A value at the top level goes after the last one before the first header, or before all else.
    qsizetype last = header.value_or(-1);
    for (qsizetype index = last + 1; index < std::ssize(m_entries) && !m_entries[index].isHeader; ++index)
        last = index;
    return last;
}

std::optional<QByteArray> IniText::Changed(const std::vector<IniChange>& changes) const
{
    const auto edits = Edits(changes);
    return edits ? std::optional(Applied(*edits)) : std::nullopt;
}

std::optional<IniText> IniText::ChangedText(const std::vector<IniChange>& changes) const
{
    const auto edits = Edits(changes);
    if (!edits)
        return std::nullopt;
    // Where only values change, the lines stay where they were, but for the bytes that each change adds or takes.
    const bool isOfValues =
        std::ranges::all_of(*edits, &Edit::isOfAValue) && !m_entries.empty() && m_entries.back().hasBreak;
    if (!isOfValues)
        return IniText(Applied(*edits));
    IniText changed = *this;
    changed.m_contents = Applied(*edits);
    for (Entry& entry : changed.m_entries) {
        for (Position* position : {&entry.begin, &entry.start, &entry.equals, &entry.end, &entry.after}) {
            qsizetype moved = *position;
            for (const Edit& edit : *edits) {
                if (edit.at + edit.removed > *position)
                    break;
                moved += edit.inserted.size() - edit.removed;
            }
            *position = moved;
        }
    }
    return changed;
}

std::optional<std::vector<IniText::Edit>> IniText::Edits(const std::vector<IniChange>& changes) const
{
    struct Added {
        QString path;   // respelt
        QString folded; // of the path as changed
        QString text;
    };
    QHash<qsizetype, std::optional<QString>> onEntries; // what becomes of a line's value
    std::vector<Added> added;
    for (const IniChange& change : changes) {
        const QString path = Normalized(change.path);
        const QString folded = path.toCaseFolded();
        const auto isThis = [&](const Added& value) { return value.folded == folded; };
        if (const auto known = std::ranges::find_if(added, isThis); known != added.end()) {
            if (change.text)
                known->text = *change.text;
            else
                added.erase(known);
        } else if (const auto index = m_index.constFind(folded);
                   index != m_index.cend() && !IsRemoved(onEntries, *index)) {
            onEntries[*index] = change.text;
        } else if (change.text) {
            added.push_back({Respelt(path, folded), folded, *change.text});
        }
    }

    std::vector<Edit> edits;
    for (auto change = onEntries.cbegin(); change != onEntries.cend(); ++change) {
        const Entry& entry = m_entries[change.key()];
        const std::optional<QString>& text = change.value();
        if (!text) {
            for (qsizetype index = change.key(); index >= 0; index = m_entries[index].earlier)
                edits.push_back({m_entries[index].begin, m_entries[index].after - m_entries[index].begin, {}});
            continue;
        }
        qsizetype begin = entry.equals + 1;
        while (begin < entry.end && (m_contents[begin] == ' ' || m_contents[begin] == '\t'))
            ++begin;
        qsizetype end = entry.end;
        while (end > begin && IsBlank(m_contents[end - 1]))
            --end;
        // A line break that a "\\" took at the end of the old value stays, and ends the line now.
        const bool keepsItsLines = std::none_of(m_contents.begin() + end, m_contents.begin() + entry.end, IsLineBreak);
        edits.push_back({begin, end - begin, EscapedText(*text), keepsItsLines});
    }

    // Grouped by where they go, in the order in which they were first changed.
    const auto newSectionsAt = [&]() -> std::optional<qsizetype> {
        if (m_entries.empty() || !m_entries.back().runsOn)
            return m_contents.size();
        // Nothing can follow a quotation left open, so they go before the section that it ends.
        const auto header =
            std::find_if(m_entries.rbegin(), m_entries.rend(), [](const Entry& entry) { return entry.isHeader; });
        return header == m_entries.rend() ? std::nullopt : std::optional<qsizetype>(header->begin);
    }();
    const QByteArray sectionBreak = LineBreakAt(newSectionsAt.value_or(m_start));
    QStringList newSections;
    QHash<QString, QByteArray> sectionLines;
    QHash<qsizetype, std::size_t> insertions; // the edit that inserts at each place
    // What goes in at a place, after what ends the last line where that is the end.
    const auto insertionAt = [&](qsizetype at) -> QByteArray& {
        if (!insertions.contains(at)) {
            insertions.insert(at, edits.size());
            edits.push_back({at, 0, at == m_contents.size() ? EndOfLastLine() : QByteArray()});
        }
        return edits[insertions.value(at)].inserted;
    };
    for (const Added& value : added) {
        qsizetype names = 0;
        const std::optional<qsizetype> last = InsertionFor(value.folded, names);
        const QStringView path(value.path);
        if (!last) {
            const QString first = path.first(path.indexOf(u'/')).toString();
            const QString section = first.toCaseFolded();
            if (!sectionLines.contains(section)) {
                newSections.append(section);
                const QByteArray header = EscapedName(first);
                sectionLines[section] = '[' +
                                        (header.compare("general", Qt::CaseInsensitive) == 0 ? "%" + header : header) +
                                        ']' + sectionBreak;
            }
            sectionLines[section] +=
                EscapedName(path.sliced(first.size() + 1)) + '=' + EscapedText(value.text) + sectionBreak;
            continue;
        }
        qsizetype at = m_start;
        if (*last >= 0) {
            const Entry& entry = m_entries[*last];
            if (entry.runsOn && entry.isHeader)
                return std::nullopt;
            at = entry.runsOn ? entry.begin : entry.after;
        }
        insertionAt(at) += EscapedName(value.path.split(u'/').sliced(names).join(u'/')) + '=' +
                           EscapedText(value.text) + LineBreakAt(at);
    }
    if (!newSections.isEmpty()) {
        if (!newSectionsAt)
            return std::nullopt;
        QByteArray sections;
        for (const QString& section : newSections)
            sections += (sections.isEmpty() ? QByteArray() : sectionBreak) + sectionLines[section];
        QByteArray& inserted = insertionAt(*newSectionsAt);
        if (*newSectionsAt < m_contents.size()) {
            inserted += sections + sectionBreak;
        } else {
            // After the values added there, and one blank line, unless the text ends in one, or is one.
            const QByteArray ended = m_contents.sliced(m_start) + inserted;
            const qsizetype last = BreakBefore(ended, ended.size());
            if (last < ended.size() && BreakBefore(ended, ended.size() - last) == 0)
                inserted += sectionBreak;
            inserted += sections;
        }
    }

    // An insertion goes before a removal where both begin.
    std::ranges::stable_sort(edits, [](const Edit& one, const Edit& other) {
        return one.at < other.at || (one.at == other.at && one.removed == 0 && other.removed != 0);
    });
    return edits;
}

QByteArray IniText::Applied(const std::vector<Edit>& edits) const
{
    QByteArray changed;
    changed.reserve(m_contents.size() + 256);
    qsizetype copied = 0;
    for (const Edit& edit : edits) {
        changed += QByteArrayView(m_contents).sliced(copied, edit.at - copied);
        changed += edit.inserted;
        copied = edit.at + edit.removed;
    }
    changed += QByteArrayView(m_contents).sliced(copied);
    return changed;
}

} // namespace platform
