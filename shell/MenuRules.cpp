#include "shell/MenuRules.h"

#include "resources/ResourceIds.h"

bool IsCommandEnabled(UINT command, const MenuState& state)
{
    const bool hasItem = state.current.has_value();
    const MediaType type = state.current.value_or(MEDIA_TYPE_UNKNOWN);
    const bool isFile = hasItem && type != MEDIA_TYPE_FOLDER;
    const bool isPicture = type == MEDIA_TYPE_IMAGE;
    const bool isPlayable = type == MEDIA_TYPE_MUSIC || type == MEDIA_TYPE_VIDEO;
    const bool meansOneItem = !state.hasSelection || state.inView;

    switch (command) {
    case IDM_SEND_MESSAGE:
    case IDM_SEND_BLUETOOTH: return isFile && meansOneItem;
    case IDM_SET_TODAY_BACKGROUND:
    case IDM_SET_CALLER_ID: return isPicture && meansOneItem && state.canSetAs && !state.thumbnailFailed;
    case IDM_SET_RINGTONE: return isPlayable && !state.hasSelection && state.canSetAs;
    case IDM_DELETE:
    case IDM_CUT: return hasItem;
    case IDM_COPY: return hasItem && state.canCopy;
    case IDM_PASTE: return state.hasClipboard;
    case IDM_SELECT: return isFile;
    case IDM_SELECT_ALL: return state.hasFiles;
    case IDM_SELECT_NONE: return state.hasSelection;
    case IDM_RENAME:
    case IDM_PROPERTIES: return hasItem && !state.hasSelection;
    case IDM_ADD_TO_NOW_PLAYING: return isPlayable && !state.hasSelection;
    case IDM_PLAY_SLIDESHOW:
        return state.hasShowableImage && !state.hasSelection && (isFile || state.typeTab == MEDIA_TYPE_ALL);
    default: return true;
    }
}
