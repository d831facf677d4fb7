// The operations of CMediaContainer that move its cursor, search the filtered list and count.
#include "media/library/MediaContainer.h"

#include "platform/Debug.h"

#include <algorithm>
#include <limits>

namespace {

using Position = CMediaContainer::Position;

auto IsOfType(MediaType type)
{
    return [type](const CMediaItem* item) { return item->GetMediaType() == type; };
}

// The nearest item of the type before `from`, or the end of the list.
Position FindBackwards(const ItemList& items, Position from, MediaType type)
{
    // A reverse iterator made from `from` reads the item before it, so `from` itself is not tested
    // and may be the end of the list.
    const auto front = std::make_reverse_iterator(items.begin());
    const auto found = std::find_if(std::make_reverse_iterator(from), front, IsOfType(type));
    // base() stands one place after the item found, hence the step back: a match at index 1 has
    // its base at index 2.
    return found == front ? items.end() : std::prev(found.base());
}

} // namespace

int CMediaContainer::GetIndexOf(Position position) const
{
    return position == End() ? INVALID_MEDIA_INDEX : m_lstFiltered.IndexOf(position);
}

// Index and position are set together, so that both name the same item.
void CMediaContainer::SetCurrentIndex(int index)
{
    m_nCurrentIndex = index;
    m_itCurrent = GetItemAt(index);
}

void CMediaContainer::MoveCurrent(int steps)
{
    // The step is clamped, not the sum, so a huge step cannot overflow: at index 3 of 10 items it
    // is held to -3..6. An empty list would give the bounds 0 and -1, which std::clamp does not
    // allow.
    if (!m_lstFiltered.empty())
        SetCurrentIndex(m_nCurrentIndex +
                        std::clamp(steps, -m_nCurrentIndex, m_lstFiltered.size() - 1 - m_nCurrentIndex));
}

void CMediaContainer::MoveFirst()
{
    SetCurrentIndex(0);
}

void CMediaContainer::MoveLast()
{
    SetCurrentIndex(m_lstFiltered.size() - 1);
}

Position CMediaContainer::FindFirstOfType(MediaType type) const
{
    return type == MEDIA_TYPE_ANY ? Begin() : std::find_if(Begin(), End(), IsOfType(type));
}

Position CMediaContainer::FindLastOfType(MediaType type) const
{
    if (type == MEDIA_TYPE_ANY)
        return End();
    const auto found = FindBackwards(m_lstFiltered, End(), type);
    return found == End() ? Begin() : found;
}

Position CMediaContainer::GetNextOfType(MediaType type) const
{
    // With an empty list the cursor is End(), which std::next must not pass.
    if (!DEBUGCHK(type != MEDIA_TYPE_ANY) || m_lstFiltered.empty())
        return End();
    const auto next = std::next(m_itCurrent);
    // At index 2 of 5, only 3 and 4 are searched; at index 4, the search starts over at 0 and
    // takes in the cursor's own item.
    return std::find_if(next == End() ? Begin() : next, End(), IsOfType(type));
}

Position CMediaContainer::GetPrevOfType(MediaType type) const
{
    if (!DEBUGCHK(type != MEDIA_TYPE_ANY))
        return End();
    return FindBackwards(m_lstFiltered, m_itCurrent == Begin() ? End() : m_itCurrent, type);
}

// Null for what is no single type.
int CMediaContainer::*CMediaContainer::CounterOf(MediaType type)
{
    switch (type) {
    case MEDIA_TYPE_FOLDER: return &CMediaContainer::m_nFolderCount;
    case MEDIA_TYPE_IMAGE: return &CMediaContainer::m_nImageCount;
    case MEDIA_TYPE_DOCUMENT: return &CMediaContainer::m_nDocumentCount;
    case MEDIA_TYPE_MUSIC: return &CMediaContainer::m_nMusicCount;
    case MEDIA_TYPE_VIDEO: return &CMediaContainer::m_nVideoCount;
    default: return nullptr;
    }
}

int CMediaContainer::GetCount(MediaType type, bool all) const
{
    if (type == MEDIA_TYPE_IMAGE && !all)
        return CountShowableImages(std::numeric_limits<int>::max());
    const auto counter = CounterOf(type);
    // The counters are not tied to the filter, so an empty list has to answer with its own size,
    // 0.
    return counter && !m_lstFiltered.empty() ? this->*counter : m_lstFiltered.size();
}

int CMediaContainer::CountShowableImages(int limit) const
{
    // Pictures that are filtered out are not tested, and count.
    int count = GetCount(MEDIA_TYPE_IMAGE);
    int shown = 0;
    // Each listed picture that fails lowers the count, and with it the goal. With 5 good pictures
    // and a limit of 2 the loop ends after two; with 3 pictures, one of them bad, and a limit of 9
    // the result is 2.
    for (auto position = Begin(); position != End() && shown < std::min(count, limit); ++position) {
        if (IsShowableImage(**position))
            ++shown;
        else if ((*position)->GetMediaType() == MEDIA_TYPE_IMAGE)
            --count;
    }
    return std::min(count, limit);
}

bool CMediaContainer::HasItemsOfType(MediaType type, bool all) const
{
    // A limit of 1 ends the search at the first picture that opens.
    return (type == MEDIA_TYPE_IMAGE && !all ? CountShowableImages(1) : GetCount(type)) > 0;
}
