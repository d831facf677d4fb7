// What stands behind an HWND.
#pragma once

#include "platform/Windows.h"

#include <QImage>
#include <QPointer>
#include <QWidget>

#include <any>
#include <functional>

namespace platform {

struct Window;
using WindowPtr = std::shared_ptr<Window>;

struct WindowClass {
    std::u16string name;
    WNDPROC procedure = nullptr;
    // A control makes its own widget; any other window gets one that shows its surface.
    QWidget* (*makeWidget)(Window& window, QWidget* parent) = nullptr;
    UINT style = 0;
    HBRUSH background = nullptr;
    const PictureResource* icon = nullptr;
};

struct Window {
    HWND handle = nullptr;
    HWND parent = nullptr; // or the owner
    WindowClass kind;
    WNDPROC procedure = nullptr;
    DWORD style = 0;
    DWORD exStyle = 0;
    int id = 0;
    std::u16string title;
    LPARAM userData = 0;
    std::any state; // of a built-in class

    RECT place; // with the frame
    bool shown = false;
    bool enabled = true;
    bool dying = false;
    QPointer<QWidget> widget; // none without a screen

    std::shared_ptr<QImage> surface; // the client area; none for a control
    bool isBlank = true;             // nothing has been drawn on it, so there is nothing to keep
    QRect invalid;
    bool needsErasing = false;
    unsigned paints = 0;

    bool modal = false;
    bool fullScreen = false;
    HWND lastFocus = nullptr;

    bool IsChild() const { return (style & WS_CHILD) != 0; }
    bool IsControl() const { return widget && !surface; }
    // The client area inside `place`, from its corner.
    RECT ClientArea() const;

    template <typename State>
    State* As()
    {
        return std::any_cast<State>(&state);
    }
};

// Holding the result keeps the object, though not the window, alive across a message.
WindowPtr Lookup(HWND hwnd);
// In the order of creation.
std::vector<WindowPtr> AllWindows();
std::vector<WindowPtr> ChildrenOf(HWND parent);
WindowPtr TopLevelOf(HWND hwnd);
// The oldest top-level window that has no owner.
HWND MainWindow();
// Whether `hwnd` is `ancestor`, or lies in it or is owned by it at any depth.
bool BelongsTo(HWND hwnd, HWND ancestor);

HWND CreateWindowOfClass(const WindowClass& kind, DWORD exStyle, std::u16string_view title, DWORD style,
                         const RECT& place, HWND parent, int id = 0, void* createParams = nullptr);
// Brings a window's widget and surface in line with its place and frame.
void ApplyPlace(Window& window);

// Where set, called by a lookup of a window by its names that finds none. A second start's program looks so for the
// running instance's window, and would take one that it misses for no running instance at all.
using WindowMissing = std::function<void(std::u16string_view className, std::u16string_view title)>;
void WhenWindowMissing(WindowMissing handler);

// Clears away what a program that has ended left behind.
void ForgetProgram();

} // namespace platform
