// The base of the views that open over the browser: their window, their pictures and the item that they show.
#pragma once

#include "media/library/MediaContainer.h"
#include "platform/Windows.h"

#include <algorithm>
#include <optional>
#include <span>

class CDecodedImage;
class CQMVConnector;

// The views' own messages. WM_EV_INVALIDATE, which ends a full-size decode, is the decoded image's.
constexpr UINT WM_EV_SAVEDONE = WM_USER + 105;   // to the editor: the caller's wParam, and the HRESULT in lParam
constexpr UINT WM_EV_FOREGROUND = WM_USER + 200; // come to the front
constexpr UINT WM_EV_FREEIMAGES = WM_USER + 300; // to the viewer: let go of the pictures
constexpr UINT WM_EV_RELOAD = WM_USER + 400;     // to the viewer: open the item again
constexpr UINT WM_CHANGEVIEW = WM_APP + 123;     // to the main window: the viewer's mode in wParam, 0 when it has gone

RECT GetRectBetweenBars();
// Places a view over the whole screen or between the two bars.
void SetFullScreen(HWND hwnd, bool full, bool foreground);

// The index of the first rectangle that holds the point.
std::optional<int> HitTestRects(std::span<const RECT> rects, POINT point);

// The object lives as long as the program. Its window is made when an item is attached, and gone once it closes.
class CExpandView {
public:
    CExpandView(HINSTANCE instance, CQMVConnector* connector);
    virtual ~CExpandView();

    // The creation parameter is this object as a CExpandView: see ViewObject.
    bool Create(HINSTANCE instance, HWND mainWindow);
    bool IsCreated() const { return m_bCreated; }
    HWND GetHwnd() const { return m_hWnd; }

    // The item is the container's current one.
    void SetMediaItem(CMediaItem* item) { m_ptCurrentItem = item; }
    void SetAnimated(bool animated) { m_bAnimated = animated; }
    void SetOpenedExternally(bool external) { m_bOpenedExternally = external; }
    bool IsOpenedExternally() const { return m_bOpenedExternally; }

    // The container is about to free this item, or every item when it is null. A view whose item goes forgets it,
    // hides at once, and closes by a posted message, since the container is in mid-change.
    virtual void OnFreeingItem(const CMediaItem* item);
    // Files have come, gone or changed, and the container is in order again.
    virtual void OnFolderChanged() {}

    virtual void Relayout(bool full);
    virtual bool IsImageView() const { return false; }
    virtual WNDPROC GetWndProc() const = 0;
    virtual std::u16string_view GetWndClassName() const = 0;
    // From the top of the work area to the bottom of the screen. Create takes the soft-key bar off it.
    virtual RECT GetViewSize();
    virtual RECT SetQMVViewSize() = 0;
    // For WM_DESTROY. An override calls this one, which forgets the window.
    virtual void Finalize();
    virtual void LoadContent() { m_bFullScreen = false; }
    virtual LRESULT OnWinIniChange() { return 0; }
    virtual LRESULT OnSizeView();
    virtual void AfterRotate() {}
    virtual void SetupMenu() {}
    virtual void ExitFullScreen() {}
    virtual void EnterFullScreen() {}

protected:
    bool NotifyChangeView(WPARAM mode) const;
    LRESULT OnActivate(WPARAM state);
    // A view that was opened for another application ends the program.
    void CloseView();
    void FreeImages();

    // Handles a window's waiting messages up to `stopMessage`, which is dropped.
    static void IgnoreMsg(HWND hwnd, UINT stopMessage);
    static void EnableEditCommands(HMENU menu, bool enable);

    std::unique_ptr<CDecodedImage> m_ptCurrentImage;
    std::unique_ptr<CDecodedImage> m_ptPreviousImage;
    std::unique_ptr<CDecodedImage> m_ptNextImage;
    CQMVConnector* m_QMVConnector;
    HINSTANCE m_hInstance;
    HWND m_hWnd = nullptr; // set from WM_CREATE on, by ViewObject
    HWND m_hMainWnd = nullptr;
    bool m_bCreated = false;
    RECT m_rcView;
    CMediaItem* m_ptCurrentItem = nullptr;
    CMediaContainer* m_ptMediaContainer;
    bool m_bOpenedExternally = false;
    bool m_bAnimated = false;
    bool m_bFullScreen = false;

    // What a view's window procedure starts with.
    template <typename View>
    static View& ViewObject(HWND hwnd, UINT message, LPARAM lParam)
    {
        return static_cast<View&>(ViewOf(hwnd, message, lParam));
    }

private:
    static CExpandView& ViewOf(HWND hwnd, UINT message, LPARAM lParam);
};
