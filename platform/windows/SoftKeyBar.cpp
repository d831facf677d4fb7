/*
 * Keeps the two soft keys of a window in an invisible child window, whose state is the pair of
 * keys. SHCreateMenuBar fills it from a resource, SHFindMenuBar finds it again among the children,
 * and PressSoftKey acts on the bar of the window in front. The menus loaded for the keys are freed
 * when the bar receives WM_DESTROY.
 */
#include "platform/windows/SoftKeyBar.h"

#include "platform/Shell.h"
#include "platform/windows/Activation.h"
#include "platform/windows/Menu.h"
#include "platform/windows/Screen.h"

#include <array>

using namespace platform;

namespace {

using SoftKeys = std::array<SoftKey, 2>;

SoftKeys* KeysOf(HWND bar)
{
    const WindowPtr window = Lookup(bar);
    return window ? window->As<SoftKeys>() : nullptr;
}

SoftKey LoadKey(HINSTANCE instance, const SoftKeyTemplate& key)
{
    return {LoadStringW(instance, key.textId), key.command, LoadMenu(instance, key.menuId), true};
}

LRESULT BarProcedure(HWND bar, UINT message, WPARAM, LPARAM lParam)
{
    const SoftKeys* keys = KeysOf(bar);
    // No keys are there yet during WM_CREATE and the first WM_SIZE, since the state is set after
    // creation; the loop then runs over two empty keys.
    for (const SoftKey& key : keys ? *keys : SoftKeys()) {
        if (message == WM_DESTROY)
            DestroyMenu(key.menu);
        else if (message == SHCMBM_GETSUBMENU && key.command == lParam)
            return reinterpret_cast<LRESULT>(GetSubMenu(key.menu, 0));
    }
    return 0;
}

// The bar on the screen belongs to the shell; this window only holds the keys for it.
QWidget* MakeNoWidget(Window&, QWidget*)
{
    return nullptr;
}

RECT BarRect()
{
    RECT bar = ScreenRect();
    bar.top = bar.bottom - kShellBarHeight;
    return bar;
}

} // namespace

SoftKey platform::SoftKeyOf(HWND owner, int key)
{
    const SoftKeys* keys = KeysOf(SHFindMenuBar(owner));
    return keys ? keys->at(key) : SoftKey();
}

void platform::PressSoftKey(int key)
{
    const WindowPtr front = FrontWindow();
    // A full-screen window yields an empty key, which is disabled, so the press does nothing.
    const SoftKey pressed = front && !front->fullScreen ? SoftKeyOf(front->handle, key) : SoftKey();
    if (!pressed.enabled)
        return;
    if (const HMENU popup = GetSubMenu(pressed.menu, 0)) {
        // Sent before the menu opens, so that the program can still adjust its items.
        SendMessage(front->handle, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(popup), pressed.command);
        const RECT bar = BarRect();
        TrackMenu(popup, front->handle, {key == kLeftSoftKey ? bar.left : bar.right, bar.top}, MenuOpens::Upwards);
    } else {
        SendMessage(front->handle, WM_COMMAND, pressed.command);
    }
}

bool SHCreateMenuBar(SHMENUBARINFO& info)
{
    const SoftKeyBarResource* resource = FindSoftKeyBarResource(info.hInstRes, info.nToolBarId);
    info.hwndMB = nullptr;
    // Id 0 asks for a bar without keys and succeeds; any other id needs a resource.
    if (info.nToolBarId != 0 && !resource)
        return false;
    // BarRect is in screen coordinates, but a child is placed within its parent's client area.
    // With that area starting at y = 26, a bar at 294 is stored at 268.
    const POINT origin = ClientToScreen(info.hwndParent, {});
    info.hwndMB = CreateWindowOfClass({u"softkeys", BarProcedure, MakeNoWidget}, 0, {}, WS_CHILD,
                                      BarRect().Moved(-origin.x, -origin.y), info.hwndParent);
    if (!info.hwndMB)
        return false;
    Lookup(info.hwndMB)->state =
        resource ? SoftKeys{LoadKey(info.hInstRes, resource->left), LoadKey(info.hInstRes, resource->right)}
                 : SoftKeys();
    RefreshBars();
    return true;
}

HWND SHFindMenuBar(HWND owner)
{
    // Children come in order of their handles, which grow, so the last match is the newest bar.
    HWND newest = nullptr;
    for (const WindowPtr& child : ChildrenOf(owner)) {
        if (child->As<SoftKeys>() && !child->dying)
            newest = child->handle;
    }
    return newest;
}

bool SHEnableSoftkey(HWND bar, int key, bool enable)
{
    SoftKeys* keys = KeysOf(bar);
    if (!keys || (key != kLeftSoftKey && key != kRightSoftKey))
        return false;
    (*keys)[key].enabled = enable && (*keys)[key].command != 0;
    RefreshBars();
    return true;
}
