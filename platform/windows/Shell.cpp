/*
 * Maps the shell and input-method calls onto flags of the window and onto Qt's input method. The
 * done button and full-screen calls end in RefreshBars, so that the bars follow the changed flags.
 * Whether the keyboard is up is asked of Qt; between activations it is remembered only in the
 * caller's SHACTIVATEINFO.
 */
#include "platform/Shell.h"

#include "platform/Controls.h"
#include "platform/windows/Screen.h"

#include <QGuiApplication>
#include <QInputMethod>

using namespace platform;

bool SHDoneButton(HWND hwnd, DWORD state)
{
    const WindowPtr window = Lookup(hwnd);
    if (!window)
        return false;
    if (state & SHDB_SHOW)
        window->exStyle |= WS_EX_CAPTIONOKBTN;
    else if (state & SHDB_HIDE)
        window->exStyle &= ~WS_EX_CAPTIONOKBTN;
    RefreshBars();
    return true;
}

bool SHFullScreen(HWND hwnd, DWORD state)
{
    // A child's handle works too, as the flag is kept on its top-level window.
    const WindowPtr window = TopLevelOf(hwnd);
    if (!window)
        return false;
    if (state & (SHFS_HIDETASKBAR | SHFS_SHOWTASKBAR))
        window->fullScreen = (state & SHFS_HIDETASKBAR) != 0;
    RefreshBars();
    return true;
}

bool SHInitDialog(HWND dialog, DWORD flags)
{
    const WindowPtr window = Lookup(dialog);
    if (!window)
        return false;
    if (flags & SHIDIF_DONEBUTTON)
        SHDoneButton(dialog, SHDB_SHOW);
    if (flags & SHIDIF_SIPDOWN)
        SipShowIM(SIPF_OFF);
    if (flags & SHIDIF_SIZEDLG) {
        // The caption has to go before the move, because MoveWindow works out the size in WM_SIZE
        // from the style.
        window->style &= ~WS_CAPTION;
        MoveWindow(dialog, AreaBetweenBars(), true);
    }
    return true;
}

void SHHandleWMActivate(HWND, WPARAM wParam, SHACTIVATEINFO& info)
{
    // Losing activation notes whether the keyboard was up, and gaining it restores that state.
    if (LOWORD(wParam) == WA_INACTIVE)
        info.fSipUp = QGuiApplication::inputMethod()->isVisible();
    else
        SipShowIM(info.fSipUp ? SIPF_ON : SIPF_OFF);
}

// The host's keyboard lies outside the phone's screen, so no window has to make room for it.
void SHHandleWMSettingChange(HWND, WPARAM, SHACTIVATEINFO& info)
{
    info.fSipUp = QGuiApplication::inputMethod()->isVisible();
}

void SipShowIM(DWORD state)
{
    QGuiApplication::inputMethod()->setVisible(state == SIPF_ON);
}

HIMC ImmGetContext(HWND edit)
{
    // The context is the edit's own handle in another type, which ImmGetOpenStatus turns back.
    return IsWindow(edit) ? reinterpret_cast<HIMC>(edit) : nullptr;
}

bool ImmGetOpenStatus(HIMC context)
{
    const WindowPtr edit = Lookup(reinterpret_cast<HWND>(context));
    return edit && edit->widget && edit->widget->testAttribute(Qt::WA_InputMethodEnabled);
}

bool ImmNotifyIME(HIMC context, DWORD action, DWORD index)
{
    if (!context || action != NI_COMPOSITIONSTR || index != CPS_COMPLETE)
        return false;
    QGuiApplication::inputMethod()->commit();
    return true;
}
