/*
 * Keeps menus in a table keyed by made-up handles and shows them as Qt popups. LoadMenu builds the
 * tree from a resource, and the enable and check calls change only the stored items. A Popup
 * copies that state into its actions shortly before it is seen. TrackMenu runs a modal loop until
 * the popup closes, and sends the chosen command to the owner only after the popup is gone.
 */
#include "platform/windows/Menu.h"

#include "platform/base/QtTypes.h"
#include "platform/windows/Input.h"
#include "platform/windows/Look.h"
#include "platform/windows/MessageQueue.h"
#include "platform/windows/Screen.h"

#include <QActionGroup>
#include <QMenu>
#include <QMouseEvent>

#include <map>

using namespace platform;

namespace {

// Check and Radio both make a checked action. Radio also joins the popup's exclusive group, by
// which the style knows to draw a dot.
enum class Mark { None, Check, Radio };

// Empty text makes a separator, and a submenu makes an item that opens it. The text is only a
// view, so the resource's characters must outlive the menu.
struct Item {
    std::u16string_view text;
    UINT command;
    HMENU submenu;
    bool enabled = true;
    Mark mark = Mark::None;
};
using Items = std::vector<Item>;

// Adding or erasing one menu moves no other in a std::map, so spans and Item pointers hold until
// their own menu is erased.
std::map<HMENU, Items> menus;
// Starts at 1, because a null handle means "no submenu".
std::uintptr_t nextHandle = 1;

// A null or unknown handle gives an empty span, which is also what ends the recursion in FindItem
// and DestroyMenu.
std::span<Item> ItemsOf(HMENU menu)
{
    const auto found = menus.find(menu);
    return found != menus.end() ? found->second : std::span<Item>();
}

// Submenus are built before the menu that holds them. In a fresh table a bar with one submenu gets
// handle 2 and the submenu handle 1.
HMENU Build(const std::vector<MenuItemTemplate>& templates)
{
    Items items;
    items.reserve(templates.size());
    for (const MenuItemTemplate& item : templates)
        items.push_back({item.text, item.command, item.items.empty() ? nullptr : Build(item.items)});
    return menus.emplace(reinterpret_cast<HMENU>(nextHandle++), std::move(items)).first->first;
}

// Searches depth first, an item before its own submenu, and the first match wins.
Item* FindItem(HMENU menu, UINT command)
{
    for (Item& item : ItemsOf(menu)) {
        if (item.command == command)
            return &item;
        if (Item* found = FindItem(item.submenu, command))
            return found;
    }
    return nullptr;
}

class Popup : public QMenu {
public:
    Popup(HMENU menu, HWND owner, QWidget* parent) : QMenu(parent), m_menu(menu), m_owner(owner)
    {
        setFont(look::ControlFont());
        setPalette(look::Palette(look::Shade::Screen));
        setAttribute(Qt::WA_NoMouseReplay);
        int position = 0;
        for (const Item& item : ItemsOf(menu))
            Add(item, position++);
    }

    // Takes over what the program has greyed and marked.
    void Update()
    {
        // Pairs items and actions by position. That works because Add makes exactly one action per
        // item, separators included.
        const std::span<Item> items = ItemsOf(m_menu);
        for (int position = 0; QAction * action : actions().first(static_cast<qsizetype>(items.size()))) {
            const Item& item = items[position++];
            action->setEnabled(item.enabled);
            action->setCheckable(item.mark != Mark::None);
            action->setChecked(item.mark != Mark::None);
            action->setActionGroup(item.mark == Mark::Radio ? &m_radio : nullptr);
        }
    }

private:
    void Add(const Item& item, int position)
    {
        if (item.text.empty()) {
            addSeparator();
        } else if (!item.submenu) {
            addAction(ToQt(item.text))->setData(item.command);
        } else {
            auto* submenu = new Popup(item.submenu, m_owner, this);
            submenu->setTitle(ToQt(item.text));
            addMenu(submenu);
            // The owner is asked first, so that it can grey and mark items in its handler. Update
            // then copies the result; the other way round the submenu would show its former state.
            connect(submenu, &QMenu::aboutToShow, [=, this] {
                SendMessage(m_owner, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(submenu->m_menu), position);
                submenu->Update();
            });
        }
    }

    void showEvent(QShowEvent*) override
    {
        m_wasPressed = false;
        KeepOnScreen(*this);
    }

    void mousePressEvent(QMouseEvent* event) override
    {
        m_wasPressed = true;
        QMenu::mousePressEvent(event);
    }

    // On so small a screen a menu often opens under the pen. Lifting that pen chooses nothing.
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        // A release with no press since the menu was shown is dropped inside the menu and passed
        // on outside it.
        if (m_wasPressed || !rect().contains(event->position().toPoint()))
            QMenu::mouseReleaseEvent(event);
    }

    HMENU m_menu;
    HWND m_owner;
    bool m_wasPressed = false;
    QActionGroup m_radio{nullptr};
};

std::optional<UINT> AskUser(HMENU menu, HWND owner, POINT corner, MenuOpens direction)
{
    Popup popup(menu, owner, HostWindow());
    popup.Update();
    std::optional<UINT> choice;
    QObject::connect(&popup, &QMenu::triggered, [&](const QAction* action) { choice = action->data().toUInt(); });

    // The corner is in phone pixels. At scale 2 a corner at y 300 becomes 600, and a popup 120
    // high that opens upwards starts at 480.
    QPoint place = HostWindow()->mapToGlobal(QPoint(corner.x, corner.y) * HostScale());
    if (direction == MenuOpens::Upwards)
        place.ry() -= popup.sizeHint().height();
    CancelTouch();
    popup.popup(place);
    // Messages are dispatched meanwhile, so the owner may vanish. The loop can then end with the
    // popup still open, hence the close below.
    ModalLoop::Run([&] { return !popup.isVisible() || !IsWindow(owner); });
    popup.close();
    return choice;
}

} // namespace

// False means that no menu could be shown. Closing the menu without a choice still gives true.
bool platform::TrackMenu(HMENU menu, HWND owner, POINT corner, MenuOpens direction)
{
    if (ItemsOf(menu).empty() || !IsWindow(owner))
        return false;
    // Sent rather than posted, so that nothing changes between the choice and the command.
    if (const std::optional<UINT> command = AskUser(menu, owner, corner, direction))
        SendMessage(owner, WM_COMMAND, *command);
    return true;
}

HMENU LoadMenu(HINSTANCE instance, UINT id)
{
    const MenuResource* resource = FindMenuResource(instance, id);
    return resource ? Build(resource->items) : nullptr;
}

// Goes through the submenus while this menu's items are still in the table. Handles from
// GetSubMenu therefore die with the parent.
void DestroyMenu(HMENU menu)
{
    for (const Item& item : ItemsOf(menu))
        DestroyMenu(item.submenu);
    menus.erase(menu);
}

HMENU GetSubMenu(HMENU menu, int position)
{
    const std::span<Item> items = ItemsOf(menu);
    return position >= 0 && position < std::ssize(items) ? items[position].submenu : nullptr;
}

bool EnableMenuItem(HMENU menu, UINT command, UINT flags)
{
    Item* found = FindItem(menu, command);
    if (found)
        found->enabled = !(flags & MF_GRAYED);
    return found != nullptr;
}

bool CheckMenuItem(HMENU menu, UINT command, UINT flags)
{
    Item* found = FindItem(menu, command);
    if (found)
        found->mark = (flags & MF_CHECKED) ? Mark::Check : Mark::None;
    return found != nullptr;
}

// All three numbers are positions in this one menu, not commands. With 2, 4 and 3, item 3 gets the
// dot and items 2 and 4 lose their marks. A range past the end changes nothing.
bool CheckMenuRadioItem(HMENU menu, UINT first, UINT last, UINT chosen)
{
    const std::span<Item> items = ItemsOf(menu);
    if (last >= items.size())
        return false;
    for (UINT position = first; position <= last; ++position)
        items[position].mark = position == chosen ? Mark::Radio : Mark::None;
    return true;
}

bool TrackPopupMenuEx(HMENU menu, POINT topLeft, HWND owner)
{
    return TrackMenu(menu, owner, topLeft, MenuOpens::Downwards);
}
