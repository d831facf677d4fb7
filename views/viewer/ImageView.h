// The picture viewer: it steps through the folder's pictures, zooms and pans, and starts the commands on a picture.
#pragma once

#include "media/common/TvOut.h"
#include "views/ExpandView.h"
#include "views/viewer/Gestures.h"

class CropView;

class CImageView : public CExpandView {
public:
    CImageView(HINSTANCE instance, CQMVConnector* connector);
    ~CImageView() override;

    bool IsImageView() const override { return true; }
    WNDPROC GetWndProc() const override { return WndProc; }
    std::u16string_view GetWndClassName() const override { return u"IMAGEMEDIAVIEW"; }
    RECT SetQMVViewSize() override;
    void Finalize() override;
    void LoadContent() override;
    void SetupMenu() override;
    void ExitFullScreen() override;
    void EnterFullScreen() override;
    void OnFreeingItem(const CMediaItem* item) override;
    void OnFolderChanged() override;

private:
    static LRESULT WndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
};
