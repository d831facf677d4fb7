#include "platform/windows/Screen.h"

#include "platform/Shell.h"
#include "platform/base/QtTypes.h"
#include "platform/windows/Activation.h"
#include "platform/windows/Bars.h"
#include "platform/windows/HostEvents.h"
#include "platform/windows/Input.h"
#include "platform/windows/Look.h"
#include "platform/windows/MessageQueue.h"

#include <QApplication>
#include <QCloseEvent>
#include <QScreen>
#include <QThreadPool>
#include <xcb/xcb.h>

using namespace platform;

namespace {

constexpr int kPreferredScale = 2;

// Qt would start one for each core, which takes longer than they save on a screen this small.
constexpr int kPaintingThreads = 2;

class Host : public QWidget {
public:
    Host() : windows(this), bars(this)
    {
        setAutoFillBackground(true);
        setPalette(look::Palette(look::Shade::Screen));
        qApp->installEventFilter(&m_events);
        Fit();
    }

    void Fit()
    {
        setFixedSize(ToHost(ToQt(ScreenRect())).size());
        windows.setGeometry(rect());
        bars.Place(rect());
    }

    QWidget windows;
    Bars bars;

private:
    void closeEvent(QCloseEvent* event) override
    {
        event->ignore();
        RequestClose();
    }

    HostEvents m_events;
};

std::unique_ptr<Host> host;
int hostScale = 1;

int ScaleThatFits(SIZE size)
{
    const QSize display = QGuiApplication::primaryScreen()->availableSize();
    const int longSide = std::max(size.cx, size.cy) * kPreferredScale; // it must fit turned as well
    return longSide <= std::min(display.width(), display.height()) ? kPreferredScale : 1;
}

// A window with a frame stays centred; any other keeps its distance from each edge.
RECT PlaceAfterTurn(const Window& window, SIZE growth)
{
    RECT place = window.place;
    if ((window.style & WS_CAPTION) == WS_CAPTION)
        return MovedInside(place.Moved(growth.cx / 2, growth.cy / 2), AreaBetweenBars());
    place.right += growth.cx;
    place.bottom += growth.cy;
    return place;
}

xcb_connection_t* XConnection()
{
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

// Another program may have unmapped the window, which Qt still takes for shown, and would never show again. Mapping
// a window that is mapped changes nothing, and a window manager takes it for a request to restore one that it hid.
void MapAgain(const QWidget& window)
{
    if (xcb_connection_t* connection = XConnection()) {
        xcb_map_window(connection, static_cast<xcb_window_t>(window.internalWinId()));
        xcb_flush(connection);
    }
}

// Qt asks for the keyboard as of the last moment that it knows, and the server ignores that where another program
// took it since. A window that a window manager is still to map cannot take it yet, and the manager activates it.
void TakeKeyboard(const QWidget& window)
{
    if (xcb_connection_t* connection = XConnection()) {
        const xcb_void_cookie_t request = xcb_set_input_focus_checked(
            connection, XCB_INPUT_FOCUS_PARENT, static_cast<xcb_window_t>(window.internalWinId()), XCB_CURRENT_TIME);
        std::free(xcb_request_check(connection, request));
    }
}

} // namespace

Screen::Screen(ScreenMode mode, int scale)
{
    SetScreenMode(mode);
    hostScale = scale > 0 ? scale : ScaleThatFits(mode.size);
    QThreadPool::globalInstance()->setMaxThreadCount(kPaintingThreads);
    look::Install();
    host = std::make_unique<Host>();
}

Screen::~Screen()
{
    ForgetProgram();
    host.reset();
}

QWidget* platform::HostWindow()
{
    return host.get();
}

QWidget* platform::ScreenWidget()
{
    return host ? &host->windows : nullptr;
}

void platform::ShowScreen()
{
    if (!host || host->isVisible())
        return;
    if (const WindowPtr main = Lookup(MainWindow())) {
        host->setWindowTitle(ToQt(main->title));
        if (const PictureResource* icon = main->kind.icon)
            host->setWindowIcon(QPixmap::fromImage(ToQImage(*icon)));
    }
    host->show();
}

void platform::RaiseScreen()
{
    if (!host->isVisible())
        return;
    host->setWindowState(host->windowState() & ~Qt::WindowMinimized);
    MapAgain(*host);
    host->raise();
    // An open menu or dropped list is a window of its own, which the user is still to see above it.
    for (QWidget* popup : QApplication::topLevelWidgets()) {
        if (popup->isVisible() && popup->windowType() == Qt::Popup)
            popup->raise();
    }
    host->activateWindow();
    TakeKeyboard(*host);
}

void platform::TurnScreen()
{
    ClosePopups();
    CancelTouch();
    const auto [before, dpi] = CurrentScreenMode();
    SetScreenMode({{before.cy, before.cx}, dpi});
    host->Fit();

    std::vector<WindowPtr> topLevel = AllWindows();
    std::erase_if(topLevel, [](const WindowPtr& window) { return window->IsChild(); });
    const SIZE growth{before.cy - before.cx, before.cx - before.cy};
    for (const WindowPtr& window : topLevel)
        MoveWindow(window->handle, PlaceAfterTurn(*window, growth), true);
    for (const WindowPtr& window : topLevel)
        SendMessage(window->handle, WM_SETTINGCHANGE, SETTINGCHANGE_RESET);
}

void platform::RefreshBars()
{
    if (host)
        host->bars.Show(FrontWindow().get());
}

RECT platform::ScreenRect()
{
    return RECT::Of(CurrentScreenMode().size);
}

RECT platform::WorkArea()
{
    RECT area = ScreenRect();
    area.top = kShellBarHeight;
    return area;
}

RECT platform::AreaBetweenBars()
{
    return ScreenRect().Grown(0, -kShellBarHeight);
}

RECT platform::VisibleRect(const Window& window)
{
    if (!window.widget)
        return {};
    return FromQt(FromHost({window.widget->mapTo(host.get(), QPoint()), window.widget->size()}));
}

RECT platform::MovedInside(const RECT& rect, const RECT& area)
{
    const LONG left = std::max(std::min(rect.left, area.right - rect.Width()), area.left);
    const LONG top = std::max(std::min(rect.top, area.bottom - rect.Height()), area.top);
    return RECT::At({left, top}, rect.Size());
}

void platform::KeepOnScreen(QWidget& popup)
{
    const RECT area = FromQt(QRect(host->mapToGlobal(QPoint()), host->size()));
    popup.setGeometry(ToQt(MovedInside(FromQt(popup.geometry()), area)) & ToQt(area));
}

int platform::HostScale()
{
    return hostScale;
}

QRect platform::ToHost(const QRect& phone)
{
    return {phone.topLeft() * hostScale, phone.size() * hostScale};
}

QRect platform::FromHost(const QRect& area)
{
    return QRectF(QPointF(area.topLeft()) / hostScale, QSizeF(area.size()) / hostScale).toAlignedRect();
}
