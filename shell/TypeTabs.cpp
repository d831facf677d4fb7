#include "shell/TypeTabs.h"

#include "media/common/CommonUtils.h"
#include "media/common/Drawing.h"
#include "media/library/MediaType.h"
#include "resources/ResourceIds.h"

#include <algorithm>

const std::array<TypeTab, kTabCount> kTypeTabs{{
    {MEDIA_TYPE_ALL,
     IDR_BAR_ALL,
     {IDB_TAB_ALL, IDB_TAB_ALL_SELECTED},
     {IDB_TAB_ALL_LANDSCAPE, IDB_TAB_ALL_LANDSCAPE_SELECTED}},
    {MEDIA_TYPE_FOLDER | MEDIA_TYPE_IMAGE,
     IDR_BAR_IMAGES,
     {IDB_TAB_IMAGES, IDB_TAB_IMAGES_SELECTED},
     {IDB_TAB_IMAGES_LANDSCAPE, IDB_TAB_IMAGES_LANDSCAPE_SELECTED}},
    {MEDIA_TYPE_FOLDER | MEDIA_TYPE_VIDEO,
     IDR_BAR_VIDEO,
     {IDB_TAB_VIDEO, IDB_TAB_VIDEO_SELECTED},
     {IDB_TAB_VIDEO_LANDSCAPE, IDB_TAB_VIDEO_LANDSCAPE_SELECTED}},
    {MEDIA_TYPE_FOLDER | MEDIA_TYPE_MUSIC,
     IDR_BAR_MUSIC,
     {IDB_TAB_MUSIC, IDB_TAB_MUSIC_SELECTED},
     {IDB_TAB_MUSIC_LANDSCAPE, IDB_TAB_MUSIC_LANDSCAPE_SELECTED}},
    {MEDIA_TYPE_FOLDER | MEDIA_TYPE_DOCUMENT,
     IDR_BAR_DOCUMENTS,
     {IDB_TAB_DOCUMENTS, IDB_TAB_DOCUMENTS_SELECTED},
     {IDB_TAB_DOCUMENTS_LANDSCAPE, IDB_TAB_DOCUMENTS_LANDSCAPE_SELECTED}},
}};

const TypeTab* FindTypeTab(int mask)
{
    const auto tab = std::ranges::find(kTypeTabs, mask, &TypeTab::mask);
    return tab == kTypeTabs.end() ? nullptr : &*tab;
}

TabBarLayout LayoutTabs(SIZE client, int barHeight, SIZE tab, int dpiY)
{
    constexpr int kCount = kTabCount;
    TabBarLayout layout{.bar = {0, client.cy - barHeight, client.cx, client.cy}};
    const int top = layout.bar.top + ScaleForDpi(1, dpiY);
    const int gap = (client.cx - kCount * tab.cx) / (kCount + 1);
    for (int i = 0; i < kCount; ++i) {
        const int left = gap + i * (tab.cx + gap);
        layout.tabs[i] = {left, top + (barHeight - tab.cy) / 2, left + tab.cx, top + tab.cy};
    }
    return layout;
}

bool HasWideTabs()
{
    // A short screen has no room for five of them even when it is turned.
    return IsLandscape() && GetBitmapRect(IDB_TAB_MUSIC_LANDSCAPE).Width() * int{kTabCount} <= GetScreenSize().cx;
}

int TabBarHeight()
{
    return GetBitmapRect(IsLandscape() ? IDB_TAB_BAR_LANDSCAPE : IDB_TAB_BAR).Height();
}
