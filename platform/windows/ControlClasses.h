// The built-in window classes: Qt's controls behind the phone's messages.
#pragma once

#include "platform/Controls.h"
#include "platform/windows/Window.h"

namespace platform {

const WindowClass* ControlClass(std::u16string_view name, DWORD style);

// Whether a tap gives the control the keyboard.
bool TakesFocus(const Window& control);
// The height at which a "static" of this width shows all of a text.
int StaticTextHeight(std::u16string_view text, int width);
// Works the scroll bar that a window has, if any.
void ScrollByWheel(HWND parent, int lines);
// Whether a key may reach the rows of a dropped list: its window procedure decides, as for a closed list. Any other
// popup takes every key.
bool RowsTakeKey(const QWidget& popup, WPARAM key);

// For the controls themselves.
extern const WindowClass kOwnerDrawnButton;
extern const WindowClass kScrollBar;
extern const WindowClass kDropDownList;
extern const WindowClass kListBox;

// Gives a new widget the look of its surroundings.
void Dress(QWidget& widget, const Window& control);
void NotifyParent(HWND control, WORD code);
// What every control does with a message.
LRESULT ControlProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

template <typename Widget>
Widget& WidgetOf(HWND control)
{
    return static_cast<Widget&>(*Lookup(control)->widget);
}

} // namespace platform
