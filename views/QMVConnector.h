// The one mediator between the rest of the gallery and the views. It also holds the picture that is being edited.
#pragma once

#include "media/edit/ImageEditInfo.h"
#include "media/imaging/ImageLib.h"
#include "views/ExpandViewFactory.h"
#include "views/SaveFormat.h"

class CMediaItem;

class CQMVConnector {
public:
    // Makes the application-data folder; the destructor removes it and releases the image library.
    explicit CQMVConnector(HINSTANCE instance);
    ~CQMVConnector();
    void Init(HWND mainWindow);

    bool RegisterExpandView(ExpandViewId id, CExpandView* view);
    CExpandView* GetExpandView(ExpandViewId id) const;
    // The view also becomes the current one.
    CExpandView* SelectExpandView(ExpandViewId id);
    void RefreshExpandView(ExpandViewId id) const;
    void CloseAllExpandViews() const;
    void ShowCurrentExpandView() const;

    // Each opens the container's current item in a view and gives that view's window, or null when it is refused.
    // With EXPAND_VIEW_IMAGE the item's type chooses the view.
    HWND LoadCurrent(CMediaItem* item, ExpandViewId id);
    HWND OpenMedia(CMediaItem* item, ExpandViewId id); // for a step: the soft keys stay as they are
    HWND ReopenCurrentMedia();                         // in the viewer, while some view is open
    // False when the item is refused.
    bool OpenMediaFromExternal(CMediaItem* item);
    // Whether OpenMediaFromExternal would take the item, asked before anything is shown for it.
    bool CanOpenFromExternal(const CMediaItem* item) const;

    // For the main window to call, before the container frees an item (every item when it is null)...
    void OnFreeingItem(const CMediaItem* item);
    // ...and after each batch of changes to the folder.
    void OnFolderChanged() const;

    // Saves, then posts WM_EV_SAVEDONE with `wParam` and the result to the current view.
    void RequestSaveEditedImage(std::u16string_view target, SaveFormat format, bool resize, const CImageEditInfo& info,
                                WPARAM wParam);

    HRESULT LoadEditPicture(std::u16string_view path);
    CImageLib* GetImageLib() const { return m_ptImageLib; }
    CImageLibPicture* GetEditPicture() const { return m_ptEditPicture.get(); }
    IBitmapImage* GetEditBitmap() const { return m_ptEditBitmap.Get(); }
    void ReleaseEditPicture() { m_ptEditPicture.reset(); }
    void ReleaseEditBitmap() { m_ptEditBitmap = nullptr; }

private:
    // The view that is to show the item; null when the item is refused.
    CExpandView* FindView(const CMediaItem* item, ExpandViewId id) const;
    CExpandView* PrepareMedia(CMediaItem* item, ExpandViewId id) const;
    static void DetectAnimated(CExpandView& view, ExpandViewId id, std::string_view name);
    bool AttachMediaToView(CExpandView& view, CMediaItem* item, bool openedExternally);
    static void BringUp(const CExpandView& view, const CMediaItem& item);

    CEXpandViewFactory m_factory;
    HWND m_hMainWnd = nullptr;
    HINSTANCE m_hInstance;
    CMediaItem* m_ptCurrentItem = nullptr;
    CExpandView* m_ptCurrentView = nullptr;
    CImageLib* m_ptImageLib;
    std::unique_ptr<CImageLibPicture> m_ptEditPicture;
    ComPtr<IBitmapImage> m_ptEditBitmap;
};
