/*
 * Converts text between UTF-8 and UTF-16, and compares it without regard to case. A byte that is
 * not part of valid UTF-8 becomes a lone low surrogate, 0xDC00 plus the byte, which ToUtf8 turns
 * back into that byte, so any string of bytes survives the way there and back. TakeCharacter reads
 * and AppendSequence writes by the same table of sequences.
 */
#include "platform/Text.h"

#include <QChar>
#include <algorithm>

namespace {

constexpr char32_t kFirstNonAscii = 0x80;
constexpr char16_t kByteEscape = 0xDC00;

// The UTF-8 sequences of two, three and four bytes.
struct Sequence {
    std::size_t length;
    BYTE leadMask;
    BYTE leadBits;
    // The smallest character that needs this length. A smaller one in so many bytes is not valid
    // UTF-8.
    char32_t first;
    char32_t last;
};
// Must stay in order of length, as AppendSequence takes the first entry that reaches far enough.
constexpr Sequence kSequences[] = {
    {2, 0xE0, 0xC0, 0x80, 0x7FF}, {3, 0xF0, 0xE0, 0x800, 0xFFFF}, {4, 0xF8, 0xF0, 0x10000, 0x10FFFF}};
constexpr int kTrailWidth = 6;
constexpr BYTE kTrailMask = 0xC0;
constexpr BYTE kTrailBits = 0x80;

// Works on single units, so letters outside the first 65536 characters, which are surrogate pairs,
// keep their case.
char16_t Lower(char16_t unit)
{
    if (unit < kFirstNonAscii)
        return unit >= u'A' && unit <= u'Z' ? unit - u'A' + u'a' : unit;
    return QChar(unit).toLower().unicode();
}

// Takes one character, or one stray byte, off the front.
char32_t TakeCharacter(std::string_view& bytes)
{
    // The view must not be empty.
    const BYTE lead = bytes.front();
    bytes.remove_prefix(1);
    if (lead < kFirstNonAscii)
        return lead;
    for (const Sequence& sequence : kSequences) {
        // Near the end substr gives fewer bytes, which the comparison of sizes below catches.
        const std::string_view trail = bytes.substr(0, sequence.length - 1);
        if ((lead & sequence.leadMask) != sequence.leadBits || trail.size() != sequence.length - 1 ||
            !std::ranges::all_of(trail, [](BYTE byte) { return (byte & kTrailMask) == kTrailBits; }))
            continue;
        // For the bytes C3 A9, the lead leaves 3, and 3 << 6 | 0x29 gives 0xE9.
        char32_t character = lead & ~sequence.leadMask;
        for (const BYTE byte : trail)
            character = character << kTrailWidth | (byte & ~kTrailMask);
        // Only the lead has been taken off so far, so the trail bytes become strays in their turn:
        // C0 80 gives 0xDCC0 and 0xDC80.
        if (character < sequence.first || character > sequence.last || QChar::isSurrogate(character))
            break;
        bytes.remove_prefix(trail.size());
        return character;
    }
    return kByteEscape + lead;
}

void AppendSequence(std::string& bytes, char32_t character)
{
    // The character must lie between 0x80 and 0x10FFFF; above that the search finds no entry to
    // refer to.
    const Sequence& sequence =
        *std::ranges::find_if(kSequences, [&](const Sequence& s) { return character <= s.last; });
    int shift = kTrailWidth * static_cast<int>(sequence.length - 1);
    bytes += static_cast<char>(sequence.leadBits | character >> shift);
    while ((shift -= kTrailWidth) >= 0)
        bytes += static_cast<char>(kTrailBits | (static_cast<BYTE>(character >> shift) & ~kTrailMask));
}

} // namespace

int CompareNoCase(std::u16string_view a, std::u16string_view b)
{
    const std::size_t common = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < common; ++i) {
        if (a[i] == b[i])
            continue;
        // Units that differ only by case give 0 here, and the comparison goes on.
        if (const int difference = Lower(a[i]) - Lower(b[i]))
            return difference;
    }
    return (a.size() > b.size()) - (a.size() < b.size());
}

bool EqualsNoCase(std::u16string_view a, std::u16string_view b)
{
    return a.size() == b.size() && CompareNoCase(a, b) == 0;
}

bool StartsWithNoCase(std::u16string_view text, std::u16string_view prefix)
{
    // A text shorter than the prefix gives a shorter piece, which then differs in size.
    return EqualsNoCase(text.substr(0, prefix.size()), prefix);
}

bool EndsWithNoCase(std::u16string_view text, std::u16string_view suffix)
{
    // The sizes are compared first, as the subtraction would wrap for a shorter text.
    return text.size() >= suffix.size() && EqualsNoCase(text.substr(text.size() - suffix.size()), suffix);
}

std::u16string ToLower(std::u16string_view text)
{
    std::u16string lower(text);
    std::ranges::transform(lower, lower.begin(), Lower);
    return lower;
}

std::u16string_view Left(std::u16string_view text, std::size_t length)
{
    // A cut between the halves of a surrogate pair moves before the pair.
    if (length > 0 && length < text.size() && QChar::isHighSurrogate(text[length - 1]))
        --length;
    return text.substr(0, length);
}

std::u16string FromUtf8(std::string_view bytes)
{
    // Long enough for the result: sequences of one to three bytes give one unit, those of four
    // give two.
    std::u16string text(bytes.size(), u'\0');
    std::size_t length = 0;
    while (!bytes.empty()) {
        const char32_t character = TakeCharacter(bytes);
        if (QChar::requiresSurrogates(character)) {
            text[length++] = QChar::highSurrogate(character);
            text[length++] = QChar::lowSurrogate(character);
        } else {
            text[length++] = static_cast<char16_t>(character);
        }
    }
    text.resize(length);
    return text;
}

std::string ToUtf8(std::u16string_view text)
{
    std::string bytes;
    bytes.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i];
        const auto lowByte = static_cast<BYTE>(unit);
        // 0xDCE9 gives the byte E9, but 0xDC41 stands for no stray byte and ends up as the
        // replacement character.
        if (unit < kFirstNonAscii || (unit == kByteEscape + lowByte && lowByte >= kFirstNonAscii))
            bytes += static_cast<char>(lowByte);
        else if (QChar::isHighSurrogate(unit) && i + 1 < text.size() && QChar::isLowSurrogate(text[i + 1]))
            AppendSequence(bytes, QChar::surrogateToUcs4(unit, text[++i]));
        else
            AppendSequence(bytes, QChar::isSurrogate(unit) ? char16_t{QChar::ReplacementCharacter} : unit);
    }
    return bytes;
}
