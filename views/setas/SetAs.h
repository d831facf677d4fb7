// "Set as": the view that makes a part of a picture the Today background, and the actions that need no window.
#pragma once

#include "media/common/BitmapButton.h"
#include "media/common/Drawing.h"
#include "views/ExpandView.h"
#include "views/setas/TodayLayout.h"

class CSetAs : public CExpandView {
public:
    using CExpandView::CExpandView;

    // Once the connector has opened the view on the item.
    void LoadTodayBackground(CMediaItem* item);
    void Close();

    // S_FALSE for an item of the wrong type.
    HRESULT SetAsRingtone(HWND owner, const CMediaItem& item);
    HRESULT SetAsCallerId(HWND owner, const CMediaItem& item);
    void AddToNowPlaying(const CMediaItem& item);

    void Relayout(bool full) override;
    WNDPROC GetWndProc() const override { return WndProc; }
    std::u16string_view GetWndClassName() const override { return u"SetasView"; }
    RECT GetViewSize() override;
    RECT SetQMVViewSize() override;
    void Finalize() override;
    LRESULT OnSizeView() override;
    void AfterRotate() override;

private:
    // What a button does to the transparency; with none selected, the action key resets it.
    enum TransparencyStep { STEP_RESET, STEP_MORE, STEP_LESS };

    static LRESULT WndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    void OnCreate();
    void CreateButtons();
    void CalcLayout();
    void MoveButtons() const;
    void OnSettingChange(WPARAM change);
    void PreparePreview();
    void ApplyTransparency(TransparencyStep step);
    void RenderPreview();

    POINT PictureOrigin() const;
    RECT FrameInWindow() const;
    void OnLButtonDown(POINT pen);
    void OnMouseMove(POINT pen);
    void OnLButtonUp();
    void OnKeyDown(WPARAM key);
    void SelectButton(TransparencyStep button);
    void OnTransparencyButton(TransparencyStep button);
    void OnDoneFileSave(UINT command);
    void OnDone();
    void OnCancel();
    void Leave();

    void OnPaint() const;
    void OnDrawItem(const DRAWITEMSTRUCT& item) const;

    TransparencyStep m_nSelectedButton = STEP_RESET;
    int m_nTransparency = 0;
    std::optional<POINT> m_LastPen; // while the frame is dragged
    TodayLayout m_Layout;
    RECT m_rcPicture;   // in the layout's area
    RECT m_rcSelection; // in the picture as it is shown
    SIZE m_ImageSize;   // of the file
    std::unique_ptr<CCeBitBT> m_ptMinusButton;
    std::unique_ptr<CCeBitBT> m_ptPlusButton;
    UniqueBitmap m_hPreviewBmp;
};
