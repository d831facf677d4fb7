/*
 * Builds a message box from ordinary dialog controls. It measures the text first, sizes the box
 * around it, adds the icon, the text and a centred row of buttons, and then runs the dialog. A
 * pressed button's command ends the dialog with that button's id, which becomes the answer.
 */
#include "platform/windows/MessageBox.h"

#include "platform/base/QtTypes.h"
#include "platform/windows/ControlClasses.h"
#include "platform/windows/Dialog.h"
#include "platform/windows/Look.h"
#include "platform/windows/Screen.h"

#include <QLabel>
#include <QPainter>

using namespace platform;

namespace {

// In pixels at 96 DPI.
constexpr int kWidth = 220;
constexpr int kMargin = 8;
constexpr int kIconSize = 24;
constexpr int kButtonWidth = 60;

constexpr UINT kButtonsMask = 0x0F;
constexpr UINT kIconMask = 0xF0;
constexpr QRgb kErrorColor = 0xE05252;
constexpr QRgb kWarningColor = 0xE8A020;

struct Button {
    std::u16string_view text;
    int id;
};

// The last one is what the back key answers.
std::vector<Button> ButtonsOf(UINT type)
{
    // Any other set of buttons falls back to a single OK.
    switch (type & kButtonsMask) {
    case MB_YESNO: return {{u"Yes", IDYES}, {u"No", IDNO}};
    case MB_YESNOCANCEL: return {{u"Yes", IDYES}, {u"No", IDNO}, {u"Cancel", IDCANCEL}};
    default: return {{u"OK", IDOK}};
    }
}

void AddIcon(HWND box, const RECT& place, bool isError)
{
    const WindowPtr icon = Lookup(AddControl(box, u"static", {}, place));
    if (!icon)
        return;
    const qreal density = icon->widget->devicePixelRatioF();
    // The picture has the screen's real pixels, so it stays sharp. With the ratio set, the drawing
    // below can still use the widget's own coordinates.
    QPixmap picture(icon->widget->size() * density);
    picture.setDevicePixelRatio(density);
    picture.fill(Qt::white);
    {
        // The inner block ends the painter before the pixmap is handed to the label.
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::white);
        painter.setBrush(QColor(isError ? kErrorColor : kWarningColor));
        painter.drawEllipse(icon->widget->rect());
        painter.setFont(look::TextFont(place.Height() * 2 / 3, true));
        painter.drawText(icon->widget->rect(), Qt::AlignCenter, ToQt(isError ? u"✕" : u"!"));
    }
    // The cast relies on the "static" control being a QLabel.
    static_cast<QLabel*>(icon->widget.data())->setPixmap(picture);
}

bool BoxProcedure(HWND box, UINT message, WPARAM wParam, LPARAM)
{
    if (message == WM_COMMAND)
        EndDialog(box, LOWORD(wParam));
    return message == WM_COMMAND;
}

} // namespace

int MessageBoxW(HWND owner, std::u16string_view text, std::u16string_view caption, UINT type)
{
    const std::vector<Button> buttons = ButtonsOf(type);
    const int margin = look::ForDpi(kMargin);
    const int width = std::min(look::ForDpi(kWidth), ScreenRect().Width() - margin);
    const int icon = (type & kIconMask) ? look::ForDpi(kIconSize) : 0;
    // At 96 DPI with an icon, the text starts at 24 + 2 * 8 = 40 and is 220 - 8 - 40 = 172 wide.
    const int textLeft = icon ? icon + 2 * margin : margin;
    const int textWidth = width - margin - textLeft;
    const int textHeight = std::max(StaticTextHeight(text, textWidth), icon);
    const int buttonTop = textHeight + 2 * margin;

    const UniqueWindow box =
        CreateDialogWindow(owner, caption, {width, buttonTop + look::ControlHeight() + margin}, BoxProcedure);
    if (icon)
        AddIcon(box.get(), RECT::At({margin, margin}, {icon, icon}), (type & kIconMask) == MB_ICONERROR);
    AddControl(box.get(), u"static", text, RECT::At({textLeft, margin}, {textWidth, textHeight}), kMessageTextId);

    const SIZE size{look::ForDpi(kButtonWidth), look::ControlHeight()};
    // The extra margin makes up for the one counted after the last button. At 96 DPI two buttons
    // start at (220 + 8 - 2 * 68) / 2 = 46 and end at 174, which leaves 46 on the right too.
    int left = (width + margin - static_cast<int>(buttons.size()) * (size.cx + margin)) / 2;
    for (const Button& button : buttons) {
        AddControl(box.get(), u"button", button.text, RECT::At({left, buttonTop}, size), button.id, WS_TABSTOP);
        left += size.cx + margin;
    }
    const int answer = RunDialog(box.get(), nullptr);
    // IDCANCEL becomes IDNO in a Yes/No box and IDOK in a box with OK alone.
    return answer == IDCANCEL ? buttons.back().id : answer;
}
