// The main window's life, its window and its type tabs.
#include "shell/MainWnd.h"

#include "media/common/CommonUtils.h"
#include "media/common/Haptics.h"
#include "media/common/Log.h"
#include "media/common/WindowObject.h"
#include "media/imaging/ImageCtrl.h"
#include "resources/ResourceIds.h"
#include "shell/FolderWatcher.h"
#include "shell/browser/PathMenu.h"
#include "shell/browser/ThumbnailView.h"
#include "shell/files/FileOperation.h"
#include "shell/files/SendService.h"
#include "shell/properties/PropertiesView.h"
#include "shell/slideshow/SlideShowOptionsDlg.h"
#include "shell/slideshow/SlideShowSettings.h"
#include "views/QMVConnector.h"
#include "views/editor/ImageEditView.h"
#include "views/setas/SetAs.h"
#include "views/slideshow/SlideshowView.h"
#include "views/viewer/ImageView.h"

namespace {

constexpr int kUpSoftKey = 0;

std::unique_ptr<CMainWnd> g_ptMainWnd;
SHACTIVATEINFO g_shActivateInfo; // starts afresh with each soft-key bar

} // namespace

CMainWnd* CMainWnd::createInstance(LaunchSource from)
{
    if (!g_ptMainWnd)
        g_ptMainWnd.reset(new CMainWnd(from));
    return g_ptMainWnd.get();
}

CMainWnd* CMainWnd::getInstance()
{
    return createInstance(LAUNCH_FROM_NONE);
}

void CMainWnd::releaseInstance()
{
    // Windows that are still open call back as they close, so they go while the instance can be found.
    if (g_ptMainWnd)
        DestroyWindow(g_ptMainWnd->m_hWnd);
    g_ptMainWnd.reset();
}

CMainWnd::CMainWnd(LaunchSource from)
    : m_nLaunchFrom(from), m_ptMediaContainer(CMediaContainer::getInstance()),
      m_ptFileOperation(CFileOperation::getInstance()), m_ptSendService(CSendService::getInstance()),
      m_ptSlideShowSettings(CSlideShowSettings::getInstance()), m_ptPathMenu(CPathMenu::getInstance())
{
    m_ptSlideShowSettings->Load();
    CreateMainWindow();
    m_ptThumbnailView = std::make_unique<CThumbnailView>();
    RegisterThumbnailViewClass(g_hInstance);
    m_ptSlideShowOptions = std::make_unique<CSlideShowOptionsDlg>();
    m_ptFolderWatcher = std::make_unique<CFolderWatcher>(*m_ptMediaContainer, m_hWnd);
    CreateViews();
    m_ptMediaContainer->SetObserver(this);
    CImageCtrl::getInstance();
    InitVibration();
}

CMainWnd::~CMainWnd()
{
    CloseVibration();
    StopDecodingAhead();
    m_ptMediaContainer->SetObserver(nullptr);

    // These use the singletons below, so they cannot wait for the end of this function.
    m_ptFolderWatcher.reset();
    m_ptThumbnailView.reset();
    m_ptImageView.reset();
    m_ptImageEditView.reset();
    m_ptSetAs.reset();
    m_ptSlideshowView.reset();
    m_ptPropertiesView.reset();
    m_ptQMVConnector.reset();

    CMediaContainer::releaseInstance();
    CFileOperation::releaseInstance();
    CSendService::releaseInstance();
    CSlideShowSettings::releaseInstance();
    CPathMenu::releaseInstance();
    CImageCtrl::releaseInstance();
}

void CMainWnd::CreateMainWindow()
{
    const std::u16string className = LoadText(IDS_APP_CLASS);
    if (!RegisterClassW({CS_HREDRAW | CS_VREDRAW, MainWndProc, LoadIcon(g_hInstance, IDI_APP),
                         GetStockObject(BLACK_BRUSH), className}))
        NKDbgPrintfW(u"Error code : %d\n", GetLastError());

    const DWORD exStyle = m_nLaunchFrom == LAUNCH_FROM_NONE ? 0 : WS_EX_CAPTIONOKBTN;
    if (!CreateWindowExW(exStyle, className, LoadText(IDS_APP_TITLE), WS_SYSMENU, CW_USEDEFAULT, nullptr, 0, this)) {
        PostQuitMessage(0);
        return;
    }
    RECT place = GetWindowRect(m_hWnd);
    place.bottom -= GetWindowRect(m_hMenuBar).Height();
    MoveWindow(m_hWnd, place, false);
}

void CMainWnd::CreateViews()
{
    m_ptQMVConnector = std::make_unique<CQMVConnector>(g_hInstance);
    CQMVConnector* connector = m_ptQMVConnector.get();
    connector->Init(m_hWnd);

    m_ptSetAs = std::make_unique<CSetAs>(g_hInstance, connector);
    connector->RegisterExpandView(EXPAND_VIEW_SETAS, m_ptSetAs.get());
    m_ptImageView = std::make_unique<CImageView>(g_hInstance, connector);
    connector->RegisterExpandView(EXPAND_VIEW_IMAGE, m_ptImageView.get());
    m_ptImageEditView = std::make_unique<CImageEditView>(g_hInstance, connector);
    connector->RegisterExpandView(EXPAND_VIEW_EDIT, m_ptImageEditView.get());

    m_ptSlideshowView = std::make_unique<CSlideshowView>();
    CSlideshowView::RegisterWindowClasses(g_hInstance);
    m_ptPropertiesView = std::make_unique<CPropertiesView>();
    CPropertiesView::RegisterWndClass(g_hInstance);
}

// The window

LRESULT CMainWnd::MainWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto& self = WindowObject<CMainWnd>(hwnd, message, lParam);
    switch (message) {
    case WM_CREATE: self.OnCreate(hwnd); return 0;
    case WM_DESTROY: self.OnDestroy(); return 0;
    case WM_SIZE: self.LayoutTabBar(); return 0;
    case WM_ACTIVATE: self.OnActivate(wParam, reinterpret_cast<HWND>(lParam)); return 0;
    case WM_PAINT: self.OnPaint(); return 0;
    case WM_ERASEBKGND: return 0;
    case WM_SETTINGCHANGE: self.OnSettingChange(wParam, lParam); return 0;
    case WM_COPYDATA: self.OnCopyData(*reinterpret_cast<const COPYDATASTRUCT*>(lParam)); return 0;
    case WM_KEPTLAUNCH: self.OnKeptLaunch(); return 0;
    case WM_STARTENDED: SetLoading(false); return 0;
    case WM_KEYDOWN: self.OnKeyDown(wParam); return 0;
    case WM_COMMAND: self.OnCommand(LOWORD(wParam)); return 0;
    case WM_INITMENUPOPUP: self.OnInitMenuPopup(reinterpret_cast<HMENU>(wParam), LOWORD(lParam)); return 0;
    case WM_LBUTTONDOWN: self.OnLButtonDown(PenPoint(lParam)); return 0;
    case WM_CHANGEVIEW: self.OnChangeView(static_cast<ViewMode>(wParam)); return 0;
    case WM_FOLDERCHANGES: self.OnFolderChanges(); return 0;
    default: return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

void CMainWnd::OnCreate(HWND hwnd)
{
    m_hWnd = hwnd;
    CreateSoftKeyBar(0);
    UpdateOrientation();
}

void CMainWnd::OnDestroy()
{
    DestroyWindow(m_hMenuBar);
    PostQuitMessage(0);
}

void CMainWnd::OnActivate(WPARAM wParam, HWND other)
{
    // Once the user has gone on to another application, there is no camera to go back to.
    const bool left = LOWORD(wParam) == WA_INACTIVE && other != m_hWnd && GetParent(other) != m_hWnd;
    if (left && m_nLaunchFrom != LAUNCH_FROM_NONE) {
        SHDoneButton(m_hWnd, SHDB_HIDE);
        m_nLaunchFrom = LAUNCH_FROM_NONE;
    }
    SHHandleWMActivate(m_hWnd, wParam, g_shActivateInfo);
}

void CMainWnd::OnSettingChange(WPARAM wParam, LPARAM lParam)
{
    if (wParam == SETTINGCHANGE_RESET && lParam == 0 && m_ptActiveBrowser) {
        m_ptActiveBrowser->Layout();
        if (IsBrowsing() && UpdateOrientation()) {
            m_ptActiveBrowser->ReleaseThumbnails();
            m_ptActiveBrowser->SetPage(m_ptActiveBrowser->GetFirstIndex());
        }
    }
    SHHandleWMSettingChange(m_hWnd, wParam, g_shActivateInfo);
}

void CMainWnd::OnChangeView(ViewMode mode)
{
    if (mode != VIEW_MODE_NONE) {
        m_nPrevViewMode = std::exchange(m_nViewMode, mode);
        return;
    }
    m_nViewMode = m_nPrevViewMode;
    // The viewer has let go of its item, whose file may have gone or changed its kind meanwhile.
    if (const CMediaItem* shown = m_ptMediaContainer->GetCurrentItem())
        SettleHeldItem(*shown);
    if (!m_ptActiveBrowser)
        return;

    // Meanwhile the screen may have turned, and the viewer may have moved the focus.
    if (UpdateOrientation())
        m_ptActiveBrowser->ReleaseThumbnails();
    m_ptActiveBrowser->SetPageInfoAndScroll(PAGEOP_FOCUS);
    m_ptActiveBrowser->RefreshView(true);
}

void CMainWnd::OnKeyDown(WPARAM key)
{
    if (IsBrowsing())
        SendMessage(m_ptActiveBrowser->GetHwnd(), WM_KEYDOWN, key);
}

bool CMainWnd::UpdateOrientation()
{
    const bool landscape = IsLandscape();
    return std::exchange(m_nLandscape, landscape) != landscape;
}

// The soft keys

void CMainWnd::CreateSoftKeyBar(int typeMask)
{
    const TypeTab* tab = FindTypeTab(typeMask);
    SHMENUBARINFO info{m_hWnd, SHCMBF_HIDESIPBUTTON, tab ? tab->softKeyBar : 0, g_hInstance};
    SHCreateMenuBar(info);
    DestroyWindow(std::exchange(m_hMenuBar, info.hwndMB));
    g_shActivateInfo = {};
}

void CMainWnd::UpdateUpSoftKey()
{
    SHEnableSoftkey(SHFindMenuBar(m_hWnd), kUpSoftKey, m_ptMediaContainer->GetParentPath().has_value());
}

// The type tabs

void CMainWnd::LayoutTabBar()
{
    const SIZE tab = GetBitmapRect(HasWideTabs() ? IDB_TAB_MUSIC_LANDSCAPE : IDB_TAB_MUSIC).Size();
    const TabBarLayout layout = LayoutTabs(GetClientRect(m_hWnd).Size(), TabBarHeight(), tab, GetLogPixelsY());
    m_rcTabBar = layout.bar;
    m_rcTabs = layout.tabs;
}

void CMainWnd::DrawTabBar(HDC dc) const
{
    for (std::size_t i = 0; i < kTabCount; ++i)
        DrawTabBitmap(dc, kTypeTabs[i], m_rcTabs[i].Origin());
}

void CMainWnd::DrawTabBitmap(HDC dc, const TypeTab& tab, POINT place) const
{
    const TabBitmaps& bitmaps = HasWideTabs() ? tab.landscape : tab.portrait;
    DrawTransparentBitmap(dc, tab.mask == m_nTypeTab ? bitmaps.selected : bitmaps.normal, place);
}

void CMainWnd::OnPaint()
{
    const BufferedPaint paint(m_hWnd);
    DrawTabBar(paint.Dc());
}

void CMainWnd::OnLButtonDown(POINT point)
{
    for (std::size_t i = 0; i < kTabCount; ++i) {
        if (m_ptActiveBrowser && PtInRect(m_rcTabs[i], point))
            return SelectTypeTab(kTypeTabs[i].mask);
    }
}

void CMainWnd::SelectTypeTab(int typeMask)
{
    PlayTouchVibration(TOUCH_DOWN);
    if (typeMask == m_nTypeTab)
        return;

    m_nTypeTab = typeMask;
    CreateSoftKeyBar(typeMask);
    UpdateUpSoftKey();
    InvalidateRect(m_hWnd, &m_rcTabBar, false);
    UpdateWindow(m_hWnd);

    m_ptActiveBrowser->ReleaseThumbnails();
    m_ptMediaContainer->ApplyFilter(typeMask);
    m_ptMediaContainer->SortMedia();
    m_ptActiveBrowser->SetPageInfoAndScroll(PAGEOP_FIRST);
    m_ptActiveBrowser->RefreshView();
}

// What the container tells

void CMainWnd::OnFreeItem(const CMediaItem& item)
{
    OnFreeingItem(&item);
}

void CMainWnd::OnFreeAllItems()
{
    OnFreeingItem(nullptr);
}

void CMainWnd::OnFreeingItem(const CMediaItem* item)
{
    m_ptThumbnailView->OnFreeingItem(item);
    m_ptPropertiesView->OnFreeingItem(item);
    m_ptSlideshowView->OnFreeingItem(item);
    m_ptQMVConnector->OnFreeingItem(item);
}

// Only the views and the slide show keep positions, and theirs end with the list as they would with its items.
void CMainWnd::OnFreeList()
{
    m_ptSlideshowView->OnFreeingItem(nullptr);
    m_ptQMVConnector->OnFreeingItem(nullptr);
}

void CMainWnd::OnSelectedItemRemoved()
{
    m_ptFileOperation->AddSelectedCount(-1);
}

void CMainWnd::OnSelectionReset()
{
    m_ptFileOperation->ResetSelectedCount();
}

std::optional<SIZE> CMainWnd::GetThumbnailCellSize() const
{
    if (!m_ptActiveBrowser)
        return std::nullopt;
    return m_ptActiveBrowser->GetThumbnailSize();
}
