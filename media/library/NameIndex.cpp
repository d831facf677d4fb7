/*
 * Looks items up through a hash of the lower-cased name, then compares the names themselves, since
 * different names can share a hash. Entries are list iterators, which stay valid while other items
 * come and go.
 */
#include "media/library/NameIndex.h"

#include "media/library/MediaItem.h"
#include "platform/Text.h"

#include <algorithm>

namespace {

std::size_t HashNoCase(std::u16string_view name)
{
    return std::hash<std::u16string>{}(ToLower(name));
}

} // namespace

NameIndex::NameIndex(const OwnedItems& items)
{
    m_entries.reserve(items.size());
    for (auto entry = items.begin(); entry != items.end(); ++entry)
        Add(entry);
}

void NameIndex::Add(Entry entry)
{
    m_entries.emplace(HashNoCase((*entry)->GetFileName()), entry);
}

void NameIndex::Remove(Entry entry)
{
    // The hash is taken from the item's present name, and the entry must be listed under it, as
    // erase needs a real element.
    const auto [first, last] = m_entries.equal_range(HashNoCase((*entry)->GetFileName()));
    m_entries.erase(std::find_if(first, last, [&](const auto& candidate) { return candidate.second == entry; }));
}

std::optional<NameIndex::Entry> NameIndex::Find(std::u16string_view name) const
{
    std::optional<Entry> otherSpelling;
    for (auto [candidate, last] = m_entries.equal_range(HashNoCase(name)); candidate != last; ++candidate) {
        const std::u16string& listed = (*candidate->second)->GetFileName();
        if (listed == name)
            return candidate->second;
        // Kept only as a fallback while the search for the exact spelling goes on.
        if (EqualsNoCase(listed, name))
            otherSpelling = candidate->second;
    }
    return otherSpelling;
}
