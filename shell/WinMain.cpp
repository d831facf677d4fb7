// The program's entry: it becomes the running instance, or hands its request to the one that there is.
#include "media/common/CommonUtils.h"
#include "media/common/Log.h"
#include "resources/ResourceIds.h"
#include "shell/MainWnd.h"

namespace {

// How long a second start waits for the running instance to finish loading another start's request, as at a double
// start, and how often it looks.
constexpr DWORD kLoadingPatience = 10'000;
constexpr DWORD kLoadingPoll = 50;

HWND FindMainWindow()
{
    return FindWindowW(LoadText(IDS_APP_CLASS), LoadText(IDS_APP_TITLE));
}

// Brings a running instance to the front, even when it turns out to be too busy for the request.
bool FindPreviousInstance()
{
    HWND window = FindMainWindow();
    if (window)
        SetForegroundWindow(window);
    return window != nullptr;
}

bool WaitWhileLoading()
{
    for (const DWORD begun = GetTickCount(); IsLoading(); Sleep(kLoadingPoll)) {
        if (GetTickCount() - begun >= kLoadingPatience)
            return false;
    }
    return true;
}

// The exit status: the request is refused where the running instance goes on loading another start's.
int HandOver(const LaunchRequest& request)
{
    if (!WaitWhileLoading())
        return kNothingShownStatus;
    SetLoading(true);

    HWND window = FindMainWindow();
    g_ptLogger->Trace(u"Find Previous Instance==> handle=[%x], szWindowClass=[%s], szTitle=[%s] \n", window,
                      LoadText(IDS_APP_CLASS), LoadText(IDS_APP_TITLE));
    if (!window) {
        SetLoading(false);
        return 0;
    }
    const COPYDATASTRUCT data{COPYDATA_LAUNCH_REQUEST, sizeof request, &request};
    SendMessage(window, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data));
    g_ptLogger->Trace(u"Find Previous Instance==> WM_COPYDATA Finished \n");
    return 0;
}

// The tabs and the soft keys are on the screen while the folder is still being read.
void ShowEmptyBrowser(CMainWnd& main, int typeMask)
{
    main.SetTypeTab(typeMask);
    main.SetViewMode(VIEW_MODE_BROWSER);
    main.CreateSoftKeyBar(typeMask);
    ShowWindow(main.GetHwnd(), SW_SHOW);
    UpdateWindow(main.GetHwnd());
    for (MSG message; PeekMessage(message);)
        DispatchMessage(message);
}

int Run(const LaunchRequest& request)
{
    SetLoading(true);
    CMainWnd& main = *CMainWnd::createInstance(request.nFrom);
    if (request.nMode == LAUNCH_MODE_PATH)
        ShowEmptyBrowser(main, request.nTypeMask);
    const bool shown = main.Initialize(request);
    g_ptLogger->Trace(u"WinMain7==> Initailize() : done");

    MSG message;
    while (GetMessage(message))
        DispatchMessage(message);
    CMainWnd::releaseInstance();
    return shown ? static_cast<int>(message.wParam) : kNothingShownStatus;
}

} // namespace

int WinMain(HINSTANCE instance, std::u16string_view commandLine)
{
    InitModule(instance);
    g_ptLogger = CPPCLog::getInstance();
    g_ptLogger->SetLogLevel(CPPCLog::kTraceThreshold);
    g_ptLogger->Trace(u"WinMain7==> Parameter=[%s]", commandLine);

    const LaunchRequest request = ParseLaunchParameters(commandLine);
    int exitCode = 0;
    if (FindPreviousInstance())
        exitCode = HandOver(request);
    else
        exitCode = Run(request);

    CPPCLog::releaseInstance();
    return exitCode;
}
