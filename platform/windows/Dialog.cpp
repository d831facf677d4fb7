/*
 * Builds dialogs out of ordinary windows and runs them until a result is set. A state object kept
 * in the window holds the caller's procedure and the result. DialogProcedure passes messages to
 * the caller only once OpenDialog has marked that state, so the order is to create the window, add
 * the controls, then open it. EndDialog merely stores a result, which ends the wait in RunDialog.
 * Keys come through HandleDialogKey, which turns them into WM_COMMAND messages or focus moves
 * before a control sees them.
 */
#include "platform/windows/Dialog.h"

#include "platform/Graphics.h"
#include "platform/windows/Look.h"
#include "platform/windows/MessageQueue.h"
#include "platform/windows/Screen.h"

using namespace platform;

namespace {

// A dialog unit is a quarter of the width and an eighth of the height of the dialog font's average character.
constexpr SIZE kCharacter{6, 13};
constexpr SIZE kUnitsPerCharacter{4, 8};

struct DialogState {
    DLGPROC procedure;
    bool initialised = false;
    // Empty while the dialog runs. Any number may be a result, 0 included, so none of them can
    // stand for "not yet".
    std::optional<int> result;
};

// Null once the handle no longer names a window, so callers test it before use.
DialogState* StateOf(HWND dialog)
{
    const WindowPtr window = Lookup(dialog);
    return window ? window->As<DialogState>() : nullptr;
}

LRESULT DialogProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    const DialogState* state = StateOf(dialog);
    // The caller's procedure hears nothing while the window and its controls are being set up;
    // WM_INITDIALOG is its first message. When it returns 0, the message goes on to the defaults
    // below.
    if (state && state->initialised && state->procedure(dialog, message, wParam, lParam))
        return 1;
    // Closing is only a request: the procedure gets a Cancel command and decides itself whether to
    // call EndDialog.
    if (message == WM_CLOSE)
        return SendMessage(dialog, WM_COMMAND, IDCANCEL);
    return DefWindowProc(dialog, message, wParam, lParam);
}

// Converts the four edges rather than a position and a size, so two items that share an edge in
// units still share it after rounding. Where ForDpi changes nothing, 40 units across are 40 * 6 /
// 4 = 60 pixels, and 40 units down are 40 * 13 / 8 = 65.
RECT ToPixels(const RECT& units)
{
    const auto x = [](LONG value) { return MulDiv(value, look::ForDpi(kCharacter.cx), kUnitsPerCharacter.cx); };
    const auto y = [](LONG value) { return MulDiv(value, look::ForDpi(kCharacter.cy), kUnitsPerCharacter.cy); };
    return {x(units.left), y(units.top), x(units.right), y(units.bottom)};
}

// Moves the focus to the next control that takes it; to the first from anywhere else.
void MoveFocus(HWND dialog, HWND from, bool backwards)
{
    std::vector<WindowPtr> stops = ChildrenOf(dialog);
    std::erase_if(stops, [](const WindowPtr& c) { return !(c->style & WS_TABSTOP) || !c->shown || !c->enabled; });
    if (stops.empty())
        return;
    // Reversing the list lets the same search serve both directions. With stops A, B and C, going
    // back from A searches C, B, A, runs off the end and wraps round to C.
    if (backwards)
        std::ranges::reverse(stops);
    auto next = std::ranges::find(stops, from, &Window::handle);
    if (next == stops.end() || ++next == stops.end())
        next = stops.begin();
    SetFocus((*next)->handle);
}

// The first button with the default style wins. Without one the answer is IDOK, even if the dialog
// has no control with that id.
int DefaultButton(HWND dialog)
{
    for (const WindowPtr& control : ChildrenOf(dialog)) {
        if (control->kind.name == u"button" && (control->style & BS_DEFPUSHBUTTON))
            return control->id;
    }
    return IDOK;
}

} // namespace

UniqueWindow platform::CreateDialogWindow(HWND owner, std::u16string_view title, SIZE client, DLGPROC procedure)
{
    // The client area grows by a border on each side and, in height only, by the caption.
    const SIZE size{client.cx + 2 * look::kBorder, client.cy + 2 * look::kBorder + look::CaptionHeight()};
    const SIZE screen = ScreenRect().Size();
    const RECT place = RECT::At({(screen.cx - size.cx) / 2, (screen.cy - size.cy) / 2}, size);
    const WindowClass kind{.name = u"Dialog", .procedure = DialogProcedure, .background = GetStockObject(WHITE_BRUSH)};
    UniqueWindow dialog(CreateWindowOfClass(kind, 0, title, WS_POPUP | WS_CAPTION, place, owner));
    if (const WindowPtr window = Lookup(dialog.get())) {
        window->state = DialogState{procedure};
        // HandleDialogKey works only in a top-level window with this mark.
        window->modal = true;
    }
    return dialog;
}

HWND platform::AddControl(HWND dialog, std::u16string_view className, std::u16string_view text, const RECT& place,
                          int id, DWORD style)
{
    return CreateWindowExW(0, className, text, style | WS_CHILD | WS_VISIBLE, place, dialog, id);
}

void platform::OpenDialog(HWND dialog, void* parameter)
{
    const WindowPtr window = Lookup(dialog);
    if (!window)
        return;
    // Must come before WM_INITDIALOG is sent, or DialogProcedure would withhold that message from
    // the caller. The dialog must come from CreateDialogWindow, which gives it this state.
    window->As<DialogState>()->initialised = true;
    const bool focusFirst = SendMessage(dialog, WM_INITDIALOG, 0, reinterpret_cast<LPARAM>(parameter)) != 0;
    // A procedure that returns 0 has chosen the focus itself; if no focus was recorded after all,
    // the first stop still gets it.
    if (focusFirst || !window->lastFocus)
        MoveFocus(dialog, nullptr, false);
    MoveWindow(dialog, MovedInside(window->place, AreaBetweenBars()), false);
    ShowWindow(dialog, SW_SHOW);
}

std::optional<int> platform::DialogResult(HWND dialog)
{
    const DialogState* state = StateOf(dialog);
    // A destroyed dialog counts as cancelled, so a loop that waits for its result ends too.
    return state ? state->result : IDCANCEL;
}

int platform::RunDialog(HWND dialog, void* parameter)
{
    const HCURSOR cursor = SetCursor(IDC_ARROW);
    OpenDialog(dialog, parameter);
    ModalLoop::Run([=] { return DialogResult(dialog).has_value(); });
    SetCursor(cursor);
    // The loop may have stopped with no result set, which also counts as Cancel.
    return DialogResult(dialog).value_or(IDCANCEL);
}

bool platform::HandleDialogKey(const Window& focus, WPARAM key, bool backwards)
{
    const WindowPtr dialog = TopLevelOf(focus.handle);
    if (!dialog->modal)
        return false;
    const std::u16string& kind = focus.kind.name;
    const bool sideways = key == VK_LEFT || key == VK_RIGHT;
    const bool upOrDown = key == VK_UP || key == VK_DOWN;

    // The order of the tests matters. Enter on a button presses that button and elsewhere the
    // default one, but a combobox keeps Enter to open its rows. Up and Down leave a combobox yet
    // stay within a listbox; Left and Right move the focus only from a button, so other controls
    // can use them.
    if (key == VK_ESCAPE)
        SendMessage(dialog->handle, WM_COMMAND, IDCANCEL);
    else if ((key == VK_RETURN || key == VK_SPACE) && kind == u"button")
        SendMessage(dialog->handle, WM_COMMAND, focus.id, reinterpret_cast<LPARAM>(focus.handle));
    else if (key == VK_RETURN && kind != u"combobox")
        SendMessage(dialog->handle, WM_COMMAND, DefaultButton(dialog->handle));
    else if (key == VK_TAB || (upOrDown && kind != u"listbox") || (sideways && kind == u"button"))
        MoveFocus(dialog->handle, focus.handle, backwards || key == VK_UP || key == VK_LEFT);
    else
        return false;
    return true;
}

int DialogBoxIndirectParamW(const DLGTEMPLATE* dialog, HWND owner, DLGPROC procedure, void* parameter)
{
    if (!dialog)
        return -1;
    // Only the size of the template's place is used, since the dialog is centred. The window is
    // destroyed when this function returns, after the result has been read.
    const UniqueWindow window = CreateDialogWindow(owner, dialog->title, ToPixels(dialog->place).Size(), procedure);
    for (const DLGITEMTEMPLATE& item : dialog->items)
        AddControl(window.get(), item.className, item.text, ToPixels(item.place), item.id, item.style);
    return RunDialog(window.get(), parameter);
}

void EndDialog(HWND dialog, int result)
{
    if (DialogState* state = StateOf(dialog))
        state->result = result;
}

// The first child with the id wins. Controls added without an id share -1, so that number does not
// single one out.
HWND GetDlgItem(HWND parent, int id)
{
    for (const WindowPtr& child : ChildrenOf(parent)) {
        if (child->id == id)
            return child->handle;
    }
    return nullptr;
}
