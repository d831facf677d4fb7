// The editor's tools and their buttons.
#pragma once

#include "media/edit/ImageEditInfo.h"
#include "resources/ResourceIds.h"
#include "views/editor/EditLayout.h"

struct BitmapPair {
    UINT normal;
    UINT selected; // or pressed
};

// An icon of the tool strip.
struct EditToolButton {
    UINT title;
    BitmapPair portrait;
    BitmapPair landscape;

    const BitmapPair& Icons() const { return IsLandscape() ? landscape : portrait; }
};

// By EditTool.
constexpr std::array<EditToolButton, kEditToolCount> kTools{{
    {IDS_FLIP, {IDB_TOOL_FLIP, IDB_TOOL_FLIP_SELECTED}, {IDB_TOOL_FLIP_LANDSCAPE, IDB_TOOL_FLIP_LANDSCAPE_SELECTED}},
    {IDS_ROTATE,
     {IDB_TOOL_ROTATE, IDB_TOOL_ROTATE_SELECTED},
     {IDB_TOOL_ROTATE_LANDSCAPE, IDB_TOOL_ROTATE_LANDSCAPE_SELECTED}},
    {IDS_RESIZE,
     {IDB_TOOL_RESIZE, IDB_TOOL_RESIZE_SELECTED},
     {IDB_TOOL_RESIZE_LANDSCAPE, IDB_TOOL_RESIZE_LANDSCAPE_SELECTED}},
    {IDS_BRIGHTNESS,
     {IDB_TOOL_BRIGHTNESS, IDB_TOOL_BRIGHTNESS_SELECTED},
     {IDB_TOOL_BRIGHTNESS_LANDSCAPE, IDB_TOOL_BRIGHTNESS_LANDSCAPE_SELECTED}},
    {IDS_CONTRAST,
     {IDB_TOOL_CONTRAST, IDB_TOOL_CONTRAST_SELECTED},
     {IDB_TOOL_CONTRAST_LANDSCAPE, IDB_TOOL_CONTRAST_LANDSCAPE_SELECTED}},
    {IDS_EFFECT,
     {IDB_TOOL_EFFECT, IDB_TOOL_EFFECT_SELECTED},
     {IDB_TOOL_EFFECT_LANDSCAPE, IDB_TOOL_EFFECT_LANDSCAPE_SELECTED}},
}};

// A tool's controls are numbered; for the effect list, the number is a row.
constexpr int kNoControl = -1;
constexpr int kFirstControl = 0;
constexpr int kSecondControl = 1;

// One of the two buttons that a tool shows.
struct ActionButton {
    int id;
    EditTool tool;
    int control;
    BitmapPair bitmaps;
};

constexpr std::array<ActionButton, 8> kActionButtons{{
    {IDC_FLIP_HORIZONTAL, EDIT_TOOL_FLIP, kFirstControl, {IDB_FLIP_HORIZONTAL, IDB_FLIP_HORIZONTAL_PRESSED}},
    {IDC_FLIP_VERTICAL, EDIT_TOOL_FLIP, kSecondControl, {IDB_FLIP_VERTICAL, IDB_FLIP_VERTICAL_PRESSED}},
    {IDC_ROTATE_LEFT, EDIT_TOOL_ROTATE, kFirstControl, {IDB_ROTATE_LEFT, IDB_ROTATE_LEFT_PRESSED}},
    {IDC_ROTATE_RIGHT, EDIT_TOOL_ROTATE, kSecondControl, {IDB_ROTATE_RIGHT, IDB_ROTATE_RIGHT_PRESSED}},
    {IDC_BRIGHTNESS_DOWN, EDIT_TOOL_BRIGHTNESS, kFirstControl, {IDB_MINUS, IDB_MINUS_PRESSED}},
    {IDC_BRIGHTNESS_UP, EDIT_TOOL_BRIGHTNESS, kSecondControl, {IDB_PLUS, IDB_PLUS_PRESSED}},
    {IDC_CONTRAST_DOWN, EDIT_TOOL_CONTRAST, kFirstControl, {IDB_CONTRAST_DOWN, IDB_CONTRAST_DOWN_PRESSED}},
    {IDC_CONTRAST_UP, EDIT_TOOL_CONTRAST, kSecondControl, {IDB_CONTRAST_UP, IDB_CONTRAST_UP_PRESSED}},
}};

// Brightness and contrast go this many steps either way.
constexpr int kLargestStep = 10;

constexpr bool HasSlider(EditTool tool)
{
    return tool == EDIT_TOOL_BRIGHTNESS || tool == EDIT_TOOL_CONTRAST;
}

constexpr bool HasButtons(EditTool tool)
{
    return tool != EDIT_TOOL_RESIZE && tool != EDIT_TOOL_EFFECT;
}
