/*
 * Makes Qt widgets stand in for the classic window controls. ControlClass finds the class for a
 * name and style; its maker builds the widget from the control's title and dresses it, and its
 * procedure then answers messages. EditProcedure handles two of its own and leaves the rest to
 * ControlProcedure, which passes everything on to DefWindowProc. Clicks travel the other way, as
 * WM_COMMAND posted to the parent by NotifyParent.
 */
#include "platform/windows/ControlClasses.h"

#include "platform/base/QtTypes.h"
#include "platform/windows/Input.h"
#include "platform/windows/Look.h"
#include "platform/windows/Screen.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QValidator>

using namespace platform;

namespace {

// A label that also breaks a long file name, which has no blank to break at.
class Static : public QLabel {
public:
    using QLabel::QLabel;

private:
    void paintEvent(QPaintEvent* event) override
    {
        // Without text, QLabel's own painting shows whatever else the label holds, such as a
        // picture.
        if (text().isEmpty()) {
            QLabel::paintEvent(event);
            return;
        }
        QTextOption option(Qt::AlignVCenter);
        // Text wraps only where two lines fit: with a line height of 16, a label 31 high keeps to
        // one line and one 32 high wraps.
        const bool oneLine = height() < 2 * fontMetrics().height();
        option.setWrapMode(oneLine ? QTextOption::NoWrap : QTextOption::WrapAtWordBoundaryOrAnywhere);
        QPainter(this).drawText(rect(), text(), option);
    }
};

QWidget* MakeStatic(Window& control, QWidget* parent)
{
    auto* label = new Static(ToQt(control.title), parent);
    label->setTextFormat(Qt::PlainText);
    Dress(*label, control);
    return label;
}

QWidget* MakeButton(Window& control, QWidget* parent)
{
    auto* button = new QPushButton(ToQt(control.title), parent);
    Dress(*button, control);
    // The lambda keeps the handle, not the reference, and the window is looked up again at each
    // click.
    QObject::connect(button, &QPushButton::clicked, [hwnd = control.handle] { NotifyParent(hwnd, BN_CLICKED); });
    return button;
}

QWidget* MakeProgressBar(Window& control, QWidget* parent)
{
    auto* bar = new QProgressBar(parent);
    bar->setTextVisible(false);
    Dress(*bar, control);
    return bar;
}

// Refuses input past its limit, but never cuts a text that the program gave it: that could be a file's name.
class Limit : public QValidator {
public:
    Limit(QLineEdit& edit, qsizetype characters) : QValidator(&edit), m_characters(characters) {}

    // Invalid makes QLineEdit take back what was typed, while setText is not held to it. With a
    // limit of 5, a sixth typed character is refused. The count is of UTF-16 units, so a character
    // outside the basic plane takes two.
    State validate(QString& text, int&) const override { return text.size() <= m_characters ? Acceptable : Invalid; }

private:
    qsizetype m_characters;
};

QWidget* MakeEdit(Window& control, QWidget* parent)
{
    constexpr int kTextMargin = 2;
    auto* edit = new QLineEdit(ToQt(control.title), parent);
    edit->setContextMenuPolicy(Qt::NoContextMenu);
    edit->setTextMargins(kTextMargin * HostScale(), 0, kTextMargin * HostScale(), 0);
    Dress(*edit, control);
    return edit;
}

LRESULT EditProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto& edit = WidgetOf<QLineEdit>(hwnd);
    const int start = static_cast<int>(wParam);
    switch (message) {
    // The edit is the validator's parent and frees it.
    case EM_LIMITTEXT: edit.setValidator(new Limit(edit, start)); return 0;
    case EM_SETSEL:
        // The message gives two positions, but setSelection wants a start and a length. A negative
        // end means the end of the text: from 2 to -1 in a text of 10 selects 8 characters.
        edit.setSelection(start, static_cast<int>(lParam < 0 ? edit.text().size() : lParam) - start);
        return 0;
    default: return ControlProcedure(hwnd, message, wParam, lParam);
    }
}

const WindowClass kStatic{u"static", ControlProcedure, MakeStatic};
const WindowClass kButton{u"button", ControlProcedure, MakeButton};
const WindowClass kEdit{u"edit", EditProcedure, MakeEdit};
const WindowClass kProgressBar{u"progress", ControlProcedure, MakeProgressBar};

} // namespace

const WindowClass* platform::ControlClass(std::u16string_view name, DWORD style)
{
    // Shares its name with the plain button, so it must be tested before the list. Other button
    // styles have some of the bits of BS_OWNERDRAW, which is why all of them are compared.
    if (name == kButton.name && (style & BS_OWNERDRAW) == BS_OWNERDRAW)
        return &kOwnerDrawnButton;
    // Names must match exactly, in upper and lower case too; one that is not listed gives null.
    for (const WindowClass* kind :
         {&kStatic, &kButton, &kEdit, &kProgressBar, &kScrollBar, &kDropDownList, &kListBox}) {
        if (kind->name == name)
            return kind;
    }
    return nullptr;
}

bool platform::TakesFocus(const Window& control)
{
    return control.enabled && (control.style & WS_TABSTOP);
}

int platform::StaticTextHeight(std::u16string_view text, int width)
{
    // The same wrapping as Static uses for more than one line, so that the height measured here
    // fits what is painted.
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    // Nothing is drawn; the painter just needs a device to measure on.
    QImage nowhere(1, 1, QImage::Format_RGB32);
    QPainter painter(&nowhere);
    painter.setFont(look::ControlFont());
    // The rectangle starts with no height and grows with the text. It is rounded outwards before
    // it is converted back to the program's units, so that no part of a line is lost.
    return FromHost(painter.boundingRect(ToHost({0, 0, width, 0}), ToQt(text), option).toAlignedRect()).height();
}

void platform::Dress(QWidget& widget, const Window& control)
{
    widget.setFont(look::ControlFont());
    // The shade is settled when the control is made, by whether its top-level window is modal at
    // that time.
    widget.setPalette(look::Palette(TopLevelOf(control.handle)->modal ? look::Shade::Dialog : look::Shade::Screen));
}

void platform::NotifyParent(HWND control, WORD code)
{
    // Posted, not sent, so the parent acts after Qt's signal has returned. The id is in the low
    // half and the code in the high half: id 5 with code 1 gives 0x10005.
    PostMessage(GetParent(control), WM_COMMAND, MAKELONG(Lookup(control)->id, code), reinterpret_cast<LPARAM>(control));
}

LRESULT platform::ControlProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto& widget = WidgetOf<QWidget>(hwnd);
    if (message == WM_SETFONT) {
        widget.setFont(look::HostFont(ToQFont(reinterpret_cast<HFONT>(wParam))));
    } else if (message == WM_KEYDOWN && CurrentKeyEvent()) {
        // Sending marks an event as accepted or ignored, so the widget gets a copy and the
        // original stays as it was. A WM_KEYDOWN with no key event behind it does not reach the
        // widget here.
        const std::unique_ptr<QKeyEvent> event(CurrentKeyEvent()->clone());
        QCoreApplication::sendEvent(&widget, event.get());
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}
