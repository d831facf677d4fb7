/*
 * Implements an owner-drawn button that shows one bitmap at rest and another while pressed. Make
 * sizes the button by its normal bitmap and creates the child window, whose subclass procedure
 * finds the object through the window's user data. The owner has to hand its draw requests to
 * OnDrawItem, which picks the look, paints it off screen and copies it over. Drawing and the
 * button-up handler share m_bPressed, which limits the vibration to one for each press.
 */
#include "media/common/BitmapButton.h"

#include "media/common/CommonUtils.h"
#include "media/common/Drawing.h"
#include "media/common/Haptics.h"
#include "platform/Debug.h"

CCeBitBT::~CCeBitBT()
{
    // The window's procedure needs this object to the last.
    DestroyWindow(m_hWnd);
}

std::unique_ptr<CCeBitBT> CCeBitBT::Make(HWND owner, int controlId, UINT normalBitmapId, UINT pressedBitmapId)
{
    const RECT place = GetBitmapRect(normalBitmapId);
    auto button = std::make_unique<CCeBitBT>();
    button->SetSize(place.Size());
    button->SetNormalBitmap(normalBitmapId);
    button->SetPressedBitmap(pressedBitmapId);
    button->Create(owner, controlId, place);
    return button;
}

// Does not centre the image again, so the size has to be set before the bitmaps.
void CCeBitBT::SetSize(SIZE size)
{
    m_nButtonWidth = size.cx;
    m_nButtonHeight = size.cy;
}

bool CCeBitBT::SetNormalBitmap(UINT id)
{
    m_nNormalBitmapId = id;
    return CenterImageRect(id);
}

bool CCeBitBT::SetPressedBitmap(UINT id)
{
    m_nPressedBitmapId = id;
    return CenterImageRect(id);
}

// Both bitmaps share m_rcImage, so the last one set decides the position: a 40 x 40 image in a 60
// x 50 button starts at (10, 5). An empty bitmap rectangle leaves the old position.
bool CCeBitBT::CenterImageRect(UINT bitmapId)
{
    const RECT image = GetBitmapRect(bitmapId);
    if (image.IsEmpty())
        return false;
    m_rcImage = CentredRect({m_nButtonWidth, m_nButtonHeight}, image.Size());
    return true;
}

HWND CCeBitBT::Create(HWND owner, int controlId, const RECT& place)
{
    // A second call returns the existing window and ignores its arguments.
    if (IsWindow(m_hWnd))
        return m_hWnd;
    m_hWnd = CreateWindowExW(0, u"button", u"BitmapButton", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, place, owner,
                             controlId, this);
    if (m_hWnd) {
        m_hParent = owner;
        m_nControlId = controlId;
        // Has to come before the subclassing, since SubclassProc dereferences this pointer on
        // every message.
        SetWindowLong(m_hWnd, GWL_USERDATA, reinterpret_cast<LPARAM>(this));
        m_pfnOldProc = SubclassWindow(m_hWnd, SubclassProc);
    }
    return m_hWnd;
}

void CCeBitBT::SetFocus() const
{
    if (IsWindow(m_hWnd))
        ::SetFocus(m_hWnd);
}

LRESULT CCeBitBT::SubclassProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto& button = *reinterpret_cast<CCeBitBT*>(GetWindowLong(hwnd, GWL_USERDATA));
    switch (message) {
    // The parent handles the keys even while the button has the focus; the button's own procedure
    // does not see them.
    case WM_KEYDOWN: SendMessage(button.m_hParent, WM_KEYDOWN, wParam); return 0;
    // OnDrawItem covers the whole button, so erasing first would only cause flicker.
    case WM_ERASEBKGND: return 0;
    case WM_LBUTTONUP:
        // A press that is yet to be drawn gives its feedback first.
        UpdateWindow(hwnd);
        // Lets the next press vibrate again. The old procedure still gets the message, as it
        // completes the click.
        button.m_bPressed = false;
        InvalidateRect(hwnd, nullptr, true);
        break;
    default: break;
    }
    return button.m_pfnOldProc(hwnd, message, wParam, lParam);
}

void CCeBitBT::OnDrawItem(const DRAWITEMSTRUCT& item)
{
    const Canvas canvas(item.rcItem.Size());
    if (item.itemState & ODS_SELECTED) {
        if (!m_bPressed)
            PlayTouchVibration(TOUCH_DOWN);
        m_bPressed = true;
        DrawPressed(canvas.Dc(), canvas.Bounds());
        NKDbgPrintfW(u"CCeBitBT::OnDrawItem==> ODS_SELECTED \n ");
    } else if (item.itemState & ODS_FOCUS) {
        // A redraw without ODS_SELECTED keeps the pressed look until the button-up clears the
        // flag.
        m_bPressed ? DrawPressed(canvas.Dc(), canvas.Bounds()) : DrawFocused(canvas.Dc(), canvas.Bounds());
        NKDbgPrintfW(u"CCeBitBT::OnDrawItem==> Focus \n ");
    } else {
        m_bPressed = false;
        DrawNormal(canvas.Dc(), canvas.Bounds());
        NKDbgPrintfW(u"CCeBitBT::OnDrawItem==> Default \n ");
    }
    canvas.CopyTo(item.hDC, canvas.Bounds());
}

void CCeBitBT::DrawNormal(HDC dc, const RECT& bounds) const
{
    FillSolidRect(dc, bounds, m_crFace);
    DrawTransparentBitmap(dc, m_nNormalBitmapId, m_rcImage.Origin());
}

void CCeBitBT::DrawPressed(HDC dc, const RECT& bounds) const
{
    DrawBox(dc, bounds, m_crBorder, m_crFace);
    DrawTransparentBitmap(dc, m_nPressedBitmapId, m_rcImage.Origin());
}

void CCeBitBT::DrawFocused(HDC dc, const RECT& bounds) const
{
    DrawNormal(dc, bounds);
    // The focus rectangle is drawn by inverting pixels, so it needs a freshly painted face; drawn
    // twice, it would vanish.
    DrawFocusRect(dc, bounds);
}
