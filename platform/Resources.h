// A program's resources: the form in which it lists them, and the calls that load them.
#pragma once

#include "platform/Types.h"

#include <span>
#include <vector>

struct StringResource {
    UINT id;
    std::u16string_view text;
};

// A command, a submenu (it has items) or a separator (it has no text).
struct MenuItemTemplate {
    std::u16string_view text;
    UINT command = 0;
    std::vector<MenuItemTemplate> items;
};

struct MenuResource {
    UINT id;
    std::vector<MenuItemTemplate> items;
};

struct SoftKeyTemplate {
    UINT textId;
    UINT command;
    UINT menuId = 0; // the key opens the first popup of this menu
};

struct SoftKeyBarResource {
    UINT id;
    SoftKeyTemplate left;
    SoftKeyTemplate right;
};

// Places and sizes are in dialog units.
struct DLGITEMTEMPLATE {
    std::u16string_view className; // "static", "edit", "button" or "combobox"
    std::u16string_view text;
    int id;
    RECT place;
    DWORD style;
};

struct DLGTEMPLATE {
    UINT id;
    std::u16string_view title;
    RECT place;
    DWORD style;
    std::u16string_view fontFace;
    int fontPoints;
    std::vector<DLGITEMTEMPLATE> items;
};

// A bitmap or an icon, as a PNG file.
struct PictureResource {
    UINT id;
    std::span<const BYTE> png;
};

struct ResourceTable {
    std::vector<StringResource> strings;
    std::vector<MenuResource> menus;
    std::vector<SoftKeyBarResource> softKeyBars;
    std::vector<DLGTEMPLATE> dialogs;
    std::vector<PictureResource> bitmaps;
    std::vector<PictureResource> icons;
};

// What an HINSTANCE points at. WinMain gives its module the resources before it loads any.
struct Module {
    const ResourceTable* resources = nullptr;
};

// Each gives an empty or null result when the module has no such resource.
std::u16string_view LoadStringW(HINSTANCE instance, UINT id);
HBITMAP LoadBitmap(HINSTANCE instance, UINT id); // the caller deletes it
const PictureResource* LoadIcon(HINSTANCE instance, UINT id);
const DLGTEMPLATE* FindDialogResource(HINSTANCE instance, UINT id);
const MenuResource* FindMenuResource(HINSTANCE instance, UINT id);
const SoftKeyBarResource* FindSoftKeyBarResource(HINSTANCE instance, UINT id);
