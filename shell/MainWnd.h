// The main window: it owns the browser and the views, applies launch requests and carries out the commands.
#pragma once

#include "media/library/MediaContainer.h"
#include "platform/Shell.h"
#include "shell/LaunchRequest.h"
#include "shell/TypeTabs.h"
#include "shell/browser/Paging.h"
#include "shell/files/FileOperation.h"

class CBrowser;
class CFolderWatcher;
class CImageEditView;
class CImageView;
class CPathMenu;
class CPropertiesView;
class CQMVConnector;
class CSendService;
class CSetAs;
class CSlideShowOptionsDlg;
class CSlideShowSettings;
class CSlideshowView;
class CThumbnailView;
struct FolderChange;

// Posted to the main window when the menu, box or dialog under which a request came has ended.
constexpr UINT WM_KEPTLAUNCH = WM_APP + 127;

enum ViewMode { VIEW_MODE_NONE = 0, VIEW_MODE_BROWSER = 1, VIEW_MODE_EXPAND = 3 };

class CMainWnd final : private IMediaObserver {
public:
    // Nothing that the constructor reaches may ask for the instance.
    static CMainWnd* createInstance(LaunchSource from);
    static CMainWnd* getInstance();
    static void releaseInstance();
    ~CMainWnd();

    HWND GetHwnd() const { return m_hWnd; }
    ViewMode GetViewMode() const { return m_nViewMode; }
    // Null while one file from outside is shown.
    CBrowser* GetActiveBrowser() const { return m_ptActiveBrowser; }
    CThumbnailView* GetThumbnailView() const { return m_ptThumbnailView.get(); }
    CQMVConnector* GetQMVConnector() const { return m_ptQMVConnector.get(); }

    void SetTypeTab(int typeMask) { m_nTypeTab = typeMask; }
    void SetViewMode(ViewMode mode) { m_nViewMode = mode; }
    void CreateSoftKeyBar(int typeMask);
    void UpdateUpSoftKey();

    // Browses the request's folder, or opens its file. False when it shows nothing and the window is closing.
    bool Initialize(const LaunchRequest& request);

    // Each enables or greys commands, in whichever menu they appear.
    void EnableCommands(HMENU menu, std::initializer_list<UINT> commands) const;
    void OnInitSendMenu(HMENU menu);
    void OnInitSetAsMenu(HMENU menu);

    // The viewer has stepped from this item to another: what befell its file while it was shown takes effect now.
    void OnViewerSteppedFrom(const CMediaItem& item);

private:
    explicit CMainWnd(LaunchSource from);

    void OnFreeItem(const CMediaItem& item) override;
    void OnFreeAllItems() override;
    void OnFreeList() override;
    void OnSelectedItemRemoved() override;
    void OnSelectionReset() override;
    std::optional<SIZE> GetThumbnailCellSize() const override;
    void OnFreeingItem(const CMediaItem* item);

    // The window
    static LRESULT MainWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    void CreateMainWindow();
    void CreateViews();
    void OnCreate(HWND hwnd);
    void OnDestroy();
    void OnActivate(WPARAM wParam, HWND other);
    void OnSettingChange(WPARAM wParam, LPARAM lParam);
    void OnChangeView(ViewMode mode);
    void OnKeyDown(WPARAM key);
    bool UpdateOrientation();
    bool IsBrowsing() const { return m_nViewMode == VIEW_MODE_BROWSER && m_ptActiveBrowser; }

    // The type tabs
    void LayoutTabBar();
    void DrawTabBar(HDC dc) const;
    void DrawTabBitmap(HDC dc, const TypeTab& tab, POINT place) const;
    void OnPaint();
    void OnLButtonDown(POINT point);
    void SelectTypeTab(int typeMask);

    // Launch requests
    void OnCopyData(const COPYDATASTRUCT& data);
    void KeepLaunch();
    void OnKeptLaunch();
    bool AsksForNothing(const LaunchRequest& request) const;
    bool ThrowsAwayChanges(const LaunchRequest& request) const;
    void Launch(const LaunchRequest& request);
    void CloseViews();
    void BrowseFolder(const std::u16string& path, int typeMask);
    bool LoadExpandViewDirect(std::u16string_view path);

    // Commands and menus
    void OnCommand(UINT command);
    void OnItemCommand(UINT command, CMediaItem& item);
    void OnUpCommand();
    void OnDeleteCommand();
    void OnSelectCommand(SelectMode mode);
    void OnSortCommand(MediaSortType type);
    void OnTodayCommand(CMediaItem& item);
    HWND GetOwner() const;
    void OnInitMenuPopup(HMENU menu, UINT position);
    void OnInitMainMenu(HMENU menu);
    void OnInitEditMenu(HMENU menu);
    void OnInitSortMenu(HMENU menu);

    // Changes that other programs make to the folder
    void OnFolderChanges();
    void OnFolderChange(const FolderChange& change);
    void OnFileAdded(std::u16string_view name);
    void OnFileRemoved(std::u16string_view name);
    void OnFileRenamed(std::u16string_view oldName, std::u16string_view newName);
    void OnFileChangeCompleted(std::u16string_view name);
    void OnRootRemoved();
    bool IsShownInView(std::u16string_view name) const;
    bool SettleHeldItem(const CMediaItem& item);
    void UpdatePage(BrowserPageOp op, int index);
    void RedrawItem(std::u16string_view name);

    HWND m_hWnd = nullptr;
    HWND m_hMenuBar = nullptr;
    LaunchSource m_nLaunchFrom;
    int m_nTypeTab = 0;
    RECT m_rcTabBar;
    std::array<RECT, kTabCount> m_rcTabs; // in the order of kTypeTabs
    ViewMode m_nViewMode = VIEW_MODE_NONE;
    ViewMode m_nPrevViewMode = VIEW_MODE_NONE;
    bool m_nLandscape = false;  // as it was when the page's thumbnails were made
    std::u16string m_szOldName; // of a rename whose second record is still to come
    // The last request that came while a menu, box or dialog was open, or that waits for the user's word on the
    // editor's changes; `answered` where it came while the editor asked whether they may go.
    struct KeptLaunch {
        LaunchRequest request;
        bool answered;
    };
    std::optional<KeptLaunch> m_keptLaunch;

    CMediaContainer* m_ptMediaContainer;
    CFileOperation* m_ptFileOperation;
    CSendService* m_ptSendService;
    CSlideShowSettings* m_ptSlideShowSettings;
    CPathMenu* m_ptPathMenu;
    CBrowser* m_ptActiveBrowser = nullptr;
    std::unique_ptr<CThumbnailView> m_ptThumbnailView;
    std::unique_ptr<CSlideShowOptionsDlg> m_ptSlideShowOptions;
    std::unique_ptr<CFolderWatcher> m_ptFolderWatcher;
    std::unique_ptr<CQMVConnector> m_ptQMVConnector;
    std::unique_ptr<CSetAs> m_ptSetAs;
    std::unique_ptr<CImageView> m_ptImageView;
    std::unique_ptr<CImageEditView> m_ptImageEditView;
    std::unique_ptr<CSlideshowView> m_ptSlideshowView;
    std::unique_ptr<CPropertiesView> m_ptPropertiesView;
};
