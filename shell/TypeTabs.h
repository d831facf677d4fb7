// The five type tabs along the bottom of the main window: what each stands for, and where it stands.
#pragma once

#include "platform/Types.h"

#include <array>

constexpr std::size_t kTabCount = 5;

struct TabBitmaps {
    UINT normal;
    UINT selected;
};

struct TypeTab {
    int mask; // every tab shows folders too
    UINT softKeyBar;
    TabBitmaps portrait;
    TabBitmaps landscape;
};

// From left to right.
extern const std::array<TypeTab, kTabCount> kTypeTabs;

// Null when no tab has this mask.
const TypeTab* FindTypeTab(int mask);

struct TabBarLayout {
    RECT bar;
    std::array<RECT, kTabCount> tabs;
};

TabBarLayout LayoutTabs(SIZE client, int barHeight, SIZE tab, int dpiY);

// On the screen as it is turned now: whether the tabs show their landscape bitmaps, and the bar's height.
bool HasWideTabs();
int TabBarHeight();
