/*
 * Appends text after a printf-like format, with arguments that carry their own type. AppendFormat
 * copies the plain text, lets TakeConversion read what follows each "%", and has std::visit pick
 * the Append for the type of the next argument, which then checks that the letter suits it. The
 * Take functions eat from the front of the same view, so the order of their calls is the grammar:
 * flags, width, precision, size, letter. On failure the result is false, and what was appended
 * before stays in the text.
 */
#include "platform/Text.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <optional>

namespace {

// Bounds width and precision, and is also the size of the buffer for a double. A number with 1024
// decimals does not fit there, so its conversion fails.
constexpr std::size_t kLargestCount = 1024;
constexpr std::size_t kDefaultDecimals = 6;
constexpr int kDecimal = 10;
constexpr int kHexadecimal = 16;

struct Conversion {
    bool leftAligned = false;
    bool zeroFilled = false;
    bool signAlways = false;
    std::size_t width = 0;
    // Unset is not the same as zero: "%s" takes the whole text and "%.0s" nothing, "%f" gives six
    // decimals and "%.0f" none.
    std::optional<std::size_t> precision;
    char16_t letter = 0;
};

std::u16string_view TakeAnyOf(std::u16string_view& format, std::u16string_view characters)
{
    // Where all that is left matches, the search gives npos and substr takes the whole rest.
    const std::u16string_view taken = format.substr(0, format.find_first_not_of(characters));
    format.remove_prefix(taken.size());
    return taken;
}

std::size_t TakeCount(std::u16string_view& format)
{
    std::size_t count = 0;
    // The limit applies after each digit, so a long count cannot overflow: "99999" goes 9, 99,
    // 999, 1024, 1024. Without digits the count is 0.
    for (const char16_t digit : TakeAnyOf(format, u"0123456789"))
        count = std::min(count * kDecimal + (digit - u'0'), kLargestCount);
    return count;
}

// Takes what follows a "%".
Conversion TakeConversion(std::u16string_view& format)
{
    Conversion conversion;
    // Flags come before the width, so in "%08d" the 0 is a flag and the 8 is the width.
    for (const char16_t flag : TakeAnyOf(format, u"-0+")) {
        conversion.leftAligned |= flag == u'-';
        conversion.zeroFilled |= flag == u'0';
        conversion.signAlways |= flag == u'+';
    }
    conversion.width = TakeCount(format);
    if (!TakeAnyOf(format, u".").empty())
        conversion.precision = TakeCount(format);
    TakeAnyOf(format, u"hlz"); // the argument knows its own size
    // A format that ends here keeps the letter 0, which no Append accepts, so a lone "%" at the
    // end makes AppendFormat fail.
    if (!format.empty()) {
        conversion.letter = format.front();
        format.remove_prefix(1);
    }
    return conversion;
}

void AppendNumber(std::u16string& text, const Conversion& conversion, std::string_view digits, std::size_t minDigits)
{
    const std::size_t start = text.size();
    if (digits.starts_with('-')) {
        text += u'-';
        digits.remove_prefix(1);
    } else if (conversion.signAlways) {
        text += u'+';
    }
    // The sign counts towards the width: -42 with "%05d" has written "-", needs 5 - 1 = 4 digits
    // and becomes "-0042". Without the test for a width, 0 minus the sign would wrap to a huge
    // count.
    if (conversion.zeroFilled && !conversion.leftAligned && conversion.width > 0)
        minDigits = std::max(minDigits, conversion.width - (text.size() - start));
    text.append(minDigits - std::min(minDigits, digits.size()), u'0');
    for (const char digit : digits)
        text += static_cast<char16_t>(conversion.letter == u'X' && digit >= 'a' ? digit - 'a' + 'A' : digit);
}

bool Append(std::u16string& text, const Conversion& conversion, FormatArgument::Integer value)
{
    // Has room for 20 characters and a terminator; the largest unsigned 64-bit number also has 20
    // digits.
    std::array<char, sizeof "-9223372036854775808"> digits{};
    const auto append = [&](auto number, int base) {
        const char* end = std::to_chars(digits.begin(), digits.end(), number, base).ptr;
        AppendNumber(text, conversion, {digits.data(), end}, conversion.precision.value_or(0));
        return true;
    };
    switch (conversion.letter) {
    case u'd':
    case u'i': return append(value.asSigned, kDecimal);
    case u'u': return append(value.asUnsigned, kDecimal);
    case u'x':
    case u'X': return append(value.asUnsigned, kHexadecimal);
    case u'c': text += static_cast<char16_t>(value.asUnsigned); return true;
    default: return false;
    }
}

bool Append(std::u16string& text, const Conversion& conversion, double value)
{
    std::array<char, kLargestCount> digits{};
    const auto decimals = static_cast<int>(conversion.precision.value_or(kDefaultDecimals));
    const auto [end, error] = std::to_chars(digits.begin(), digits.end(), value, std::chars_format::fixed, decimals);
    if (conversion.letter != u'f' || error != std::errc())
        return false;
    AppendNumber(text, conversion, {digits.data(), end}, 0);
    return true;
}

bool Append(std::u16string& text, const Conversion& conversion, std::u16string_view value)
{
    if (conversion.letter != u's' && conversion.letter != u'S')
        return false;
    // Left may give one unit less than the precision, so as not to split a surrogate pair.
    text += Left(value, conversion.precision.value_or(value.size()));
    return true;
}

bool Append(std::u16string& text, const Conversion& conversion, std::string_view value)
{
    // The precision thus counts UTF-16 units, not bytes.
    return Append(text, conversion, FromUtf8(value));
}

} // namespace

bool AppendFormat(std::u16string& text, std::u16string_view format, FormatArguments arguments)
{
    const FormatArgument* argument = arguments.begin();
    for (std::size_t percent = 0; (percent = format.find(u'%')) != std::u16string_view::npos;) {
        text += format.substr(0, percent);
        format.remove_prefix(percent + 1);
        const Conversion conversion = TakeConversion(format);
        // "%%" uses up no argument.
        if (conversion.letter == u'%') {
            text += u'%';
            continue;
        }
        const std::size_t start = text.size();
        const auto append = [&](auto value) { return Append(text, conversion, value); };
        // The test for the end must come before the step to the next argument. Arguments left over
        // at the end are ignored.
        if (argument == arguments.end() || !std::visit(append, argument++->value))
            return false;
        // Blanks fill up to the width, but a longer text is not cut: "ab" with "%5s" gets three
        // blanks in front, with "%-5s" behind.
        const std::size_t blanks = conversion.width - std::min(conversion.width, text.size() - start);
        text.insert(conversion.leftAligned ? text.size() : start, blanks, u' ');
    }
    text += format;
    return true;
}
