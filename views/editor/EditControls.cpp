// The editor's buttons and drop-down lists, and how the pen and the keys reach them.
#include "views/editor/ImageEditView.h"

#include "media/common/Haptics.h"
#include "platform/Text.h"

namespace {

constexpr int kDroppedListHeight = 146;
constexpr int kDroppedEffectListHeight = 156;
constexpr RECT kFirstListPlace{0, 0, 100, 100};
constexpr std::int64_t kBytesPerMB = 1 << 20;

HFONT CreateListFont()
{
    return CreateFontIndirectW(
        {.lfHeight = 21, .lfWidth = 7, .lfWeight = 550, .lfOutPrecision = 6, .lfQuality = 6, .lfFaceName = u"Tahoma"});
}

void MoveList(HWND list, const RECT& closed, int droppedHeight)
{
    MoveWindow(list, RECT::At(closed.Origin(), {closed.Width(), ScaleY(droppedHeight)}), true);
}

void FillList(HWND list, const std::vector<std::u16string>& rows, int selection)
{
    SendMessage(list, CB_RESETCONTENT);
    for (const std::u16string& row : rows)
        AddListRow(list, row);
    SetListSelection(list, selection);
}

std::u16string EffectRow(UINT nameId, bool on)
{
    return Format(u"%-2s: %s", LoadText(on ? IDS_ON : IDS_OFF), LoadText(nameId));
}

} // namespace

void CImageEditView::CreateControls()
{
    m_hListFont.reset(CreateListFont());
    m_hModeList = CreateList(IDC_RESIZE_MODE);
    m_hSizeList = CreateList(IDC_RESIZE_SIZE);
    m_hEffectList = CreateList(IDC_EFFECT);
    std::ranges::transform(kToolButtons, m_apButtons.begin(), [&](const ToolButton& button) {
        return CCeBitBT::Make(m_hWnd, button.id, button.bitmaps.normal, button.bitmaps.selected);
    });
}

HWND CImageEditView::CreateList(int id)
{
    const HWND list = CreateWindowExW(0, u"combobox", {}, WS_CHILD | WS_VSCROLL | WS_TABSTOP | CBS_DROPDOWNLIST,
                                      kFirstListPlace, m_hWnd, id);
    if (list) {
        SetWindowLong(list, GWL_USERDATA, reinterpret_cast<LPARAM>(this));
        m_pfnListProc = SubclassWindow(list, ListProc);
        SendMessage(list, WM_SETFONT, reinterpret_cast<WPARAM>(m_hListFont.get()));
    }
    return list;
}

void CImageEditView::MoveControls() const
{
    MoveList(m_hModeList, m_Layout.modeList, kDroppedListHeight);
    MoveList(m_hSizeList, m_Layout.sizeList, kDroppedListHeight);
    MoveList(m_hEffectList, m_Layout.effectList, kDroppedEffectListHeight);
    for (std::size_t i = 0; i < kToolButtons.size(); ++i) {
        const auto& places = HasSlider(kToolButtons[i].tool) ? m_Layout.stepButtons : m_Layout.turnButtons;
        m_apButtons[i]->Move(places[kToolButtons[i].control]);
    }
}

void CImageEditView::OnDrawItem(const DRAWITEMSTRUCT& item) const
{
    for (std::size_t i = 0; i < kToolButtons.size(); ++i) {
        if (kToolButtons[i].id == item.CtlID && m_apButtons[i])
            m_apButtons[i]->OnDrawItem(item);
    }
}

void CImageEditView::SelectEditTool(EditTool tool)
{
    m_nCurTool = tool;
    m_EditInfo.SetSelectedTool(tool);
    LeaveControls();

    for (std::size_t i = 0; i < kToolButtons.size(); ++i)
        kToolButtons[i].tool == tool ? m_apButtons[i]->Show() : m_apButtons[i]->Hide();
    if (tool == EDIT_TOOL_RESIZE) {
        FillResizeModes();
        FillSizes();
    } else if (tool == EDIT_TOOL_EFFECT) {
        FillEffectList();
    }
    ShowWindow(m_hModeList, tool == EDIT_TOOL_RESIZE ? SW_SHOW : SW_HIDE);
    ShowWindow(m_hSizeList, tool == EDIT_TOOL_RESIZE ? SW_SHOW : SW_HIDE);
    ShowWindow(m_hEffectList, tool == EDIT_TOOL_EFFECT ? SW_SHOW : SW_HIDE);
}

// What the lists hold

void CImageEditView::FillResizeModes() const
{
    FillList(m_hModeList, {LoadText(IDS_PIXELS), LoadText(IDS_PERCENT)}, m_EditInfo.GetResizeMode());
}

void CImageEditView::FillSizes()
{
    const SaveFormat format = GetSaveFormat(m_EditInfo.GetSourcePath());
    std::optional<std::int64_t> room;
    if (format == SAVE_FORMAT_BMP || format == SAVE_FORMAT_PNG)
        room = GetFreeStoreMB() * kBytesPerMB;
    m_aSizeRows = ListOutputSizes(m_EditInfo.GetResizeMode(), GetSourceSize(), room);

    std::vector<std::u16string> texts;
    std::ranges::transform(m_aSizeRows, std::back_inserter(texts), &SizeRow::text);
    FillList(m_hSizeList, texts, m_EditInfo.GetSizeIndex());
    OnSizeSelected();
}

void CImageEditView::FillEffectList() const
{
    const EditEffectFlags flags = m_EditInfo.GetEffectFlags();
    FillList(m_hEffectList,
             {EffectRow(IDS_NO_EFFECT, false), EffectRow(IDS_NEGATIVE, flags.nNegative),
              EffectRow(IDS_GRAY_SCALE, flags.nGrayScale), EffectRow(IDS_SEPIA, flags.nSepia)},
             m_EditInfo.GetEffectChoice());
}

void CImageEditView::OnComboCommand(int id)
{
    if (id == IDC_RESIZE_MODE) {
        OnModeSelected();
    } else if (id == IDC_RESIZE_SIZE) {
        OnSizeSelected();
    } else if (id == IDC_EFFECT) {
        m_nControlIndex = GetListSelection(m_hEffectList);
        ApplyEditTool(EDIT_TOOL_EFFECT, m_nControlIndex);
    }
}

void CImageEditView::OnModeSelected()
{
    m_EditInfo.SetResizeMode(GetListSelection(m_hModeList) == RESIZE_BY_PERCENT ? RESIZE_BY_PERCENT : RESIZE_BY_PIXELS);
    m_EditInfo.SetSizeIndex(0);
    FillSizes();
}

// The picture is saved in the size that the list shows, and in no other.
void CImageEditView::OnSizeSelected()
{
    const int row = std::max(GetListSelection(m_hSizeList), 0);
    const SIZE size = m_aSizeRows[row].size;
    m_EditInfo.SetSizeIndex(row);
    m_EditInfo.SetOutputWidth(size.cx);
    m_EditInfo.SetOutputHeight(size.cy);
}

// The pen and the keys

void CImageEditView::OnPenDown(POINT pen)
{
    const auto* icon = std::ranges::find_if(m_Layout.tools, [&](const RECT& rect) { return PtInRect(rect, pen); });
    if (icon == m_Layout.tools.end()) {
        m_bInControls = true;
        return;
    }
    PlayTouchVibration(TOUCH_DOWN);
    SelectEditTool(static_cast<EditTool>(icon - m_Layout.tools.begin()));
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
    SelectEditTool(static_cast<EditTool>((m_nCurTool + change + kEditToolCount) % kEditToolCount));
}

void CImageEditView::EnterControls()
{
    if (std::exchange(m_bInControls, true))
        return;
    InvalidateRect(m_hWnd, nullptr, false);
    m_nControlIndex = kFirstControl;
    if (HasButtons(m_nCurTool))
        FocusButton(kFirstControl);
    else
        SetFocus(m_nCurTool == EDIT_TOOL_RESIZE ? m_hModeList : m_hEffectList);
}

void CImageEditView::LeaveControls()
{
    m_bInControls = false;
    m_nControlIndex = kNoControl;
    SetFocus(m_hWnd);
    InvalidateRect(m_hWnd, nullptr, false);
}

void CImageEditView::MoveButtonFocus()
{
    if (HasButtons(m_nCurTool))
        FocusButton(m_nControlIndex == kFirstControl ? kSecondControl : kFirstControl);
}

void CImageEditView::FocusButton(int control)
{
    m_nControlIndex = control;
    for (std::size_t i = 0; i < kToolButtons.size(); ++i) {
        if (kToolButtons[i].tool == m_nCurTool && kToolButtons[i].control == control)
            m_apButtons[i]->SetFocus();
    }
}

LRESULT CImageEditView::ListProc(HWND list, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto& view = *reinterpret_cast<CImageEditView*>(GetWindowLong(list, GWL_USERDATA));
    if (message == WM_KEYDOWN && view.OnListKey(list, wParam))
        return 0;
    return view.m_pfnListProc(list, message, wParam, lParam);
}

// False for a key that is the list's own.
bool CImageEditView::OnListKey(HWND list, WPARAM key)
{
    const bool dropped = SendMessage(list, CB_GETDROPPEDSTATE) != 0;
    if (key == VK_RETURN || (dropped && (key == VK_UP || key == VK_DOWN || key == VK_ESCAPE)))
        return false;

    const ScreenOrientation orientation = GetScreenOrientation();
    const bool sideways = key == VK_LEFT || key == VK_RIGHT;
    if (list == m_hModeList && (orientation == ORIENTATION_PORTRAIT ? sideways : key == VK_DOWN))
        SetFocus(m_hSizeList);
    else if (list == m_hSizeList && (sideways || (key == VK_UP && orientation == ORIENTATION_LANDSCAPE)))
        SetFocus(m_hModeList);
    else if (key == VK_DOWN || key == VK_ESCAPE)
        OnKeyDown(key);
    return true;
}
