// A list of items with stable positions that also converts between positions and indexes without walking.
#pragma once

#include <list>
#include <memory_resource>
#include <vector>

class CMediaItem;

// Each item gets the next slot as it is appended, and a removal leaves a gap. An item's index is its slot less the
// gaps before it. Once the gaps outnumber the items, the slots are numbered afresh, so that however often items come
// and go, there are never more than twice as many slots as items.
class ItemList {
public:
    using Position = std::pmr::list<CMediaItem*>::const_iterator;

    Position begin() const { return m_items.begin(); }
    Position end() const { return m_items.end(); }
    int size() const { return static_cast<int>(m_items.size()); }
    bool empty() const { return m_items.empty(); }

    // Both give end() when there is no such item.
    Position At(int index) const;
    Position Find(const CMediaItem& item) const;
    int IndexOf(Position position) const;

    void Append(CMediaItem& item);
    // Gives the position that followed.
    Position Erase(Position position);
    // Relinks the list; `order` holds each of its positions once.
    void Reorder(const std::vector<Position>& order);
    void Clear();

private:
    void Renumber();

    // Side by side, or a sorted list would be strewn all over the heap; an erased item's node serves the next one.
    std::pmr::unsynchronized_pool_resource m_nodes;
    std::pmr::list<CMediaItem*> m_items{&m_nodes};
    std::vector<Position> m_slots;
    std::vector<int> m_gaps; // ascending
};
