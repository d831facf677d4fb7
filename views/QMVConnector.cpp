/*
 * Takes requests to show a media item, picks the registered view for it and keeps track of the
 * current item and view. An opening runs through PrepareMedia, which refuses a null item or one
 * whose file has gone, and then AttachMediaToView, which creates the window if need be and loads
 * the content; the public methods differ in what they do after that. Init has to come before the
 * first opening, because the main window's handle is passed on when a view is created. The picture
 * being edited is held here too, apart from the views.
 */
#include "views/QMVConnector.h"

#include "media/common/CommonUtils.h"
#include "media/common/Log.h"
#include "platform/Text.h"
#include "views/ExpandView.h"

CQMVConnector::CQMVConnector(HINSTANCE instance) : m_hInstance(instance), m_ptImageLib(CImageLib::getInstance())
{
    g_ptLogger->SetLogLevel(CPPCLog::kTraceThreshold);
    g_ptLogger->SetDebugOutput(true);
    GetAppDataFolder();
}

CQMVConnector::~CQMVConnector()
{
    // The picture and its bitmap were loaded through the library, so both are let go before its
    // instance is released.
    ReleaseEditPicture();
    ReleaseEditBitmap();
    CImageLib::releaseInstance();

    const AppDataFolder folder = GetAppDataFolder();
    // RemoveDirectoryW removes only an empty folder, so one that still holds files stays and the
    // error is logged.
    if (folder.status == APPDATA_EXISTED && !RemoveDirectoryW(folder.path))
        g_ptLogger->LogLastError();
}

void CQMVConnector::Init(HWND mainWindow)
{
    m_hMainWnd = mainWindow;
}

bool CQMVConnector::RegisterExpandView(ExpandViewId id, CExpandView* view)
{
    return m_factory.RegisterExpandView(id, view);
}

CExpandView* CQMVConnector::GetExpandView(ExpandViewId id) const
{
    return m_factory.GetExpandView(id);
}

// An id without a registered view gives null and leaves the current view as it was.
CExpandView* CQMVConnector::SelectExpandView(ExpandViewId id)
{
    CExpandView* view = GetExpandView(id);
    if (view)
        m_ptCurrentView = view;
    return view;
}

void CQMVConnector::RefreshExpandView(ExpandViewId id) const
{
    CExpandView* view = GetExpandView(id);
    if (!view || !view->IsCreated())
        return;
    view->Relayout(true);
    InvalidateRect(view->GetHwnd(), nullptr, false);
    // Paints at once instead of waiting until the message queue is empty.
    UpdateWindow(view->GetHwnd());
}

void CQMVConnector::CloseAllExpandViews() const
{
    m_factory.CloseAllExpandViews();
}

void CQMVConnector::ShowCurrentExpandView() const
{
    if (!m_ptCurrentView)
        g_ptLogger->Error(u"CQMVConnector::ShowCurrentExpandView==> Current expandView object is not yet created.");
    else if (!m_ptCurrentView->IsCreated())
        g_ptLogger->Trace(
            u"CQMVConnector::ShowCurrentExpandView : Current Handle is Invalid so it can't notify foreground "
            u"message to the expand view.");
    else
        SendMessage(m_ptCurrentView->GetHwnd(), WM_EV_FOREGROUND);
}

HWND CQMVConnector::LoadCurrent(CMediaItem* item, ExpandViewId id)
{
    CExpandView* view = PrepareMedia(item, id);
    if (!view || !AttachMediaToView(*view, item, false))
        return nullptr;
    if (id == EXPAND_VIEW_SETAS || id == EXPAND_VIEW_EDIT) {
        LoadEditPicture(item->GetFullPath());
        g_ptLogger->Trace(u"CQMVConnector::LoadCurrent==> [%s]", item->GetFileName());
    }
    BringUp(*view, *item);
    view->SetupMenu();
    return view->GetHwnd();
}

HWND CQMVConnector::OpenMedia(CMediaItem* item, ExpandViewId id)
{
    CExpandView* view = PrepareMedia(item, id);
    if (!view || !AttachMediaToView(*view, item, false))
        return nullptr;
    BringUp(*view, *item);
    return view->GetHwnd();
}

HWND CQMVConnector::ReopenCurrentMedia()
{
    if (!m_factory.GetCreatedExpandViewWindow())
        return nullptr;
    // After OnFreeingItem the current item can be null; FindView then refuses it, and the viewer
    // is told to reload instead.
    HWND window = LoadCurrent(m_ptCurrentItem, EXPAND_VIEW_IMAGE);
    // A viewer that gave up its pictures must not stay blank because the file has gone meanwhile.
    if (const CExpandView* viewer = window ? nullptr : SelectExpandView(EXPAND_VIEW_IMAGE))
        SendMessage(viewer->GetHwnd(), WM_EV_RELOAD);
    return window;
}

bool CQMVConnector::OpenMediaFromExternal(CMediaItem* item)
{
    g_ptLogger->Trace(u"CQMVConnector::OpenMedia==> Open document from exteranl application.");
    CExpandView* view = PrepareMedia(item, EXPAND_VIEW_IMAGE);
    if (!view || !AttachMediaToView(*view, item, true))
        return false;
    view->SetupMenu();
    ShowWindow(view->GetHwnd(), SW_SHOWNORMAL);
    SetForegroundWindow(view->GetHwnd());
    return true;
}

// Has to run while the item still exists: it clears the connector's own pointer, so that a later
// ReopenCurrentMedia can't reach a freed item, and passes the news to each view.
void CQMVConnector::OnFreeingItem(const CMediaItem* item)
{
    if (!item || item == m_ptCurrentItem)
        m_ptCurrentItem = nullptr;
    for (const auto& [id, view] : m_factory.GetViews())
        view->OnFreeingItem(item);
}

void CQMVConnector::OnFolderChanged() const
{
    for (const auto& [id, view] : m_factory.GetViews())
        view->OnFolderChanged();
}

HRESULT CQMVConnector::LoadEditPicture(std::u16string_view path)
{
    ReleaseEditBitmap();
    // The old picture is replaced before the new one is loaded, so after a failed load the earlier
    // one is gone as well.
    m_ptEditPicture = std::make_unique<CImageLibPicture>();
    m_ptEditPicture->SetPath(path);
    const HRESULT result = m_ptImageLib->LoadPicture(path, *m_ptEditPicture);
    m_ptEditBitmap = m_ptEditPicture->GetBitmapImage();
    return result;
}

bool CQMVConnector::CanOpenFromExternal(const CMediaItem* item) const
{
    return FindView(item, EXPAND_VIEW_IMAGE) != nullptr;
}

CExpandView* CQMVConnector::FindView(const CMediaItem* item, ExpandViewId id) const
{
    // The file is looked for at each request, since it may have been deleted after the item was
    // listed.
    if (!item || !FileExists(item->GetFullPath()))
        return nullptr;
    // Only a request for the image view is redirected; a document asked for with another id keeps
    // that id.
    if (id == EXPAND_VIEW_IMAGE && item->GetMediaType() == MEDIA_TYPE_DOCUMENT)
        id = EXPAND_VIEW_DOCUMENT;

    CExpandView* view = GetExpandView(id);
    if (!view)
        g_ptLogger->Error(u"CQMVConnector::OpenMedia()==>Can't find ExpandView for media type(%d)",
                          static_cast<int>(id));
    return view;
}

CExpandView* CQMVConnector::PrepareMedia(CMediaItem* item, ExpandViewId id) const
{
    CExpandView* view = FindView(item, id);
    if (view)
        DetectAnimated(*view, id, ToUtf8(item->GetFileName()));
    return view;
}

void CQMVConnector::DetectAnimated(CExpandView& view, ExpandViewId id, std::string_view name)
{
    // The name alone decides, not the content: "a.gif" counts as animated except for
    // EXPAND_VIEW_SETAS, and "a.wbmp" counts with any id.
    view.SetAnimated((id != EXPAND_VIEW_SETAS && HasFileExtensionA(name, "gif")) || HasFileExtensionA(name, "wbmp"));
}

bool CQMVConnector::AttachMediaToView(CExpandView& view, CMediaItem* item, bool openedExternally)
{
    // The item is recorded and handed to the view before Create and LoadContent run, and it stays
    // recorded if Create fails.
    m_ptCurrentItem = item;
    view.SetMediaItem(item);
    if (!view.IsCreated()) {
        view.SetOpenedExternally(openedExternally);
        if (!view.Create(m_hInstance, m_hMainWnd))
            return false;
        view.Relayout(false);
    }
    view.LoadContent();
    // Set only after success, so a view whose window can't be created doesn't displace the current
    // one.
    m_ptCurrentView = &view;
    return true;
}

void CQMVConnector::BringUp(const CExpandView& view, const CMediaItem& item)
{
    g_ptLogger->Trace(u"CQMVConnector::OpenMedia==>Send [%s] load document ", item.GetFileName());
    SetForegroundWindow(view.GetHwnd());
}
