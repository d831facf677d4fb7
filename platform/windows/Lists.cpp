// The drop-down list and the open list.
#include "platform/base/QtTypes.h"
#include "platform/windows/ControlClasses.h"
#include "platform/windows/Look.h"
#include "platform/windows/Screen.h"

#include <QComboBox>
#include <QListWidget>
#include <QStyledItemDelegate>

#include <utility>

using namespace platform;

namespace {

constexpr int kDroppedRows = 8;

QString RowText(LPARAM lParam)
{
    // The message carries a pointer to a string view, not to characters, so the sender's view must
    // live until the message has been handled.
    return ToQt(*reinterpret_cast<const std::u16string_view*>(lParam));
}

// A combo box whose keys pass through its window's procedure. For an open list, OfferToRows sends
// the key to the window; if it gets as far as OnKey, a flag is set, and OfferToRows returns that
// flag as the answer.
class DropDownList : public QComboBox {
public:
    DropDownList(HWND hwnd, QWidget* parent) : QComboBox(parent), m_hwnd(hwnd)
    {
        // Keeps the field one line high even if the control's place is taller. The height is in
        // phone pixels and Qt wants the host's.
        setMaximumHeight(look::ControlHeight() * HostScale());
        setMaxVisibleItems(kDroppedRows);
        setItemDelegate(new QStyledItemDelegate(this));
    }

    void showPopup() override
    {
        // Qt lays out and places the rows here, so their size and position can be corrected only
        // afterwards.
        QComboBox::showPopup();
        QWidget& rows = *view()->window();
        // The press that closes the rows is not replayed to the widget beneath them.
        rows.setAttribute(Qt::WA_NoMouseReplay);
        // Without room below, the rows open upwards and leave the field in sight.
        if (mapTo(window(), QPoint(0, height())).y() + rows.height() > window()->height())
            rows.move(mapToGlobal(QPoint(0, -rows.height())));
        // Comes last, because rows that were moved upwards may stick out at the top.
        KeepOnScreen(rows);
    }

    // Adding the first row does not select it.
    void Add(const QString& text)
    {
        const int selection = currentIndex();
        addItem(text);
        setCurrentIndex(selection);
    }

    // The list's window procedure sees the key first, and a subclass may keep it from the rows.
    bool OfferToRows(WPARAM key)
    {
        // Stays false if a subclass swallows the key before OnKey sees it.
        m_rowsTakeKey = false;
        SendMessage(m_hwnd, WM_KEYDOWN, key);
        return std::exchange(m_rowsTakeKey, false);
    }

    // Sideways the keys step through a closed list; an open one leaves every key to its rows.
    bool OnKey(WPARAM key)
    {
        // Meaningful only for Left and Right. From the first row Left gives -1, which changes
        // nothing, though the key is still used up; with no row selected, Right goes from -1 to
        // row 0.
        const int next = currentIndex() + (key == VK_LEFT ? -1 : 1);
        if (view()->isVisible()) {
            m_rowsTakeKey = true;
        } else if (key == VK_RETURN) {
            showPopup();
        } else if (key != VK_LEFT && key != VK_RIGHT) {
            // Left to ControlProcedure.
            return false;
        } else if (next >= 0 && next < count()) {
            setCurrentIndex(next);
            // Setting the index in code does not make Qt report a choice, so it is reported here,
            // and the parent is notified as if a row had been tapped.
            Q_EMIT activated(next);
        }
        return true;
    }

private:
    HWND m_hwnd;
    bool m_rowsTakeKey = false;
};

QWidget* MakeDropDownList(Window& control, QWidget* parent)
{
    auto* list = new DropDownList(control.handle, parent);
    Dress(*list, control);
    // Runs for the user's choices only; CB_SETCURSEL stays silent. The handle is captured because
    // the reference to the window is good only during this call.
    QObject::connect(list, &QComboBox::activated, [hwnd = control.handle] {
        NotifyParent(hwnd, CBN_SELENDOK);
        NotifyParent(hwnd, CBN_SELCHANGE);
    });
    return list;
}

LRESULT DropDownListProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto& list = WidgetOf<DropDownList>(hwnd);
    switch (message) {
    case CB_ADDSTRING: list.Add(RowText(lParam)); return 0;
    case CB_RESETCONTENT: list.clear(); return 0;
    case CB_GETCURSEL: return list.currentIndex();
    // An index of -1 clears the selection.
    case CB_SETCURSEL: list.setCurrentIndex(static_cast<int>(wParam)); return 0;
    case CB_GETDROPPEDSTATE: return list.view()->isVisible();
    case WM_KEYDOWN: return list.OnKey(wParam) ? 0 : ControlProcedure(hwnd, message, wParam, lParam);
    // The rows must not stay open over a window that has lost the keyboard.
    case WM_KILLFOCUS: list.hidePopup(); return ControlProcedure(hwnd, message, wParam, lParam);
    default: return ControlProcedure(hwnd, message, wParam, lParam);
    }
}

QWidget* MakeListBox(Window& control, QWidget* parent)
{
    auto* list = new QListWidget(parent);
    list->setFrameStyle(QFrame::Box | QFrame::Plain);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Dress(*list, control);
    QObject::connect(list, &QListWidget::doubleClicked, [hwnd = control.handle] { NotifyParent(hwnd, LBN_DBLCLK); });
    return list;
}

LRESULT ListBoxProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto& list = WidgetOf<QListWidget>(hwnd);
    // Answers the combo box's messages, so a caller can fill and read both kinds of list in the
    // same way.
    switch (message) {
    case CB_ADDSTRING: list.addItem(RowText(lParam)); return 0;
    case CB_GETCURSEL: return list.currentRow();
    case CB_SETCURSEL: list.setCurrentRow(static_cast<int>(wParam)); return 0;
    default: return ControlProcedure(hwnd, message, wParam, lParam);
    }
}

} // namespace

bool platform::RowsTakeKey(const QWidget& popup, WPARAM key)
{
    // The popup that Qt makes for a combo box is a child of that box. A menu, or a popup without a
    // parent, fails the cast and takes every key.
    auto* list = dynamic_cast<DropDownList*>(popup.parentWidget());
    return !list || list->OfferToRows(key);
}

const WindowClass platform::kDropDownList{u"combobox", DropDownListProcedure, MakeDropDownList};
const WindowClass platform::kListBox{u"listbox", ListBoxProcedure, MakeListBox};
