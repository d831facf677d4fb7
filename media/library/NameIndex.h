// Finds a folder's items by file name without walking them.
#pragma once

#include <list>
#include <memory>
#include <optional>
#include <string_view>
#include <unordered_map>

class CMediaItem;

using OwnedItems = std::list<std::unique_ptr<CMediaItem>>;

class NameIndex {
public:
    using Entry = OwnedItems::const_iterator;

    explicit NameIndex(const OwnedItems& items);

    // An item must not change its name between these two.
    void Add(Entry entry);
    void Remove(Entry entry);

    // A folder can hold a.jpg beside A.jpg, so the exact spelling wins over any other.
    std::optional<Entry> Find(std::u16string_view name) const;

private:
    std::unordered_multimap<std::size_t, Entry> m_entries; // by a hash of the name that ignores case
};
