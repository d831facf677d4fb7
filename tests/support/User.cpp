/*
 * Plays the user: turns taps, drags and keys into Qt events for the window in front, and reads
 * back what the screen shows. Tests call these functions from their own thread. Each event goes
 * through StartOnUi, which returns once the program is at rest, so the next action or question
 * meets the finished result. Questions go through OnUi. Actions on menus, soft keys and controls
 * first find the target's rectangle and then tap its centre, in coordinates of the host window.
 * The last pen position and the host time are kept between calls.
 */
#include "tests/support/User.h"

#include "platform/Text.h"
#include "platform/base/QtTypes.h"
#include "platform/windows/Activation.h"
#include "platform/windows/Bars.h"
#include "platform/windows/HostEvents.h"
#include "platform/windows/MessageBox.h"
#include "platform/windows/MessageQueue.h"
#include "platform/windows/Screen.h"
#include "platform/windows/Timers.h"
#include "tests/support/UiThread.h"

#include <QApplication>
#include <QComboBox>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyleOption>
#include <QWindow>
#include <gtest/gtest.h>

using platform::Bars;
using platform::HostWindow;
using platform::Lookup;
using platform::ToQt;

namespace {

constexpr DWORD kLongEnoughToHold = 700;
constexpr int kDragStep = 5;

// Where the pen was last, so that PenUp needs no point.
POINT penPoint;
// The time stamped on mouse events. It is separate from the platform's clock and moves with each
// PenDown.
quint64 hostTime = 0;

// Events enter where the host's own do: at the window in front.
QWidget* InputWindow()
{
    // An open popup comes first, as it lies over the host window and takes the input.
    return QApplication::activePopupWidget() ? QApplication::activePopupWidget() : HostWindow();
}

void Deliver(QEvent&& event)
{
    if (QWindow* window = InputWindow()->windowHandle())
        QCoreApplication::sendEvent(window, &event);
}

void SendMouse(QEvent::Type type, POINT point)
{
    penPoint = point;
    StartOnUi([=] {
        // The point is relative to the host window, but the event may go to a popup with another
        // origin, so it passes through global coordinates.
        const QPointF global = HostWindow()->mapToGlobal(QPointF(point.x, point.y));
        // Qt wants the button that changed apart from those still down: a move changes none while
        // the left one is held, and a release changes the left one and leaves none held.
        const Qt::MouseButton changed = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, InputWindow()->mapFromGlobal(global), global, changed, held, Qt::NoModifier);
        event.setTimestamp(hostTime);
        Deliver(std::move(event));
    });
}

void SendKey(int key, const QString& text = {}, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    // As from a real keyboard, the key is first offered as a shortcut.
    for (const QEvent::Type type : {QEvent::ShortcutOverride, QEvent::KeyPress, QEvent::KeyRelease})
        StartOnUi([=] { Deliver(QKeyEvent(type, key, modifiers, text)); });
}

// In host window coordinates for popups too, since it goes by way of the global position.
RECT RectOf(const QWidget& widget)
{
    return platform::FromQt({HostWindow()->mapFromGlobal(widget.mapToGlobal(QPoint())), widget.size()});
}

const QAbstractButton& BarPart(const char* name)
{
    return *HostWindow()->findChild<QAbstractButton*>(name);
}

const QAbstractButton* FindSoftKey(std::u16string_view text)
{
    for (const char* name : Bars::kSoftKeys) {
        if (BarPart(name).isVisible() && BarPart(name).text() == ToQt(text))
            return &BarPart(name);
    }
    return nullptr;
}

QMenu* OpenMenu()
{
    return qobject_cast<QMenu*>(QApplication::activePopupWidget());
}

// Chooses one entry of the menu in front, which is the submenu once one has opened. A missing or
// greyed entry fails the test, closes the menus and gives false, which ends the walk in
// FollowPath.
bool TapEntry(std::u16string_view text)
{
    QAction* entry = OnUi([&]() -> QAction* {
        const QList<QAction*> actions = OpenMenu() ? OpenMenu()->actions() : QList<QAction*>();
        const auto found = std::ranges::find(actions, ToQt(text), &QAction::text);
        return found != actions.end() && (*found)->isEnabled() ? *found : nullptr;
    });
    if (!entry) {
        ADD_FAILURE() << "the menu offers no \"" << ToUtf8(text) << '"';
        StartOnUi(platform::ClosePopups);
    } else if (OnUi([=] { return entry->menu(); })) {
        StartOnUi([=] { OpenMenu()->setActiveAction(entry); }); // a tap opens it only after a moment of real time
    } else {
        // The entry's geometry is relative to its menu, so the menu's corner is added before the
        // tap.
        Tap(OnUi([=] {
            const RECT menu = RectOf(*OpenMenu());
            return Centre(platform::FromQt(OpenMenu()->actionGeometry(entry)).Moved(menu.left, menu.top));
        }));
    }
    return entry != nullptr;
}

// Goes on from a menu that is already open, or opens one with F2. An empty path leaves that menu
// open and succeeds, which is how EntriesWhere lists the top level.
bool FollowPath(const Texts& path)
{
    if (!IsMenuOpen())
        Press(VK_F2);
    return std::ranges::all_of(path, TapEntry);
}

// Lists the menu that the path leads to, without separators, and closes it again. The last step
// should open a submenu; after an ordinary entry there is no menu left to list.
Texts EntriesWhere(const Texts& path, bool (*isWanted)(const QAction& action))
{
    Texts entries;
    if (FollowPath(path)) {
        StartOnUi([&] {
            for (const QAction* action : OpenMenu() ? OpenMenu()->actions() : QList<QAction*>()) {
                if (!action->isSeparator() && isWanted(*action))
                    entries.push_back(action->text().toStdU16String());
            }
            platform::ClosePopups();
        });
    }
    return entries;
}

template <typename Widget>
Widget* WidgetOf(int id)
{
    // Null when the front window has no such control or when its widget is of another type.
    const platform::WindowPtr control = Lookup(Control(id));
    return control ? qobject_cast<Widget*>(control->widget.data()) : nullptr;
}

// An open list, or the part of a drop-down list that drops.
QAbstractItemView* RowsOf(int id)
{
    const auto* dropDown = WidgetOf<QComboBox>(id);
    return dropDown ? dropDown->view() : WidgetOf<QAbstractItemView>(id);
}

HWND FindControl(HWND parent, int id)
{
    HWND found = GetDlgItem(parent, id);
    // Looks through the children depth first. Once something is found the recursion is no longer
    // entered, so the first match stays.
    for (const platform::WindowPtr& child : platform::ChildrenOf(parent))
        found = found ? found : FindControl(child->handle, id);
    return found;
}

HWND Front()
{
    const platform::WindowPtr front = platform::FrontWindow();
    return front ? front->handle : nullptr;
}

} // namespace

void Wait(DWORD milliseconds)
{
    using namespace platform;
    // Moves the clock from one deadline to the next and lets the program settle at each, so that
    // timers run at their own times. With one timer due in 30, Wait(100) advances by 30 and then
    // by 70. The step is at least 1, or a deadline already reached would keep the loop in place.
    for (const Ticks end = Now() + milliseconds; Now() < end;) {
        StartOnUi([=] {
            const Ticks next = std::min({end, NextTimerDeadline(), NextWorkerDeadline()});
            AdvanceClock(std::max<Ticks>(next - Now(), 1));
        });
    }
}

void Skip(DWORD milliseconds)
{
    // One leap, without the stops that Wait makes at the deadlines on the way.
    StartOnUi([=] { platform::AdvanceClock(milliseconds); });
}

void AfterEachSleep(std::function<void()> watch)
{
    RunOnUi([&] { platform::ObserveSleep(std::move(watch)); });
}

void PenDown(POINT point)
{
    // Sets this press well apart from the one before, so that two taps in a row don't carry the
    // times of a double tap.
    hostTime += kLongEnoughToHold;
    SendMouse(QEvent::MouseButtonPress, point);
}

void PenMove(POINT point)
{
    SendMouse(QEvent::MouseMove, point);
}

void PenUp()
{
    SendMouse(QEvent::MouseButtonRelease, penPoint);
}

void Tap(POINT point)
{
    PenDown(point);
    PenUp();
}

void DoubleTap(POINT point)
{
    Tap(point);
    // Not PenDown, which would move the host time on: both presses carry the same time.
    SendMouse(QEvent::MouseButtonPress, point);
    PenUp();
}

void Hold(POINT point)
{
    PenDown(point);
    // Passes while the pen is down, so whatever waits for a long press comes due before the
    // release.
    Skip(kLongEnoughToHold);
    PenUp();
}

void Drag(POINT from, POINT to)
{
    PenDown(from);
    // Moves of at most kDragStep in each direction. From 0 to 12 there are 12 / 5 + 1 = 3 steps,
    // at 4, 8 and 12. The last step lands exactly on the end, and a drag to the same point still
    // sends one move.
    const int steps = std::max(std::abs(to.x - from.x), std::abs(to.y - from.y)) / kDragStep + 1;
    for (int step = 1; step <= steps; ++step)
        PenMove({from.x + (to.x - from.x) * step / steps, from.y + (to.y - from.y) * step / steps});
    PenUp();
}

POINT Centre(const RECT& rect)
{
    return {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}

void Press(WPARAM key, int times)
{
    static const std::map<WPARAM, int> kHostKeys{
        {VK_LEFT, Qt::Key_Left},     {VK_UP, Qt::Key_Up},         {VK_RIGHT, Qt::Key_Right}, {VK_DOWN, Qt::Key_Down},
        {VK_RETURN, Qt::Key_Return}, {VK_ESCAPE, Qt::Key_Escape}, {VK_TAB, Qt::Key_Tab},     {VK_SPACE, Qt::Key_Space},
        {VK_F1, Qt::Key_F1},         {VK_F2, Qt::Key_F2},         {VK_F6, Qt::Key_F6}};
    // A count of zero or less sends nothing, which PickRow relies on. A key that is not in the
    // table makes at() throw.
    while (times-- > 0)
        SendKey(kHostKeys.at(key));
}

void Type(std::u16string_view text)
{
    // Empty text stands for one Backspace.
    if (text.empty())
        SendKey(Qt::Key_Backspace);
    // Goes by code points, so a character made of two UTF-16 units arrives as one key.
    for (const char32_t character : ToQt(text).toUcs4())
        SendKey(Qt::Key_unknown, QString::fromUcs4(&character, 1));
}

void TurnScreen()
{
    SendKey(Qt::Key_R, {}, Qt::ControlModifier);
}

void SwitchApplication(bool away)
{
    StartOnUi([=] {
        platform::ClosePopups();
        platform::SetApplicationActive(!away);
    });
}

void CloseHostWindow()
{
    StartOnUi([] { HostWindow()->close(); });
}

Texts SoftKeys()
{
    return OnUi([] {
        Texts texts;
        for (const char* name : Bars::kSoftKeys) {
            if (BarPart(name).isVisible())
                texts.push_back(BarPart(name).text().toStdU16String());
        }
        return texts;
    });
}

bool IsSoftKeyEnabled(std::u16string_view text)
{
    return OnUi([&] { return FindSoftKey(text) && FindSoftKey(text)->isEnabled(); });
}

void TapSoftKey(std::u16string_view text)
{
    // Leaves the function when the key is missing, since the next line dereferences what it finds.
    ASSERT_TRUE(OnUi([&] { return FindSoftKey(text); })) << "there is no soft key \"" << ToUtf8(text) << '"';
    Tap(OnUi([&] { return Centre(RectOf(*FindSoftKey(text))); }));
}

bool HasOkButton()
{
    return OnUi([] { return BarPart(Bars::kTitleButton).isVisible() && BarPart(Bars::kTitleButton).text() == "OK"; });
}

void TapTitleButton()
{
    Tap(OnUi([] { return Centre(RectOf(BarPart(Bars::kTitleButton))); }));
}

bool IsMenuOpen()
{
    return OnUi(OpenMenu) != nullptr;
}

void Choose(const Texts& path)
{
    FollowPath(path);
}

Texts MenuEntries(const Texts& path)
{
    return EntriesWhere(path, [](const QAction&) { return true; });
}

Texts GreyedEntries(const Texts& path)
{
    return EntriesWhere(path, [](const QAction& action) { return !action.isEnabled(); });
}

Texts CheckedEntries(const Texts& path)
{
    return EntriesWhere(path, [](const QAction& action) { return action.isChecked(); });
}

bool IsDialogOpen()
{
    // A dialog or box counts as open when the front window is modal.
    return OnUi([] { return Front() && platform::FrontWindow()->modal; });
}

std::u16string BoxCaption()
{
    return OnUi([] { return IsDialogOpen() ? GetWindowTextW(Front()) : u""; });
}

std::u16string BoxText()
{
    return ControlText(platform::kMessageTextId);
}

void Answer(int button)
{
    ASSERT_TRUE(IsDialogOpen()) << "no box or dialog is open";
    TapControl(button);
}

HWND Control(int id)
{
    // Searches the front window alone: a control of a window behind a dialog is not found, even by
    // its right number.
    return OnUi([=] { return FindControl(Front(), id); });
}

bool IsControlShown(int id)
{
    return OnUi([=] { return IsWindowVisible(Control(id)); });
}

bool IsControlEnabled(int id)
{
    return OnUi([=] { return Control(id) && Lookup(Control(id))->enabled; });
}

void TapControl(int id)
{
    ASSERT_TRUE(IsControlShown(id)) << "control " << id << " is not on the screen";
    Tap(OnUi([=] { return Centre(platform::VisibleRect(*Lookup(Control(id)))); }));
}

std::u16string ControlText(int id)
{
    return OnUi([=] {
        // A list or drop-down list with a selection gives the text of that row; anything else
        // gives its window text.
        const int row = RowsOf(id) ? GetListSelection(Control(id)) : -1;
        return row >= 0 ? ListRows(id).at(row) : GetWindowTextW(Control(id));
    });
}

Texts ListRows(int id)
{
    return OnUi([=] {
        Texts texts;
        const QAbstractItemView* rows = RowsOf(id);
        for (int row = 0; rows && row < rows->model()->rowCount(); ++row)
            texts.push_back(rows->model()->index(row, 0).data().toString().toStdU16String());
        return texts;
    });
}

void PickRow(int id, int row)
{
    ASSERT_LT(row, std::ssize(ListRows(id)));
    // Asked before the list opens, to know at the end whether it needs closing.
    const bool drops = OnUi([=] { return WidgetOf<QComboBox>(id) != nullptr; });
    TapControl(id);
    ASSERT_TRUE(OnUi([=] { return RowsOf(id)->isVisible(); })) << "list " << id << " does not open";
    // Counted from the row that is current after the tap, as tapping an open list may itself
    // select one. From row 4 to row 1, this call gets -3 and sends nothing, and the next sends
    // three Ups. After moving down, the next call counts 0.
    Press(VK_DOWN, row - OnUi([=] { return RowsOf(id)->currentIndex().row(); }));
    Press(VK_UP, OnUi([=] { return RowsOf(id)->currentIndex().row(); }) - row);
    // Return takes the row and closes the drop-down; an open list has its selection already.
    if (drops)
        Press(VK_RETURN);
}

void DragScrollThumb(int id, double fraction)
{
    ASSERT_TRUE(IsControlShown(id));
    const auto [from, to] = OnUi([=] {
        const auto* bar = WidgetOf<QScrollBar>(id);
        QStyleOptionSlider option;
        option.initFrom(bar);
        option.orientation = Qt::Vertical;
        option.minimum = bar->minimum();
        option.maximum = bar->maximum();
        option.pageStep = bar->pageStep();
        // Asks the bar's own style where the thumb would be at a position, with the page step
        // giving its length. The drag thus runs between thumb centres: with a range of 0 to 200, a
        // fraction of 0.25 ends at position 50.
        const auto thumbAt = [&](double position) {
            option.sliderPosition = static_cast<int>(position);
            const QRect thumb = bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider);
            return Centre(platform::FromQt(thumb).Moved(RectOf(*bar).left, RectOf(*bar).top));
        };
        return std::pair(thumbAt(bar->value()), thumbAt(std::lerp(bar->minimum(), bar->maximum(), fraction)));
    });
    Drag(from, to);
}

std::u16string FrontWindowClass()
{
    return OnUi([] { return Front() ? platform::FrontWindow()->kind.name : u""; });
}

RECT FrontWindowRect()
{
    return OnUi([] { return GetWindowRect(Front()); });
}

QImage Screenshot()
{
    return OnUi([] {
        QImage picture = HostWindow()->grab().toImage();
        QPainter painter(&picture);
        // Grabbing the host window leaves out menus and dropped lists, which are windows of their
        // own, so each visible one is painted over it at its place.
        for (QWidget* popup : HostWindow()->findChildren<QWidget*>()) {
            if (popup->isWindow() && popup->isVisible())
                painter.drawPixmap(ToQt(RectOf(*popup)), popup->grab());
        }
        // The return value is made before the local painter is destroyed, so painting has to end
        // here.
        painter.end();
        return picture;
    });
}

COLORREF Pixel(POINT point)
{
    const QRgb color = Screenshot().pixel(point.x, point.y);
    return RGB(qRed(color), qGreen(color), qBlue(color));
}

bool IsNear(COLORREF a, COLORREF b, int tolerance)
{
    // The tolerance is inclusive and holds for each channel, not for their sum.
    return std::ranges::all_of(std::array{0, 8, 16}, [=](int shift) {
        return std::abs(static_cast<BYTE>(a >> shift) - static_cast<BYTE>(b >> shift)) <= tolerance;
    });
}

bool IsWaitCursorShown()
{
    return OnUi([] { return platform::ScreenWidget()->cursor().shape() == Qt::WaitCursor; });
}

int RunningTimers()
{
    return OnUi(platform::RunningTimerCount);
}
