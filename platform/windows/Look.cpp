/*
 * Supplies the sizes, fonts, colours and caption frame that windows and controls share. Sizes are
 * scaled in two steps: ForDpi fits them to the phone's screen mode, and HostScale turns phone
 * pixels into the host's. CaptionHeight and ControlHeight stop after the first step, while the
 * fonts and DrawFrame take both.
 */
#include "platform/windows/Look.h"

#include "platform/windows/PhoneStyle.h"
#include "platform/windows/Screen.h"

#include <QApplication>
#include <QPainter>

namespace platform::look {
namespace {

constexpr int kCaptionHeight = 22;
constexpr int kControlHeight = 22;
constexpr int kControlText = 12;
constexpr int kCaptionIndent = 6;

struct Tint {
    QPalette::ColorRole role;
    QRgb onScreen;
    QRgb inDialog;
};

constexpr Tint kTints[] = {
    {QPalette::Window, 0x000000, 0xFFFFFF},
    {QPalette::WindowText, 0xFFFFFF, 0x000000},
    {QPalette::Base, 0x26262F, 0xFFFFFF},
    {QPalette::Text, 0xFFFFFF, 0x000000},
    {QPalette::Button, 0x26262F, 0xECECF4},
    {QPalette::ButtonText, 0xFFFFFF, 0x000000},
    {QPalette::Mid, 0x565664, 0x9C9CAC},
    {QPalette::Highlight, kAccent, kAccent},
    {QPalette::HighlightedText, 0x000000, 0x000000},
};

} // namespace

void Install()
{
    // The application takes ownership of the style.
    QApplication::setStyle(MakePhoneStyle().release());
}

int ForDpi(int pixels)
{
    // The constants are meant for the dpi of a default screen mode. At twice that, 22 pixels
    // become 44.
    return MulDiv(pixels, CurrentScreenMode().dpi, ScreenMode().dpi);
}

int CaptionHeight()
{
    return ForDpi(kCaptionHeight);
}

int ControlHeight()
{
    return ForDpi(kControlHeight);
}

QFont HostFont(QFont font)
{
    // Needs a font sized in pixels; one sized in points reports -1 here.
    font.setPixelSize(font.pixelSize() * HostScale());
    return font;
}

QFont TextFont(int pixels, bool bold)
{
    QFont font = ToQFont(nullptr);
    font.setPixelSize(pixels);
    font.setBold(bold);
    return HostFont(font);
}

QFont ControlFont()
{
    return TextFont(ForDpi(kControlText));
}

QPalette Palette(Shade shade)
{
    QPalette palette;
    for (const Tint& tint : kTints)
        palette.setColor(tint.role, shade == Shade::Screen ? tint.onScreen : tint.inDialog);
    // Has to follow the loop, which sets each colour for all states and would overwrite the grey.
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, kGreyedText);
    return palette;
}

void DrawFrame(QPainter& painter, const QRect& area, const QString& caption)
{
    painter.fillRect(area, QColor(kAccent));
    const int indent = ForDpi(kCaptionIndent) * HostScale();
    // The indent is taken off on both sides: with an indent of 6, a frame 200 wide leaves 188 for
    // the caption.
    const QRect line(indent, kBorder * HostScale(), area.width() - 2 * indent, CaptionHeight() * HostScale());
    // Set before the text is shortened, because the painter's metrics follow its current font.
    painter.setFont(TextFont(ForDpi(kControlText), true));
    painter.setPen(Qt::black);
    painter.drawText(line, Qt::AlignVCenter, painter.fontMetrics().elidedText(caption, Qt::ElideRight, line.width()));
}

} // namespace platform::look
