// The browser as a grid of thumbnails.
#pragma once

#include "platform/Shell.h"
#include "shell/browser/Browser.h"

// Redraws the cell in wParam, whose thumbnail has just been made.
constexpr UINT WM_DRAWTHUMBNAIL = WM_APP + 126;

void RegisterThumbnailViewClass(HINSTANCE instance);

class CThumbnailView final : public CBrowser {
public:
    ~CThumbnailView() override;

    void Layout() override;
    void SetPage(int first) override;

    // Gives the named item its real thumbnail when it still shows an icon. False when it is not on the page.
    bool RefreshThumbnail(std::u16string_view name);

    static LRESULT ThumbnailViewWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

private:
    bool Create(HWND parent) override;
    void CalcCellRects(const Grid& grid);

    void FillCells() override;
    void AnnounceThumbnails() const;
    void LoadThumbnails() override;

    void DrawItem(int cell, HDC dc) override;
    void DrawItemOnWindow(int cell);
    void OnDrawCheckBox(int cell, HDC dc) const;
    void OnDrawFocusBG(int cell, HDC dc) const;
    void OnDrawCheckMark(int cell, HDC dc) const;
    void OnDrawItemName(int cell, HDC dc) const;
    void OnDrawGpsBadge(int cell, HDC dc) const;

    SHACTIVATEINFO m_activateInfo;
};
