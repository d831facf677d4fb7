// The orders in which a folder can be shown.
#pragma once

#include "media/library/ItemList.h"

enum MediaSortType { SORT_UNCHANGED = 0, SORT_BY_NAME = 100, SORT_BY_DATE = 101, SORT_BY_SIZE = 102 };

// Forwards, names run from A to Z, dates from the newest and sizes from the smallest. Either way folders stand before
// files, and items of the same date or size run from A to Z.
std::vector<ItemList::Position> SortedOrder(const ItemList& items, MediaSortType type, bool forwards);
