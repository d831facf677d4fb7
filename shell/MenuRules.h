// When each command of the menus can be chosen.
#pragma once

#include "media/library/MediaType.h"
#include "platform/Types.h"

#include <optional>

struct MenuState {
    int typeTab = MEDIA_TYPE_ALL;
    bool inView = false;              // a view is in front; it acts on its own item, whatever is marked
    std::optional<MediaType> current; // the focused item's type; none in an empty list
    bool canSetAs = false;            // of the focused item
    bool thumbnailFailed = false;     // of the focused item
    bool hasFiles = false;            // the list holds more than folders
    bool hasShowableImage = false;
    bool hasSelection = false;
    bool canCopy = true;
    bool hasClipboard = false;
};

bool IsCommandEnabled(UINT command, const MenuState& state);
