// The kinds of things that the gallery lists.
#pragma once

#include <cstdint>

// One bit a type, so a filter mask is an OR of them.
enum MediaType : std::int32_t {
    MEDIA_TYPE_UNKNOWN = -1,
    MEDIA_TYPE_ANY = 0, // in a query: whatever the type
    MEDIA_TYPE_FOLDER = 0x1,
    MEDIA_TYPE_IMAGE = 0x10,
    MEDIA_TYPE_DOCUMENT = 0x100,
    MEDIA_TYPE_MUSIC = 0x1000,
    MEDIA_TYPE_VIDEO = 0x10000,
    MEDIA_TYPE_ALL = 0x11111,
};

constexpr MediaType operator|(MediaType a, MediaType b)
{
    return static_cast<MediaType>(static_cast<std::int32_t>(a) | static_cast<std::int32_t>(b));
}
