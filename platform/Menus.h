// Pop-up menus.
#pragma once

#include "platform/Windows.h"

constexpr UINT MF_ENABLED = 0x0000;
constexpr UINT MF_GRAYED = 0x0001;
constexpr UINT MF_CHECKED = 0x0008;

HMENU LoadMenu(HINSTANCE instance, UINT id);
void DestroyMenu(HMENU menu);
using UniqueMenu = Owned<HMENU, DestroyMenu>;

// A submenu belongs to its menu.
HMENU GetSubMenu(HMENU menu, int position);

// Each also finds its command in a submenu, and is false when there is none.
bool EnableMenuItem(HMENU menu, UINT command, UINT flags);
bool CheckMenuItem(HMENU menu, UINT command, UINT flags);
// Marks one of the positions first to last as the chosen one.
bool CheckMenuRadioItem(HMENU menu, UINT first, UINT last, UINT chosen);

// Shows a menu at a point of the screen until it closes. The owner is sent WM_INITMENUPOPUP (the submenu in wParam,
// its position in lParam) before each submenu opens, and WM_COMMAND for the choice.
bool TrackPopupMenuEx(HMENU menu, POINT topLeft, HWND owner);
