// The picture viewer: it steps through the folder's pictures, zooms and pans, and starts the commands on a picture.
#pragma once

#include "media/common/Drawing.h"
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
    enum Timer : UINT { TIMER_FRAME = 1, TIMER_NAVIGATOR = 2, TIMER_GIF = 4 };

    // The window
    static LRESULT WndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    void OnCreate();
    LRESULT OnActivateView(WPARAM state);
    void Invalidate() const { InvalidateRect(m_hWnd, nullptr, false); }

    // Loading and stepping
    void LoadPictures(std::unique_ptr<CDecodedImage> current);
    CMediaItem* FindNeighbour(const CMediaItem& from, SlideRequest way) const;
    bool GoNextImage();
    bool GoPreviousImage();
    bool GoToNeighbour(SlideRequest way);
    void Reload();
    void ShowItemAtCursor();
    bool IsLoaded() const;
    bool IsDecoding() const;

    // The menu and its commands
    void OnInitMenuPopup(HMENU menu, UINT position);
    void GreyCommands(HMENU menu) const;
    void OnCommand(WPARAM wParam, LPARAM lParam);
    void OnOk();
    void OnDeleteImage();
    void OnEditImage();

    // The pen, the keys and the timers
    Stage GetStage() const;
    void OnLButtonDown(POINT point);
    void OnMouseMove(POINT point);
    void OnLButtonUp();
    void OnLButtonDblClk(POINT point);
    void LiftPen();
    void OnKeyDown(WPARAM key);
    void OnKeyUp(WPARAM key);
    void OnTimer(UINT timer);
    void SetAnimating(bool animating);
    void StopSliding();
    void StartFullSizeDecode();

    // Painting
    void OnPaint();
    void AdvanceFrame();
    void DrawSlide(HDC dc, SIZE client) const;
    void DrawZoomed(HDC dc, const Stage& stage) const;
    void DrawNavigator(HDC dc, const Stage& stage, const RECT& zoomed) const;
    void DrawZoomStrip(HDC dc, SIZE client) const;
    void DrawFileName(HDC dc, SIZE client) const;
    static UniqueFont CreateBoldFont(int height);

    std::unique_ptr<CropView> m_ptCropView;
    TvOutSwitch m_tvOut;
    UniqueFont m_hNameFont;
    bool m_bSeveralImages = false;
    bool m_bFilesChanged = false;                    // since the pictures were decoded
    std::pair<std::uint64_t, double> m_shownVersion; // the time and size of the file that was decoded
    Pen m_pen;
    Motion m_motion;
    int m_nOverlayAlpha = 0;
    bool m_bNavigator = false;
    bool m_bAnimating = false;
    bool m_bBackKeyDown = false;
};
