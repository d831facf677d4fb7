// UTF-16 text: comparing without case, UTF-8, and printf-style formats.
#pragma once

#include "platform/Types.h"

#include <initializer_list>
#include <variant>

// Below, at or above 0 as `a` in lower case comes before, with or after `b` in lower case.
int CompareNoCase(std::u16string_view a, std::u16string_view b);
bool EqualsNoCase(std::u16string_view a, std::u16string_view b);
bool StartsWithNoCase(std::u16string_view text, std::u16string_view prefix);
bool EndsWithNoCase(std::u16string_view text, std::u16string_view suffix);
std::u16string ToLower(std::u16string_view text);

// At most `length` units from the start, never half of a surrogate pair.
std::u16string_view Left(std::u16string_view text, std::size_t length);

// Any bytes survive the way there and back: a byte that is no UTF-8 stands as the lone surrogate U+DC00 + byte.
std::u16string FromUtf8(std::string_view bytes);
std::string ToUtf8(std::u16string_view text);

// One argument of a format: a whole number, enum or pointer, a real number, or a wide or UTF-8 text.
struct FormatArgument {
    struct Integer {
        std::int64_t asSigned;
        std::uint64_t asUnsigned; // at the argument's own width, so that %x of an HRESULT has eight digits
    };

    template <typename T>
    FormatArgument(const T& argument)
    {
        if constexpr (std::is_convertible_v<const T&, std::u16string_view>)
            value = std::u16string_view(argument);
        else if constexpr (std::is_convertible_v<const T&, std::string_view>)
            value = std::string_view(argument);
        else if constexpr (std::is_floating_point_v<T>)
            value = static_cast<double>(argument);
        else if constexpr (std::is_pointer_v<T>)
            value = Integer{reinterpret_cast<std::intptr_t>(argument), reinterpret_cast<std::uintptr_t>(argument)};
        else if constexpr (sizeof(T) <= sizeof(DWORD))
            value = Integer{static_cast<std::int64_t>(argument), static_cast<DWORD>(argument)};
        else
            value = Integer{static_cast<std::int64_t>(argument), static_cast<std::uint64_t>(argument)};
    }

    std::variant<Integer, double, std::u16string_view, std::string_view> value;
};
using FormatArguments = std::initializer_list<FormatArgument>;

// Knows %s %c %d %i %u %x %X %f and %%, with printf's flags, width and precision. Stops with false at a conversion
// that is unknown, lacks its argument or does not suit it.
bool AppendFormat(std::u16string& text, std::u16string_view format, FormatArguments arguments);

template <typename... Arguments>
std::u16string Format(std::u16string_view format, const Arguments&... arguments)
{
    std::u16string text;
    AppendFormat(text, format, {FormatArgument(arguments)...});
    return text;
}
