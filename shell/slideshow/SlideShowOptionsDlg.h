// The dialog in which the user sets up the slide show.
#pragma once

#include "platform/Types.h"

class CSlideShowSettings;

class CSlideShowOptionsDlg {
public:
    CSlideShowOptionsDlg();

    // Returns when the dialog has ended.
    void Show(bool show, HWND owner);

private:
    static bool DialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
    void OnInitDialog(HWND dialog) const;
    void InitControls(HWND dialog) const;
    bool OnCommand(HWND dialog, WPARAM wParam);
    void ApplySettings(HWND dialog);

    CSlideShowSettings* m_ptSettings;
};
