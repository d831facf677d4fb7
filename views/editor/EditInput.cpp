// How the pen and the keys move the editor's focus between the tool strip and a tool's controls.
#include "views/editor/ImageEditView.h"

#include "media/common/Haptics.h"

#include <utility>

namespace {

// Valid only for lists made by CreateList, which stores the editor's pointer in the window's user
// data.
CImageEditView& EditorOf(HWND list)
{
    return *reinterpret_cast<CImageEditView*>(GetWindowLong(list, GWL_USERDATA));
}

bool IsDropped(HWND list)
{
    return SendMessage(list, CB_GETDROPPEDSTATE) != 0;
}

bool IsSideways(WPARAM key)
{
    return key == VK_LEFT || key == VK_RIGHT;
}

} // namespace

void CImageEditView::OnPenDown(POINT pen)
{
    if (const auto tool = HitTestRects(m_Layout.m_aTools, pen)) {
        PlayTouchVibration(TOUCH_DOWN);
        SelectEditTool(static_cast<EditTool>(*tool));
    } else {
        // A press outside the tool icons hands left and right over to the controls: they then move
        // between buttons instead of changing the tool.
        m_bInControls = true;
    }
}

void CImageEditView::OnKeyDown(WPARAM key)
{
    switch (key) {
    case VK_RETURN: ApplyEditTool(m_nCurTool, m_nControlIndex); break;
    case VK_LEFT: m_bInControls ? MoveButtonFocus() : StepTool(-1); break;
    case VK_RIGHT: m_bInControls ? MoveButtonFocus() : StepTool(1); break;
    case VK_UP: EnterControls(); break;
    case VK_DOWN: LeaveControls(); break;
    case VK_ESCAPE: OnCancel(); break;
    default: break;
    }
}

void CImageEditView::StepTool(int change)
{
    // The count is added before the remainder so that it never turns negative: from tool 0, a step
    // of -1 gives (0 - 1 + 6) % 6 = 5, and from tool 5, a step of 1 gives 12 % 6 = 0.
    SelectEditTool(static_cast<EditTool>((m_nCurTool + change + kEditToolCount) % kEditToolCount));
}

void CImageEditView::EnterControls()
{
    // When the focus is already among the controls, the up key must not throw it back to the first
    // one.
    if (std::exchange(m_bInControls, true))
        return;
    InvalidateRect(m_hWnd, nullptr, false);
    m_nControlIndex = kFirstControl;
    // A tool without buttons has a list instead: resize starts at the mode list, the other one at
    // the effect list.
    if (HasButtons(m_nCurTool))
        FocusButton(kFirstControl);
    else
        SetFocus(m_nCurTool == EDIT_TOOL_RESIZE ? m_hModeList : m_hEffectList);
}

void CImageEditView::LeaveControls()
{
    m_bInControls = false;
    m_nControlIndex = kNoControl;
    // With the focus on the editor window itself, the next key reaches OnKeyDown instead of a
    // button or a list.
    SetFocus(m_hWnd);
    InvalidateRect(m_hWnd, nullptr, false);
}

// A tool has two buttons, so left and right do the same thing and swap them. With no control
// chosen yet, the first one is taken.
void CImageEditView::MoveButtonFocus()
{
    if (HasButtons(m_nCurTool))
        FocusButton(m_nControlIndex == kFirstControl ? kSecondControl : kFirstControl);
}

// Both the tool and the control must match, since each tool's pair uses the same two control
// numbers. The index is kept for the action key, which applies it.
void CImageEditView::FocusButton(int control)
{
    m_nControlIndex = control;
    for (std::size_t i = 0; i < kActionButtons.size(); ++i) {
        if (kActionButtons[i].tool == m_nCurTool && kActionButtons[i].control == control)
            m_apButtons[i]->SetFocus();
    }
}

// The drop-down lists

LRESULT CImageEditView::ModeListProc(HWND list, UINT message, WPARAM wParam, LPARAM lParam)
{
    const bool portrait = GetScreenOrientation() == ORIENTATION_PORTRAIT;
    // The keys follow the screen: in portrait left or right goes to the size list, otherwise down
    // does, and then only while the list is closed, because an open list needs down for its own
    // rows.
    if (message == WM_KEYDOWN && (portrait ? IsSideways(wParam) : wParam == VK_DOWN && !IsDropped(list))) {
        SetFocus(EditorOf(list).m_hSizeList);
        return 0;
    }
    return EffectListProc(list, message, wParam, lParam);
}

LRESULT CImageEditView::SizeListProc(HWND list, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Left and right go back to the mode list in either orientation; up does so only in landscape
    // with the list closed.
    if (message == WM_KEYDOWN && (IsSideways(wParam) || (wParam == VK_UP && IsLandscape() && !IsDropped(list)))) {
        SetFocus(EditorOf(list).m_hModeList);
        return 0;
    }
    return EffectListProc(list, message, wParam, lParam);
}

// The rule of all three lists: the action key opens one and chooses a row, up and down move through it only while it
// is open, and no other key reaches it.
LRESULT CImageEditView::EffectListProc(HWND list, UINT message, WPARAM wParam, LPARAM lParam)
{
    CImageEditView& editor = EditorOf(list);
    // Anything but a key press must reach the combobox's own procedure, or it could neither paint
    // nor drop.
    if (message != WM_KEYDOWN || wParam == VK_RETURN)
        return editor.m_pfnListProc(list, message, wParam, lParam);
    if (IsDropped(list))
        return wParam == VK_UP || wParam == VK_DOWN ? editor.m_pfnListProc(list, message, wParam, lParam) : 0;
    // With the list closed, down leaves the controls and escape cancels the editor. The editor has
    // to be called directly, because the focus is on the list.
    if (wParam == VK_DOWN || wParam == VK_ESCAPE)
        editor.OnKeyDown(wParam);
    return 0;
}
