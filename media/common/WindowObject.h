// The link from a window to the object that it was created for.
#pragma once

#include "platform/Windows.h"

// Takes the object from the creation parameter of a window or a dialog, keeps it in GWL_USERDATA, and gives it for
// every later message. WM_CREATE is a window's first message; a dialog's procedure gets none before WM_INITDIALOG.
template <typename Object>
Object& WindowObject(HWND hwnd, UINT message, LPARAM lParam)
{
    if (message == WM_CREATE) {
        void* object = reinterpret_cast<const CREATESTRUCT*>(lParam)->lpCreateParams;
        SetWindowLong(hwnd, GWL_USERDATA, reinterpret_cast<LPARAM>(object));
    } else if (message == WM_INITDIALOG) {
        SetWindowLong(hwnd, GWL_USERDATA, lParam);
    }
    return *reinterpret_cast<Object*>(GetWindowLong(hwnd, GWL_USERDATA));
}
