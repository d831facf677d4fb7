/*
 * Works out an order without touching the list: it gathers one key per item, sorts the keys and
 * returns their positions. The keys view the items' names, so no item may be renamed or freed
 * meanwhile.
 */
#include "media/library/SortOrder.h"

#include "media/library/MediaItem.h"
#include "platform/Text.h"

#include <algorithm>

namespace {

// All that a comparison needs, side by side, so that sorting a large folder stays in the cache.
struct SortKey {
    bool isFile;
    double value;
    std::u16string_view name;
    ItemList::Position position;
};

double SortValue(const CMediaItem& item, MediaSortType type)
{
    constexpr std::uint64_t kTicksPerMillisecond = 10'000;
    const std::uint64_t milliseconds = item.GetModifiedFileTime().Ticks() / kTicksPerMillisecond;
    switch (type) {
    // Negated so that the newest is smallest. Milliseconds fit a double exactly, where present-day
    // tick counts would be rounded.
    case SORT_BY_DATE: return -static_cast<double>(milliseconds);
    case SORT_BY_SIZE: return item.GetFileSizeKB();
    default: return 0;
    }
}

bool NameComesFirst(std::u16string_view a, std::u16string_view b)
{
    const int order = CompareNoCase(a, b);
    // Names that differ only in case still need a fixed order: A.jpg comes before a.jpg.
    return order != 0 ? order < 0 : a < b;
}

} // namespace

std::vector<ItemList::Position> SortedOrder(const ItemList& items, MediaSortType type, bool forwards)
{
    std::vector<SortKey> keys;
    keys.reserve(items.size());
    for (auto position = items.begin(); position != items.end(); ++position) {
        const CMediaItem& item = **position;
        const double value = SortValue(item, type);
        // Negating the value, not the comparison, keeps folders first and ties from A to Z: sizes
        // 1 and 5 become -1 and -5, so 5 leads.
        keys.push_back(
            {item.GetMediaType() != MEDIA_TYPE_FOLDER, forwards ? value : -value, item.GetFileName(), position});
    }

    // By name every value is 0, so the direction has to come from swapping the names.
    const bool namesBackwards = type == SORT_BY_NAME && !forwards;
    std::sort(keys.begin(), keys.end(), [=](const SortKey& a, const SortKey& b) {
        if (a.isFile != b.isFile)
            return b.isFile;
        if (a.value != b.value)
            return a.value < b.value;
        return namesBackwards ? NameComesFirst(b.name, a.name) : NameComesFirst(a.name, b.name);
    });

    std::vector<ItemList::Position> order(keys.size());
    std::ranges::transform(keys, order.begin(), &SortKey::position);
    return order;
}
