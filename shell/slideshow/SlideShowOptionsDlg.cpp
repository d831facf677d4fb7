/*
 * Fills the lists of a modal dialog from the shared slide show settings and writes the selections
 * back when the user is done. Show hands the object to DialogProc, which finds it again for each
 * message and passes start-up and commands on to it. The row order is part of the logic: for
 * repeat, effect and direction the row index is itself the setting's value, while a duration goes
 * through a table. Cancelling leaves the settings as they were.
 */
#include "shell/slideshow/SlideShowOptionsDlg.h"

#include "media/common/CommonUtils.h"
#include "media/common/Drawing.h"
#include "media/common/WindowObject.h"
#include "platform/Controls.h"
#include "platform/Shell.h"
#include "platform/Text.h"
#include "resources/ResourceIds.h"
#include "shell/slideshow/SlideShowSettings.h"
#include "views/slideshow/Transitions.h"

#include <algorithm>
#include <array>

namespace {

// Seconds, in row order: row 1 is 5 seconds. InitControls and ApplySettings both translate through
// this table.
constexpr std::array kDurations{3, 5, 10};
constexpr int kTitlePoints = 12;
constexpr RECT kTitleRect{10, 0, 100, 25};

int GetSelection(HWND dialog, int list)
{
    return GetListSelection(GetDlgItem(dialog, list));
}

// A show in random order has no end at which to repeat.
void EnableRepeat(HWND dialog)
{
    // The selection is read back from the list, so the direction list must be filled and selected
    // before this runs.
    EnableWindow(GetDlgItem(dialog, IDC_REPEAT), GetSelection(dialog, IDC_DIRECTION) != DIRECTION_RANDOM);
}

void PaintTitle(HWND dialog)
{
    const PaintDC paint(dialog);
    // Declared after the DC, so it is destroyed first, while the DC that it was selected into
    // still exists.
    const SelectedFont font(paint.Dc(), CreatePointFont(paint.Dc(), kTitlePoints, kFace, FW_SEMIBOLD));
    SetBkMode(paint.Dc(), TRANSPARENT);
    SetTextColor(paint.Dc(), kBlack);
    DrawLine(paint.Dc(), LoadText(IDS_OPTIONS),
             {ScaleX(kTitleRect.left), kTitleRect.top, ScaleX(kTitleRect.right), ScaleY(kTitleRect.bottom)});
    DrawHeaderLine(paint.Dc());
}

} // namespace

CSlideShowOptionsDlg::CSlideShowOptionsDlg() : m_ptSettings(CSlideShowSettings::getInstance()) {}

void CSlideShowOptionsDlg::Show(bool show, HWND owner)
{
    // The object travels as the dialog's init parameter and reaches DialogProc in the lParam of
    // WM_INITDIALOG. With show false nothing happens; an open dialog is not closed.
    if (show)
        DialogBoxIndirectParamW(FindDialogResource(g_hInstance, IDD_SLIDESHOW_OPTIONS), owner, DialogProc, this);
}

bool CSlideShowOptionsDlg::DialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto& options = WindowObject<CSlideShowOptionsDlg>(dialog, message, lParam);
    switch (message) {
    case WM_INITDIALOG: options.OnInitDialog(dialog); return true;
    case WM_COMMAND: return options.OnCommand(dialog, wParam);
    case WM_PAINT: PaintTitle(dialog); return false;
    default: return false;
    }
}

void CSlideShowOptionsDlg::OnInitDialog(HWND dialog) const
{
    SHInitDialog(dialog, SHIDIF_DONEBUTTON | SHIDIF_SIZEDLG | SHIDIF_SIPDOWN);
    InitControls(dialog);
    CreateMenuBarEx(dialog, IDR_BAR_DONE_CANCEL);
}

void CSlideShowOptionsDlg::InitControls(HWND dialog) const
{
    HWND repeat = GetDlgItem(dialog, IDC_REPEAT);
    // On comes first because REPEAT_ON is 0, and the setting is used as the row index.
    for (const UINT text : {IDS_ON, IDS_OFF})
        AddListRow(repeat, LoadText(text));
    SetListSelection(repeat, m_ptSettings->GetRepeat());

    HWND duration = GetDlgItem(dialog, IDC_DURATION);
    for (const int seconds : kDurations)
        AddListRow(duration, Format(u"%d %s", seconds, LoadText(IDS_SEC)));
    // A duration of 5 selects row 1; one that is not in the table, such as 7, selects -1.
    const auto* const listed = std::ranges::find(kDurations, m_ptSettings->GetDuration());
    SetListSelection(duration, listed == kDurations.end() ? -1 : static_cast<int>(listed - kDurations.begin()));

    HWND effects = GetDlgItem(dialog, IDC_TRANSITION);
    // Rows are added in the order of the effect numbers, so that row and effect number are the
    // same.
    for (UINT effect = 0; effect < kEffectCount; ++effect)
        AddListRow(effects, LoadText(GetEffectNameId(effect)));
    SetListSelection(effects, m_ptSettings->GetTransitionEffect());

    HWND direction = GetDlgItem(dialog, IDC_DIRECTION);
    for (const UINT text : {IDS_FORWARD, IDS_BACKWARD, IDS_RANDOM})
        AddListRow(direction, LoadText(text));
    SetListSelection(direction, m_ptSettings->GetDirection());
    EnableRepeat(dialog);
}

bool CSlideShowOptionsDlg::OnCommand(HWND dialog, WPARAM wParam)
{
    switch (LOWORD(wParam)) {
    case IDOK:
    // Both ways of accepting save first and then close like a cancel. The dialog's result is the
    // same either way, and Show ignores it.
    case IDM_DONE: ApplySettings(dialog); [[fallthrough]];
    case IDCANCEL:
    case IDM_CANCEL: EndDialog(dialog, IDCANCEL); return true;
    case IDC_DIRECTION: EnableRepeat(dialog); return true;
    default: return false;
    }
}

void CSlideShowOptionsDlg::ApplySettings(HWND dialog)
{
    // Negative when no row is selected, which must not index the table; the last entry, 10
    // seconds, is stored then.
    const int duration = GetSelection(dialog, IDC_DURATION);
    // A disabled list keeps its selection, so the repeat choice survives a change to random order.
    m_ptSettings->SetRepeat(static_cast<SlideShowRepeat>(GetSelection(dialog, IDC_REPEAT)));
    m_ptSettings->SetDuration(duration < 0 ? kDurations.back() : kDurations[duration]);
    m_ptSettings->SetTransitionEffect(GetSelection(dialog, IDC_TRANSITION));
    m_ptSettings->SetDirection(static_cast<SlideShowDirection>(GetSelection(dialog, IDC_DIRECTION)));
    // The setters change only the object in memory; this is what makes the choices last.
    m_ptSettings->Save();
}
