// The picture editor: six tools with a live preview, and saving in place or under a new name.
#pragma once

#include "media/common/BitmapButton.h"
#include "media/common/Drawing.h"
#include "media/edit/ImageEditInfo.h"
#include "platform/Com.h"
#include "views/ExpandView.h"
#include "views/PictureReplacement.h"
#include "views/editor/EditLayout.h"

class CImageEditView : public CExpandView {
public:
    CImageEditView(HINSTANCE instance, CQMVConnector* connector);
    ~CImageEditView() override;

    void Relayout(bool full) override;
    WNDPROC GetWndProc() const override { return WndProc; }
    std::u16string_view GetWndClassName() const override { return u"EDITVIEW"; }
    RECT SetQMVViewSize() override { return GetClientRect(m_hWnd); }
    void Finalize() override;
    void LoadContent() override;
    LRESULT OnSizeView() override;

private:
    static LRESULT WndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
};
