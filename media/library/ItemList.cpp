#include "media/library/ItemList.h"

#include "media/library/MediaItem.h"

#include <algorithm>

ItemList::Position ItemList::At(int index) const
{
    if (index < 0 || index >= size())
        return end();
    // A gap has its slot, less the gaps before it, items in front of it.
    const auto liesBefore = [&](const int& gap) { return gap - (&gap - m_gaps.data()) <= index; };
    return m_slots[index + (std::partition_point(m_gaps.begin(), m_gaps.end(), liesBefore) - m_gaps.begin())];
}

ItemList::Position ItemList::Find(const CMediaItem& item) const
{
    // An item that is not in the list may still carry the slot of an earlier one.
    const Position position = item.m_nSlot < std::ssize(m_slots) ? m_slots[item.m_nSlot] : end();
    return position != end() && *position == &item ? position : end();
}

int ItemList::IndexOf(Position position) const
{
    const int slot = (*position)->m_nSlot;
    return slot - static_cast<int>(std::lower_bound(m_gaps.begin(), m_gaps.end(), slot) - m_gaps.begin());
}

void ItemList::Append(CMediaItem& item)
{
    item.m_nSlot = static_cast<int>(m_slots.size());
    m_slots.push_back(m_items.insert(end(), &item));
}

ItemList::Position ItemList::Erase(Position position)
{
    const int slot = (*position)->m_nSlot;
    m_slots[slot] = end();
    m_gaps.insert(std::lower_bound(m_gaps.begin(), m_gaps.end(), slot), slot);
    const Position next = m_items.erase(position);
    if (std::ssize(m_gaps) > size())
        Renumber();
    return next;
}

void ItemList::Reorder(const std::vector<Position>& order)
{
    for (const Position position : order)
        m_items.splice(end(), m_items, position);
    Renumber();
}

// In list order, into the tables that there are: there are never fewer slots than items.
void ItemList::Renumber()
{
    int slot = 0;
    for (auto position = begin(); position != end(); ++position) {
        (*position)->m_nSlot = slot;
        m_slots[slot++] = position;
    }
    m_slots.resize(slot);
    m_gaps.clear();
}

void ItemList::Clear()
{
    m_items.clear();
    m_nodes.release();
    m_slots.clear();
    m_gaps.clear();
}
