// The editor's buttons and drop-down lists, and what the lists hold.
#include "views/editor/ImageEditView.h"

#include "platform/Text.h"

#include <algorithm>

namespace {

// Used as the window height of a list, which for a combobox takes in the dropped part as well as
// the closed field.
constexpr int kDroppedListHeight = 146;
constexpr int kDroppedEffectListHeight = 156;
// Holds just until MoveControls gives each list its real place, which OnCreate brings about right
// after the lists are made.
constexpr RECT kFirstListPlace{0, 0, 100, 100};
// Kept in 64 bits so that the product with the free megabytes cannot overflow an int: 4096 MB is
// already 2^32 bytes.
constexpr std::int64_t kBytesPerMB = 1 << 20;

HFONT CreateListFont()
{
    return CreateFontIndirectW(
        {.lfHeight = 21, .lfWidth = 7, .lfWeight = 550, .lfOutPrecision = 6, .lfQuality = 6, .lfFaceName = u"Tahoma"});
}

// The layout gives a list as it looks when closed. Its origin and width are used as they are, but
// the height is replaced, since a combobox window given the closed height would have no room to
// drop its rows.
void MoveList(HWND list, const RECT& closed, int droppedHeight)
{
    MoveWindow(list, RECT::At(closed.Origin(), {closed.Width(), ScaleY(droppedHeight)}), true);
}

// Buttons of different tools can share a place, so the pairs must not be shown together;
// SelectEditTool sees to that by hiding all of them first.
RECT PlaceOf(const ActionButton& button, const EditLayout& layout)
{
    const bool first = button.control == kFirstControl;
    if (HasSlider(button.tool))
        return first ? layout.m_rcButtonC : layout.m_rcButtonD;
    return first ? layout.m_rcButtonA : layout.m_rcButtonB;
}

// The old rows are cleared first, or the new ones would be added below them. The selection comes
// last because clearing the list loses it.
void FillList(HWND list, const std::vector<std::u16string>& rows, int selection)
{
    SendMessage(list, CB_RESETCONTENT);
    for (const std::u16string& row : rows)
        AddListRow(list, row);
    SetListSelection(list, selection);
}

// The state text is padded on the right to at least two characters, so that shorter and longer
// states line up.
std::u16string EffectRow(UINT nameId, bool on)
{
    return Format(u"%-2s: %s", LoadText(on ? IDS_ON : IDS_OFF), LoadText(nameId));
}

} // namespace

// The font comes first because CreateList hands it to each list. The lists go on using that one
// font, so it must live until they are destroyed.
void CImageEditView::CreateControls()
{
    m_hListFont.reset(CreateListFont());
    m_hModeList = CreateList(IDC_RESIZE_MODE, ModeListProc);
    m_hSizeList = CreateList(IDC_RESIZE_SIZE, SizeListProc);
    m_hEffectList = CreateList(IDC_EFFECT, EffectListProc);
    // Button i is made from entry i of kActionButtons. Moving, showing and focusing all pair the
    // two arrays by this index, so the order must stay the same.
    std::ranges::transform(kActionButtons, m_apButtons.begin(), [&](const ActionButton& button) {
        return CCeBitBT::Make(m_hWnd, button.id, button.bitmaps.normal, button.bitmaps.selected);
    });
}

HWND CImageEditView::CreateList(int id, WNDPROC procedure)
{
    // Created without WS_VISIBLE, so a list stays hidden until its tool is selected.
    const HWND list = CreateWindowExW(0, u"combobox", {}, WS_CHILD | WS_VSCROLL | WS_TABSTOP | CBS_DROPDOWNLIST,
                                      kFirstListPlace, m_hWnd, id);
    if (list) {
        // The pointer must be stored before the procedure is replaced, because the new procedure
        // finds its editor through it for each message, the WM_SETFONT below included.
        SetWindowLong(list, GWL_USERDATA, reinterpret_cast<LPARAM>(this));
        // One member serves the three lists, as they are of the same window class and so share the
        // same original procedure.
        m_pfnListProc = SubclassWindow(list, procedure);
        SendMessage(list, WM_SETFONT, reinterpret_cast<WPARAM>(m_hListFont.get()));
    }
    return list;
}

void CImageEditView::MoveControls() const
{
    MoveList(m_hModeList, m_Layout.m_rcModeList, kDroppedListHeight);
    MoveList(m_hSizeList, m_Layout.m_rcSizeList, kDroppedListHeight);
    MoveList(m_hEffectList, m_Layout.m_rcEffectList, kDroppedEffectListHeight);
    for (std::size_t i = 0; i < kActionButtons.size(); ++i)
        m_apButtons[i]->Move(PlaceOf(kActionButtons[i], m_Layout));
}

void CImageEditView::OnDrawItem(const DRAWITEMSTRUCT& item) const
{
    // Entries are null until CreateControls has stored them and again after Finalize, and a draw
    // request can come in between, hence the check.
    for (const auto& button : m_apButtons) {
        if (button && button->GetControlId() == item.CtlID)
            button->OnDrawItem(item);
    }
}

void CImageEditView::SelectEditTool(EditTool tool)
{
    m_nCurTool = tool;
    m_EditInfo.SetSelectedTool(tool);
    // Takes the focus back to the editor window before the old tool's controls are hidden, so that
    // the keys do not stay with an invisible control. It also repaints the strip and the banner
    // for the new tool.
    LeaveControls();

    HideToolControls();
    for (std::size_t i = 0; i < kActionButtons.size(); ++i) {
        if (kActionButtons[i].tool == tool)
            m_apButtons[i]->Show();
    }
    if (tool == EDIT_TOOL_RESIZE)
        ShowResizeControls();
    else if (tool == EDIT_TOOL_EFFECT)
        ShowEffectList();
}

void CImageEditView::HideToolControls() const
{
    for (const HWND list : {m_hModeList, m_hSizeList, m_hEffectList})
        ShowWindow(list, SW_HIDE);
    for (const auto& button : m_apButtons)
        button->Hide();
}

void CImageEditView::ShowResizeControls()
{
    FillResizeModes();
    FillSizes();
    ShowWindow(m_hModeList, SW_SHOW);
    ShowWindow(m_hSizeList, SW_SHOW);
}

void CImageEditView::ShowEffectList() const
{
    FillEffectList();
    ShowWindow(m_hEffectList, SW_SHOW);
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
    // For these two formats the free storage, in bytes, is passed on as a limit; for any other
    // format the limit stays empty.
    if (format == SAVE_FORMAT_BMP || format == SAVE_FORMAT_PNG)
        room = GetFreeStoreMB() * kBytesPerMB;
    // Row i of this vector must match row i of the list, because OnSizeSelected looks the size up
    // by the list's selection.
    m_aSizeRows = ListOutputSizes(m_EditInfo.GetResizeMode(), GetSourceSize(), room);

    std::vector<std::u16string> texts;
    std::ranges::transform(m_aSizeRows, std::back_inserter(texts), &SizeRow::text);
    FillList(m_hSizeList, texts, m_EditInfo.GetSizeIndex());
    // Called directly so that the output size follows the newly filled list even when the user
    // picks nothing.
    OnSizeSelected();
}

void CImageEditView::FillEffectList() const
{
    const EditEffectFlags flags = m_EditInfo.GetEffectFlags();
    // The row number is later cast to an EffectChoice by ApplyEditTool, so the rows must stay in
    // the order of that enum. The first row is no switch and is shown as off whatever the flags
    // are.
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
        // The chosen row becomes the control index, so the action key pressed later on the editor
        // window would apply the same row.
        m_nControlIndex = GetListSelection(m_hEffectList);
        ApplyEditTool(EDIT_TOOL_EFFECT, m_nControlIndex);
    }
}

void CImageEditView::OnModeSelected()
{
    m_EditInfo.SetResizeMode(GetListSelection(m_hModeList) == RESIZE_BY_PERCENT ? RESIZE_BY_PERCENT : RESIZE_BY_PIXELS);
    // An index from the other mode's rows has no meaning here, so the choice goes back to the
    // first row before the list is refilled.
    m_EditInfo.SetSizeIndex(0);
    FillSizes();
}

// The picture is saved in the size that the list shows, and in no other.
void CImageEditView::OnSizeSelected()
{
    // A negative selection, meaning that no row is chosen, counts as the first row.
    const int row = std::max(GetListSelection(m_hSizeList), 0);
    const SIZE size = m_aSizeRows[row].size;
    m_EditInfo.SetSizeIndex(row);
    m_EditInfo.SetOutputWidth(size.cx);
    m_EditInfo.SetOutputHeight(size.cy);
}
