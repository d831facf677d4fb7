/*
 * Runs the part of a view's life that the different views share. Create opens a popup over the
 * main window, and the window procedure finds its object again through the creation parameter. The
 * handle, the created flag and the current item are set and forgotten together with the window,
 * while the object itself can be opened again. Closing comes either from the view, which frees its
 * pictures first, or from the container when the item is about to go.
 */
#include "views/ExpandView.h"

#include "media/common/CommonUtils.h"
#include "media/common/Drawing.h"
#include "media/common/Log.h"
#include "media/common/WindowObject.h"
#include "media/imaging/DecodedImage.h"
#include "platform/Menus.h"
#include "platform/Shell.h"
#include "resources/ResourceIds.h"

#include <algorithm>

RECT GetRectBetweenBars()
{
    return RECT::Of(GetScreenSize()).Grown(0, -kShellBarHeight);
}

void SetFullScreen(HWND hwnd, bool full, bool foreground)
{
    if (!IsWindow(hwnd))
        return;
    if (foreground)
        SetForegroundWindow(hwnd);

    // The two ways mirror each other: the window covers the screen before the bars are hidden, and
    // the bars are back before it shrinks to fit between them.
    if (full) {
        MoveWindow(hwnd, RECT::Of(GetScreenSize()), true);
        SHFullScreen(hwnd, SHFS_HIDETASKBAR | SHFS_HIDESIPBUTTON | SHFS_HIDESTARTICON);
    } else {
        SHFullScreen(hwnd, SHFS_SHOWTASKBAR | SHFS_SHOWSIPBUTTON | SHFS_SHOWSTARTICON);
        MoveWindow(hwnd, GetRectBetweenBars(), true);
    }
}

std::optional<int> HitTestRects(std::span<const RECT> rects, POINT point)
{
    // The right and bottom edges do not count as inside, so rectangles that touch do not compete:
    // with one ending at x = 10 and the next starting there, a point at 10 hits the second.
    const auto hit = std::ranges::find_if(rects, [=](const RECT& rect) { return PtInRect(rect, point); });
    return hit == rects.end() ? std::nullopt : std::optional<int>(hit - rects.begin());
}

CExpandView::CExpandView(HINSTANCE instance, CQMVConnector* connector)
    : m_QMVConnector(connector), m_hInstance(instance), m_ptMediaContainer(CMediaContainer::getInstance())
{
}

// Defined here because the header only declares CDecodedImage, and the owning pointers need the
// whole type to delete it.
CExpandView::~CExpandView() = default;

CExpandView& CExpandView::ViewOf(HWND hwnd, UINT message, LPARAM lParam)
{
    auto& view = WindowObject<CExpandView>(hwnd, message, lParam);
    // WM_CREATE arrives while CreateWindowExW is still running, so handlers called during creation
    // already have the handle.
    if (message == WM_CREATE)
        view.m_hWnd = hwnd;
    return view;
}

bool CExpandView::Create(HINSTANCE instance, HWND mainWindow)
{
    RegisterClassW({.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW,
                    .lpfnWndProc = GetWndProc(),
                    .hbrBackground = GetStockObject(WHITE_BRUSH),
                    .lpszClassName = GetWndClassName()});
    m_hInstance = instance;
    m_hMainWnd = mainWindow;
    m_bFullScreen = false;
    m_rcView = GetViewSize();

    // Only the window gives up the height of the soft-key bar; m_rcView keeps the full area.
    RECT place = m_rcView;
    place.bottom -= kShellBarHeight;
    m_hWnd = CreateWindowExW(WS_EX_CAPTIONOKBTN, GetWndClassName(), u"", WS_POPUP | WS_VISIBLE | WS_MAXIMIZEBOX, place,
                             mainWindow, 0, this);
    m_bCreated = IsWindow(m_hWnd);
    return m_bCreated;
}

void CExpandView::Finalize()
{
    // Nothing is destroyed here: the window is already going and the item is the container's. The
    // pictures stay until FreeImages.
    m_hWnd = nullptr;
    m_bCreated = false;
    m_ptCurrentItem = nullptr;
}

void CExpandView::OnFreeingItem(const CMediaItem* item)
{
    if (m_ptCurrentItem && (!item || item == m_ptCurrentItem)) {
        // Cleared before the window is hidden, as hiding sends messages whose handlers must not
        // find the item. It also makes a second call do nothing.
        m_ptCurrentItem = nullptr;
        ShowWindow(m_hWnd, SW_HIDE);
        PostMessage(m_hWnd, WM_CLOSE);
    }
}

RECT CExpandView::GetViewSize()
{
    RECT workArea;
    SystemParametersInfo(SPI_GETWORKAREA, workArea);
    const SIZE screen = GetScreenSize();
    // Only the left and top come from the work area. With a 240 by 320 screen and a work area
    // starting at y = 26, this gives 0, 26, 240, 320.
    return {workArea.left, workArea.top, screen.cx, screen.cy};
}

void CExpandView::Relayout(bool /*full*/)
{
    SetQMVViewSize();
}

LRESULT CExpandView::OnSizeView()
{
    // The neighbours are fitted too, so they have the right size when their turn comes.
    for (CDecodedImage* image : {m_ptCurrentImage.get(), m_ptPreviousImage.get(), m_ptNextImage.get()}) {
        if (image)
            image->FitToBox(GetClientRect(m_hWnd).Size());
    }
    return 0;
}

bool CExpandView::NotifyChangeView(WPARAM mode) const
{
    if (!IsWindow(m_hMainWnd))
        return false;
    SendMessage(m_hMainWnd, WM_CHANGEVIEW, mode);
    return true;
}

LRESULT CExpandView::OnActivate(WPARAM state)
{
    if (LOWORD(state) == WA_ACTIVE && m_bFullScreen) {
        g_ptLogger->Trace(u"CExpandView::WA_ACTIVE ==> SetFullScreen");
        SetFullScreen(m_hWnd, true, true);
    }
    return 0;
}

void CExpandView::CloseView()
{
    {
        const WaitCursor wait; // a full-size decode must end first
        FreeImages();
    }
    // SendMessage returns only when the view has handled its closing, so the main window is told
    // afterwards. The flag can still be read because the object outlives its window.
    SendMessage(m_hWnd, WM_CLOSE);
    if (m_bOpenedExternally)
        SendMessage(m_hMainWnd, WM_CLOSE);
}

void CExpandView::FreeImages()
{
    m_ptCurrentImage.reset();
    m_ptPreviousImage.reset();
    m_ptNextImage.reset();
}

void CExpandView::IgnoreMsg(HWND hwnd, UINT stopMessage)
{
    // The limit keeps a window that goes on receiving messages from holding the caller here. A
    // stop message in twelfth place stays in the queue.
    constexpr int kMostMessages = 11;
    for (int handled = 0; handled < kMostMessages; ++handled) {
        MSG message;
        if (!PeekMessage(message, hwnd)) {
            g_ptLogger->Debug(u"CExpandView::IgnoreMsg==> No more message in message queue.");
            return;
        }
        if (message.message == stopMessage) {
            g_ptLogger->Trace(u"CExpandView::IgnoreMsg==> Ignore WM_KEYUP message");
            return;
        }
        DispatchMessage(message);
    }
}

void CExpandView::EnableEditCommands(HMENU menu, bool enable)
{
    for (const UINT command : {IDM_CROP, IDM_EDIT_IMAGE})
        EnableMenuItem(menu, command, enable ? MF_ENABLED : MF_GRAYED);
}
