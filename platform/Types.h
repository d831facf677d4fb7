// The phone's basic types. Integers keep the phone's widths; what carries a pointer is as wide as one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

using BYTE = std::uint8_t;
using WORD = std::uint16_t;
using DWORD = std::uint32_t;
using LONG = std::int32_t;
using UINT = std::uint32_t;
using WCHAR = char16_t;
using HRESULT = std::int32_t;
using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;
using COLORREF = DWORD; // 0x00BBGGRR

using HANDLE = struct KernelObject*;
using HINSTANCE = struct Module*;
using HWND = struct WindowTag*;
using HMENU = struct MenuTag*;
using HDC = struct DeviceContext*;
using HGDIOBJ = void*;
using HBITMAP = struct BitmapTag*;
using HBRUSH = struct BrushTag*;
using HPEN = struct PenTag*;
using HFONT = struct FontTag*;

// The longest path, with its terminator. Every call refuses a longer one; none cuts it.
constexpr std::size_t MAX_PATH = 260;

// The owner of a handle that `Close` gives back.
template <auto Close>
struct Closer {
    // unique_ptr skips its deleter for a null pointer, so Close never gets a null handle from
    // here. Its result is dropped.
    void operator()(auto handle) const { Close(handle); }
};
// The handle types point at structs that are only declared. That suffices here, because the
// deleter just passes the pointer on and never needs the struct's size.
template <typename Handle, auto Close>
using Owned = std::unique_ptr<std::remove_pointer_t<Handle>, Closer<Close>>;

struct POINT {
    LONG x = 0;
    LONG y = 0;
    bool operator==(const POINT&) const = default;
};

struct SIZE {
    LONG cx = 0;
    LONG cy = 0;
    bool operator==(const SIZE&) const = default;
};

// The right and bottom edges lie outside.
struct RECT {
    LONG left = 0;
    LONG top = 0;
    LONG right = 0;
    LONG bottom = 0;

    static constexpr RECT At(POINT origin, SIZE size)
    {
        return {origin.x, origin.y, origin.x + size.cx, origin.y + size.cy};
    }
    static constexpr RECT Of(SIZE size) { return At({}, size); }

    constexpr LONG Width() const { return right - left; }
    constexpr LONG Height() const { return bottom - top; }
    constexpr SIZE Size() const { return {Width(), Height()}; }
    constexpr POINT Origin() const { return {left, top}; }
    // An inverted rectangle counts as empty too, not only one without area.
    constexpr bool IsEmpty() const { return right <= left || bottom <= top; }
    constexpr RECT Moved(LONG dx, LONG dy) const { return {left + dx, top + dy, right + dx, bottom + dy}; }
    // Each side moves, so the size changes by twice the amount: {10, 10, 20, 20} grown by (2, 3)
    // is {8, 7, 22, 23}. Negative amounts shrink it, possibly until IsEmpty holds.
    constexpr RECT Grown(LONG dx, LONG dy) const { return {left - dx, top - dy, right + dx, bottom + dy}; }
    bool operator==(const RECT&) const = default;
};

// Of two rectangles that share an edge, only one holds a point on it.
constexpr bool PtInRect(const RECT& rect, POINT point)
{
    return point.x >= rect.left && point.x < rect.right && point.y >= rect.top && point.y < rect.bottom;
}

// Parts must lie in 0 to 255, as nothing masks them. RGB(1, 2, 3) is 0x030201.
constexpr COLORREF RGB(int red, int green, int blue)
{
    return static_cast<COLORREF>(red | green << 8 | blue << 16);
}

constexpr WORD LOWORD(std::uintptr_t value)
{
    return static_cast<WORD>(value);
}

constexpr WORD HIWORD(std::uintptr_t value)
{
    return static_cast<WORD>(value >> 16);
}

// Each half is cut to 16 bits first, or a negative low would fill the high half with its sign:
// MAKELONG(-1, 2) is 0x0002FFFF.
constexpr DWORD MAKELONG(int low, int high)
{
    return static_cast<WORD>(low) | static_cast<DWORD>(static_cast<WORD>(high)) << 16;
}

// number * numerator / denominator, rounded to nearest; -1 when that is no 32-bit number.
constexpr int MulDiv(int number, int numerator, int denominator)
{
    if (denominator == 0)
        return -1;
    // 64 bits hold the product of any two ints.
    const std::int64_t product = std::int64_t{number} * numerator;
    // Half has the denominator's sign, and the division truncates, so the next line must push the
    // product away from zero: 7 * 1 / 2 becomes 8 / 2 = 4, and -7 * 1 / 2 becomes -8 / 2 = -4.
    const std::int64_t half = denominator / 2;
    const std::int64_t result = ((product < 0) == (denominator < 0) ? product + half : product - half) / denominator;
    return result == static_cast<int>(result) ? static_cast<int>(result) : -1;
}
