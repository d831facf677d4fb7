/*
 * Holds the table of windows and implements creation, destruction, placement and lookup on top of
 * it. CreateWindowExW finds the class and CreateWindowOfClass enters the window, makes its widget
 * and sends WM_CREATE and WM_SIZE; DestroyWindow takes these down in a fixed order. Message
 * handlers run in the middle of both and may destroy windows, so the code works with shared
 * pointers and copies of the table, and checks the dying flag. Places are kept in phone pixels and
 * scaled for the host only in ApplyPlace.
 */
#include "platform/windows/Window.h"

#include "platform/Errors.h"
#include "platform/Shell.h"
#include "platform/base/QtTypes.h"
#include "platform/base/Waiting.h"
#include "platform/windows/Activation.h"
#include "platform/windows/ControlClasses.h"
#include "platform/windows/Look.h"
#include "platform/windows/MessageQueue.h"
#include "platform/windows/Painting.h"
#include "platform/windows/Screen.h"
#include "platform/windows/Timers.h"

#include <map>
#include <mutex>
#include <ranges>

using namespace platform;

namespace {

constexpr std::uintptr_t kFirstHandle = 0x100;

std::mutex tableLock; // other threads ask whether a window exists
// Ordered by handle, which is the order of creation; DestroyWindow and SHFindMenuBar rely on that.
std::map<HWND, WindowPtr> windows;
// Only counts up, so a stale handle finds nothing rather than a newer window.
std::uintptr_t nextHandle = kFirstHandle;
std::map<std::u16string, WindowClass, std::less<>> classes;
platform::WindowMissing windowMissing;

void Enter(const WindowPtr& window)
{
    const std::scoped_lock lock(tableLock);
    window->handle = reinterpret_cast<HWND>(nextHandle++);
    windows.emplace(window->handle, window);
}

void Remove(HWND hwnd)
{
    // A thread that waits to send it a message must learn of this.
    Announce([=] {
        const std::scoped_lock lock(tableLock);
        windows.erase(hwnd);
    });
}

void MakeWidget(Window& window)
{
    QWidget* parent = window.IsChild() ? Lookup(window.parent)->widget.data() : ScreenWidget();
    // A child whose parent has no widget gets none either, but still exists and receives messages.
    if (!parent)
        return;
    window.widget = (window.kind.makeWidget ? window.kind.makeWidget : MakeSurfaceWidget)(window, parent);
    if (!window.widget)
        return;
    window.widget->setFocusPolicy(Qt::NoFocus); // only SetFocus moves it
    window.widget->hide();
    ApplyPlace(window);
}

void SendSize(const Window& window)
{
    const SIZE size = window.ClientArea().Size();
    SendMessage(window.handle, WM_SIZE, 0, MAKELONG(size.cx, size.cy));
}

} // namespace

// Relative to the window's own top-left corner, frame included. With a border of 1 and a caption
// of 20, a window of 100 by 80 has the area from (1, 21) to (99, 79).
RECT Window::ClientArea() const
{
    RECT area = RECT::Of(place.Size());
    // WS_CAPTION consists of several bits, so a window with just a border does not count as
    // captioned.
    if ((style & WS_CAPTION) == WS_CAPTION) {
        area = area.Grown(-look::kBorder, -look::kBorder);
        area.top += look::CaptionHeight();
    }
    return area;
}

// The shared pointer keeps the record readable even if the window is destroyed while the caller
// uses it.
WindowPtr platform::Lookup(HWND hwnd)
{
    const std::scoped_lock lock(tableLock);
    const auto found = windows.find(hwnd);
    return found != windows.end() ? found->second : nullptr;
}

std::vector<WindowPtr> platform::AllWindows()
{
    // The copy lets callers create and destroy windows as they loop, and the lock is released
    // before they send messages. An entry may therefore be dead by the time the loop reaches it.
    const std::scoped_lock lock(tableLock);
    const auto values = windows | std::views::values;
    return {values.begin(), values.end()};
}

std::vector<WindowPtr> platform::ChildrenOf(HWND parent)
{
    std::vector<WindowPtr> children = AllWindows();
    std::erase_if(children, [=](const WindowPtr& window) { return !window->IsChild() || window->parent != parent; });
    return children;
}

WindowPtr platform::TopLevelOf(HWND hwnd)
{
    WindowPtr window = Lookup(hwnd);
    while (window && window->IsChild())
        window = Lookup(window->parent);
    return window;
}

HWND platform::MainWindow()
{
    for (const WindowPtr& window : AllWindows()) {
        if (!window->parent && !window->dying && (window->style & WS_SYSMENU))
            return window->handle;
    }
    return nullptr;
}

// A window belongs to itself. GetParent also gives the owner of a top-level window, so a dialog
// belongs to the window that owns it.
bool platform::BelongsTo(HWND hwnd, HWND ancestor)
{
    while (hwnd && hwnd != ancestor)
        hwnd = GetParent(hwnd);
    return hwnd != nullptr;
}

HWND platform::CreateWindowOfClass(const WindowClass& kind, DWORD exStyle, std::u16string_view title, DWORD style,
                                   const RECT& place, HWND parent, int id, void* createParams)
{
    // A child keeps the parent it was given, while any other window is owned by the top-level
    // window above that parent.
    const WindowPtr above = (style & WS_CHILD) ? Lookup(parent) : TopLevelOf(parent);
    // A child needs a living parent. A top-level window may do without an owner, but not have one
    // that is being destroyed.
    if (above ? above->dying : (style & WS_CHILD) != 0)
        return nullptr;

    const auto window = std::make_shared<Window>(Window{.parent = above ? above->handle : nullptr,
                                                        .kind = kind,
                                                        .procedure = kind.procedure,
                                                        .style = style,
                                                        .exStyle = exStyle,
                                                        .id = id,
                                                        .title = std::u16string(title),
                                                        .place = place});
    Enter(window);
    MakeWidget(*window);

    const CREATESTRUCT create{createParams};
    // The handler can refuse the window with -1 or destroy it itself. Either way the local pointer
    // keeps the record alive, the show below is refused, and the dying flag turns the result into
    // null.
    if (SendMessage(window->handle, WM_CREATE, 0, reinterpret_cast<LPARAM>(&create)) == -1)
        DestroyWindow(window->handle);
    SendSize(*window);
    if (style & WS_VISIBLE)
        ShowWindow(window->handle, SW_SHOW);
    return window->dying ? nullptr : window->handle;
}

void platform::ApplyPlace(Window& window)
{
    if (!window.widget)
        return;
    // A child's place counts from its parent's client area, but its widget sits in the parent's
    // whole widget, so the frame and caption are added here.
    const POINT origin = window.IsChild() ? Lookup(window.parent)->ClientArea().Origin() : POINT{};
    window.widget->setGeometry(ToHost(ToQt(window.place.Moved(origin.x, origin.y))));
    if (window.surface)
        FitSurface(window);
    // The children are placed again too, because a change of the parent's style can shift its
    // client area.
    for (const WindowPtr& child : ChildrenOf(window.handle))
        ApplyPlace(*child);
}

void platform::WhenWindowMissing(WindowMissing handler)
{
    windowMissing = std::move(handler);
}

void platform::ForgetProgram()
{
    // Destroying one window also takes those below it; their entries in the copy are then refused
    // by DestroyWindow.
    for (const WindowPtr& window : AllWindows())
        DestroyWindow(window->handle);
    classes.clear();
    ClearMessages();
}

bool RegisterClassW(const WNDCLASS& windowClass)
{
    const std::u16string name(windowClass.lpszClassName);
    const WindowClass kind{.name = name,
                           .procedure = windowClass.lpfnWndProc,
                           .style = windowClass.style,
                           .background = windowClass.hbrBackground,
                           .icon = windowClass.hIcon};
    // A second registration under the same name fails and leaves the first in force.
    const bool added = classes.emplace(name, kind).second;
    if (!added)
        SetLastError(ERROR_CLASS_ALREADY_EXISTS);
    return added;
}

HWND CreateWindowExW(DWORD exStyle, std::u16string_view className, std::u16string_view title, DWORD style,
                     std::optional<RECT> place, HWND parent, int id, void* createParams)
{
    const auto registered = classes.find(className);
    // Classes of the program come first, so one that bears the name of a built-in control takes
    // its place.
    const WindowClass* kind = registered != classes.end() ? &registered->second : ControlClass(className, style);
    if (!kind)
        return nullptr;
    return CreateWindowOfClass(*kind, exStyle, title, style, place.value_or(WorkArea()), parent, id, createParams);
}

bool DestroyWindow(HWND hwnd)
{
    const WindowPtr window = Lookup(hwnd);
    if (!window || window->dying)
        return false;
    // Set before any message goes out, so that a handler that destroys the window again gets
    // false, and no new child or owned window can be attached.
    window->dying = true;

    const auto destroyBelow = [=](bool children) {
        const std::vector<WindowPtr> all = AllWindows();
        // Goes from the newest window to the oldest. The table is read afresh for each of the two
        // passes, so windows that a handler has removed in between are not visited.
        for (auto other = all.rbegin(); other != all.rend(); ++other) {
            if ((*other)->parent == hwnd && (*other)->IsChild() == children)
                DestroyWindow((*other)->handle);
        }
    };
    // Owned windows go first, while their owner is still whole. Children go after WM_DESTROY, so
    // that its handler can still read the controls.
    destroyBelow(false);
    ShowWindow(hwnd, SW_HIDE);
    SendMessage(hwnd, WM_DESTROY);
    destroyBelow(true);

    // With the timers gone before the handle, no WM_TIMER is taken for a window that no longer
    // exists.
    KillTimersOf(hwnd);
    delete window->widget.data();
    Remove(hwnd);
    RefreshBars();
    return true;
}

LRESULT DefWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM)
{
    switch (message) {
    case WM_CLOSE: DestroyWindow(hwnd); break;
    case WM_PAINT: PaintBackgroundOnly(hwnd); break;
    case WM_ERASEBKGND: return EraseBackground(hwnd, reinterpret_cast<HDC>(wParam));
    default: break;
    }
    return 0;
}

bool IsWindow(HWND hwnd)
{
    const std::scoped_lock lock(tableLock);
    return windows.contains(hwnd);
}

// A child is visible only if every window up to its top-level one is shown; the state of an owner
// does not matter.
bool IsWindowVisible(HWND hwnd)
{
    const WindowPtr window = Lookup(hwnd);
    return window && window->shown && (!window->IsChild() || IsWindowVisible(window->parent));
}

HWND GetParent(HWND hwnd)
{
    const WindowPtr window = Lookup(hwnd);
    return window ? window->parent : nullptr;
}

HWND FindWindowW(std::u16string_view className, std::u16string_view title)
{
    for (const WindowPtr& window : AllWindows()) {
        // The lowest handle, and so the oldest match, wins. An empty title matches any window of
        // the class.
        if (!window->IsChild() && window->kind.name == className && (title.empty() || window->title == title))
            return window->handle;
    }
    if (windowMissing)
        windowMissing(className, title);
    return nullptr;
}

LPARAM GetWindowLong(HWND hwnd, int index)
{
    const WindowPtr window = Lookup(hwnd);
    if (!window)
        return 0;
    // Every index other than GWL_WNDPROC reads the one user value, and SetWindowLong writes by the
    // same rule.
    return index == GWL_WNDPROC ? reinterpret_cast<LPARAM>(window->procedure) : window->userData;
}

LPARAM SetWindowLong(HWND hwnd, int index, LPARAM value)
{
    // Read before the change, so that a program that replaces the procedure can pass messages on
    // to the old one.
    const LPARAM old = GetWindowLong(hwnd, index);
    if (const WindowPtr window = Lookup(hwnd)) {
        if (index == GWL_WNDPROC)
            window->procedure = reinterpret_cast<WNDPROC>(value);
        else
            window->userData = value;
    }
    return old;
}

std::u16string GetWindowTextW(HWND hwnd)
{
    const WindowPtr window = Lookup(hwnd);
    if (!window)
        return {};
    // The widget holds the current text of a control, including what the user typed; the stored
    // title would miss that.
    return window->IsControl() ? window->widget->property("text").toString().toStdU16String() : window->title;
}

bool SetWindowTextW(HWND hwnd, std::u16string_view text)
{
    const WindowPtr window = Lookup(hwnd);
    if (!window)
        return false;
    window->title = text;
    if (window->IsControl())
        window->widget->setProperty("text", ToQt(text));
    else if (window->widget)
        window->widget->update();
    return true;
}

bool ShowWindow(HWND hwnd, int command)
{
    const WindowPtr window = Lookup(hwnd);
    const bool show = command != SW_HIDE;
    // A dying window can still be hidden, which DestroyWindow needs, but not shown again.
    if (!window || (window->dying && show))
        return false;
    if (window->shown == show)
        return show;

    window->shown = show;
    if (window->widget)
        window->widget->setVisible(show);
    if (show) {
        InvalidateRect(hwnd, nullptr, true);
        OnWindowShown(*window);
    } else {
        OnWindowHidden(*window);
    }
    // Like the early return, this tells whether the window was shown before: false after showing a
    // hidden one, true after hiding a shown one.
    return !show;
}

void EnableWindow(HWND hwnd, bool enable)
{
    const WindowPtr window = Lookup(hwnd);
    if (!window)
        return;
    window->enabled = enable;
    if (window->widget)
        window->widget->setEnabled(enable);
}

bool MoveWindow(HWND hwnd, const RECT& place, bool repaint)
{
    const WindowPtr window = Lookup(hwnd);
    if (!window)
        return false;
    // Compared before the new place overwrites the old one. A pure move sends no WM_SIZE, and a
    // resize sends it only after the widgets have been placed.
    const bool resized = place.Size() != window->place.Size();
    window->place = place;
    ApplyPlace(*window);
    if (repaint)
        InvalidateRect(hwnd, nullptr, true);
    if (resized)
        SendSize(*window);
    return true;
}

RECT GetWindowRect(HWND hwnd)
{
    const WindowPtr window = Lookup(hwnd);
    if (!window)
        return {};
    // This and ClientToScreen call each other up the chain of parents. For a child at (5, 5) in a
    // window at (10, 20) whose client area starts at (1, 21), the origin is (11, 41) and the child
    // is at (16, 46).
    const POINT origin = window->IsChild() ? ClientToScreen(window->parent, {}) : POINT{};
    return window->place.Moved(origin.x, origin.y);
}

RECT GetClientRect(HWND hwnd)
{
    const WindowPtr window = Lookup(hwnd);
    return window ? RECT::Of(window->ClientArea().Size()) : RECT{};
}

POINT ClientToScreen(HWND hwnd, POINT point)
{
    const WindowPtr window = Lookup(hwnd);
    if (!window)
        return point;
    const RECT place = GetWindowRect(hwnd);
    return window->ClientArea().Moved(place.left + point.x, place.top + point.y).Origin();
}

bool SystemParametersInfo(UINT action, RECT& result)
{
    if (action == SPI_GETWORKAREA)
        result = WorkArea();
    return action == SPI_GETWORKAREA;
}
