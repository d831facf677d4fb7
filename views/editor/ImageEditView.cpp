// The editor's window: its life, its tool actions, the preview and the painting.
#include "views/editor/ImageEditView.h"

#include "media/common/Haptics.h"
#include "media/common/Log.h"
#include "media/imaging/Geometry.h"
#include "views/QMVConnector.h"

#include <algorithm>

namespace {

// The first button steps down, the second up.
int ChangeOf(int control)
{
    // Any other control gives 0, so the action key pressed on the tool strip changes neither the
    // rotation nor a step.
    return control == kFirstControl ? -1 : control == kSecondControl ? 1 : 0;
}

} // namespace

LRESULT CImageEditView::WndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto& view = ViewObject<CImageEditView>(hwnd, message, lParam);
    switch (message) {
    case WM_CREATE: view.OnCreate(); break;
    case WM_DESTROY: view.Finalize(); break;
    case WM_SIZE: return view.OnSizeView();
    case WM_ACTIVATE: return view.OnActivate(wParam);
    case WM_WININICHANGE: return view.OnWinIniChange();
    // Nothing is erased, because DrawView paints through a buffer and a cleared background would
    // show as flicker.
    case WM_ERASEBKGND: break;
    case WM_PAINT: view.DrawView(); break;
    case WM_DRAWITEM: view.OnDrawItem(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam)); break;
    case WM_COMMAND: view.OnCommand(wParam, reinterpret_cast<HWND>(lParam)); break;
    case WM_KEYDOWN: view.OnKeyDown(wParam); break;
    case WM_LBUTTONDOWN: view.OnPenDown(PenPoint(lParam)); break;
    // The save reports back by message: wParam tells whether it was in place, and lParam carries
    // the result.
    case WM_EV_SAVEDONE: view.OnSaveDone(wParam != 0, static_cast<HRESULT>(lParam)); break;
    default: return DefWindowProc(hwnd, message, wParam, lParam);
    }
    return 0;
}

// The controls must exist before Relayout, because MoveControls uses each button without a check.
void CImageEditView::OnCreate()
{
    CreateControls();
    Relayout(false);
}

// The order matters: the edit values are reset, the members are read from them and filled from the
// current item, and then the tool is selected, which may fill its lists from that size and path.
void CImageEditView::LoadContent()
{
    m_bReady = true;
    m_EditInfo.Reset();
    ResetMembers();
    SelectEditTool(m_nCurTool);
}

void CImageEditView::ResetMembers()
{
    m_nCurTool = m_EditInfo.GetSelectedTool();
    m_nControlIndex = m_EditInfo.GetControlIndex();
    // Gives null for a missing item as well as for one that is not an image. The size and path
    // then stay as Reset left them.
    auto* picture = dynamic_cast<CImageItem*>(m_ptCurrentItem);
    if (!picture)
        return;
    const SIZE size = picture->GetResolution();
    m_EditInfo.SetImageSize(size);
    m_EditInfo.SetSourcePath(picture->GetFullPath());
    g_ptLogger->Trace(u"CImageEditView::ResetMembers==> Image X=[%d], Image Y=[%d] ", size.cx, size.cy);
}

// Lets go of the pictures, then the controls, and calls the base class last. The lists are
// destroyed before their font, which they use until then.
void CImageEditView::Finalize()
{
    m_QMVConnector->ReleaseEditPicture();
    m_QMVConnector->ReleaseEditBitmap();
    m_apButtons = {};
    for (const HWND list : {m_hModeList, m_hSizeList, m_hEffectList})
        DestroyWindow(list);
    m_hListFont.reset();
    m_ptPreview.Reset();
    m_ptReplacement.reset();
    // From now on HasUnsavedChanges answers no, as the changes have gone with the preview.
    m_bModified = false;
    CExpandView::Finalize();
}

// Commands

void CImageEditView::OnCommand(WPARAM wParam, HWND control)
{
    const int id = LOWORD(wParam);
    // Saving and cancelling return at once, so they leave the focus state as it is.
    switch (id) {
    case IDOK:
    case IDM_EDITOR_OK: OnSave(); return;
    case IDM_CANCEL:
    case IDM_EDITOR_CANCEL: OnCancel(); return;
    case IDM_SAVE_AS: OnSaveAs(); return;
    default: break;
    }

    // A menu command carries no control window. One from a button or a list means that the user is
    // now among the controls, and the repaint, needed on the first such command only, takes the
    // highlight off the tool strip.
    if (control && !std::exchange(m_bInControls, true))
        InvalidateRect(m_hWnd, nullptr, false);
    // A list is acted on only when the user has settled on a row, not while moving through the
    // rows or after giving up.
    if (const auto* button = std::ranges::find(kActionButtons, id, &ActionButton::id); button != kActionButtons.end())
        OnButton(*button);
    else if (HIWORD(wParam) == CBN_SELENDOK)
        OnComboCommand(id);
}

void CImageEditView::OnButton(const ActionButton& button)
{
    PlayTouchVibration(TOUCH_UP);
    FocusButton(button.control);
    ApplyEditTool(button.tool, button.control);
}

void CImageEditView::ApplyEditTool(EditTool tool, int control)
{
    m_bModified = true;
    const int change = ChangeOf(control);
    switch (tool) {
    case EDIT_TOOL_FLIP:
        if (control != kNoControl)
            m_EditInfo.Flip(control == kFirstControl ? FLIP_HORIZONTAL : FLIP_VERTICAL);
        break;
    case EDIT_TOOL_ROTATE:
        // Adding a full turn keeps the sum from going negative: a quarter turn back from 0 gives
        // kFullTurn - kQuarterTurn, and a quarter turn on from there gives 0 again.
        m_EditInfo.SetRotation((m_EditInfo.GetRotation() + change * kQuarterTurn + kFullTurn) % kFullTurn);
        break;
    // The output size is set when a list row is chosen, and the preview is rendered without
    // resizing, so there is nothing to apply here.
    case EDIT_TOOL_RESIZE: break;
    case EDIT_TOOL_BRIGHTNESS:
    case EDIT_TOOL_CONTRAST: AdjustStep(tool, change); break;
    case EDIT_TOOL_EFFECT:
        if (control != kNoControl)
            m_EditInfo.ToggleEffect(static_cast<EffectChoice>(control));
        // The rows carry the on and off texts, so they have to be rebuilt after each change.
        FillEffectList();
        break;
    }
    RenderPreview();
}

int CImageEditView::GetStep(EditTool tool) const
{
    // Any tool but brightness is answered with the contrast, so callers should ask only for a tool
    // that has a slider.
    return tool == EDIT_TOOL_BRIGHTNESS ? m_EditInfo.GetBrightness() : m_EditInfo.GetContrast();
}

void CImageEditView::AdjustStep(EditTool tool, int change)
{
    const int step = GetStep(tool) + change;
    // A step past either end is dropped, and the value stays at the limit.
    if (std::abs(step) > kLargestStep)
        return;
    tool == EDIT_TOOL_BRIGHTNESS ? m_EditInfo.SetBrightness(step) : m_EditInfo.SetContrast(step);
    g_ptLogger->Trace(u"CImageEditView::AdjustContrast==>Percentage of adjust value is [%d], Step=[%d]", step, 0);
}

// Always from the untouched copy, so that no step wears the picture down.
void CImageEditView::RenderPreview()
{
    IBitmapImage* picture = m_QMVConnector->GetEditBitmap();
    // If there is no picture, or it cannot be copied, the previous preview stays on the screen.
    if (auto copy = picture ? CImageLib::CloneBitmap(*picture) : nullptr) {
        m_ptPreview = m_QMVConnector->GetImageLib()->ApplyEditInfoNoResize(std::move(copy), m_EditInfo);
        InvalidateRect(m_hWnd, nullptr, false);
    }
}

// Layout and painting

void CImageEditView::Relayout(bool /*full*/)
{
    // Must come first, as MoveControls reads the rectangles that it works out.
    Layout();
    MoveControls();
}

LRESULT CImageEditView::OnSizeView()
{
    Relayout(false);
    return 0;
}

void CImageEditView::Layout()
{
    const SIZE client = GetClientRect(m_hWnd).Size();
    const UINT strip = IsLandscape() ? IDB_TAB_BAR_LANDSCAPE : IDB_TAB_BAR;
    // One bitmap stands for each group: the contrast icon for the tools, the horizontal flip for
    // the turn buttons and the minus for the step buttons. Bitmaps of one group therefore need
    // equal sizes.
    m_Layout = LayOutEditor({}, client,
                            {.banner = GetBannerRect(client.cx).Height(),
                             .toolStrip = GetBitmapRect(strip).Height(),
                             .toolIcon = GetBitmapRect(kTools[EDIT_TOOL_CONTRAST].Icons().normal).Size(),
                             .turnButton = GetBitmapRect(IDB_FLIP_HORIZONTAL).Size(),
                             .stepButton = GetBitmapRect(IDB_MINUS).Size(),
                             .slider = GetBitmapRect(IDB_SLIDER).Size()});
}

void CImageEditView::DrawView() const
{
    const BufferedPaint paint(m_hWnd);
    const HDC dc = paint.Dc();
    DrawToolsMenu(dc);
    DrawToolPanel(dc);
    DrawBox(dc, m_Layout.m_rcFrame, kFrameColor);

    // Until the first action there is no preview, and the unedited picture is shown.
    const ComPtr<IBitmapImage> picture = m_ptPreview ? m_ptPreview.Get() : m_QMVConnector->GetEditBitmap();
    if (picture)
        picture.As<IImage>()->Draw(dc, PlacePreview(m_Layout.m_rcFrame, picture->GetSize()));
}

void CImageEditView::DrawToolsMenu(HDC dc) const
{
    const RECT& strip = m_Layout.m_rcToolStrip;
    FillSolidRect(dc, RECT::At(strip.Origin(), {strip.Width(), 1}), kFrameColor);
    for (int tool = 0; tool < kEditToolCount; ++tool) {
        const BitmapPair& icons = kTools[tool].Icons();
        // The tool is highlighted only while the keys act on the strip. Once the focus is among
        // the controls, the banner title still names the current tool.
        const bool selected = tool == m_nCurTool && !m_bInControls;
        DrawTransparentBitmap(dc, selected ? icons.selected : icons.normal, m_Layout.m_aTools[tool].Origin());
    }
}

void CImageEditView::DrawToolPanel(HDC dc) const
{
    DrawBanner(dc, m_Layout.m_rcBanner, LoadText(kTools[m_nCurTool].title), FW_BOLD);
    // Steps run from -kLargestStep to kLargestStep. Adding kLargestStep shifts them to start at 0,
    // so an unchanged picture puts the slider in the middle.
    if (HasSlider(m_nCurTool))
        DrawSlider(dc, m_Layout.m_rcSlider, GetStep(m_nCurTool) + kLargestStep, 2 * kLargestStep);
}
