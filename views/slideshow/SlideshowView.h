// The slide show: the folder's pictures one after another on the whole screen.
#pragma once

#include "platform/Windows.h"

class CMediaItem;

class CSlideshowView {
public:
    CSlideshowView();
    ~CSlideshowView();
    static void RegisterWindowClasses(HINSTANCE instance);

    // Starts a show at the container's current item, or stops the one that runs.
    void Show(bool on, HWND owner);
    // Ends a running show and destroys its window.
    void OnClose();

    // For the main window to call, before the container frees an item (every item when it is null)...
    void OnFreeingItem(const CMediaItem* item);
    // ...and after each batch of changes to the folder.
    void OnFolderChanged();
};
