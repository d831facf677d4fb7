// The phone's one typeface, and text drawn in it.
#include "platform/base/QtTypes.h"
#include "platform/graphics/Objects.h"
#include "platform/graphics/Surfaces.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QPainter>

using namespace platform;

namespace {

constexpr std::u16string_view kTypeface = u"DejaVu Sans Condensed";

// The typeface's proportions, in thousandths of the letter size.
constexpr int kLineHeight = 1164;
constexpr int kAverageWidth = 456;

constexpr int kSystemFontPoints = 9;
constexpr int kPointsPerInch = 72;

int LetterSize(const LOGFONT& font)
{
    int size = -font.lfHeight;
    if (font.lfHeight > 0)
        size = MulDiv(font.lfHeight, 1000, kLineHeight);
    else if (font.lfHeight == 0)
        size = MulDiv(kSystemFontPoints, CurrentScreenMode().dpi, kPointsPerInch);
    // Smaller letters read better than squeezed ones.
    if (font.lfWidth > 0)
        size = std::min(size, MulDiv(font.lfWidth, 1000, kAverageWidth));
    return std::max(size, 1);
}

int TextFlags(UINT format)
{
    int flags = format & DT_CENTER ? Qt::AlignHCenter : Qt::AlignLeft | Qt::AlignAbsolute;
    if (format & DT_SINGLELINE)
        flags |= Qt::TextSingleLine | (format & DT_VCENTER ? Qt::AlignVCenter : Qt::AlignTop);
    else if (format & DT_WORDBREAK)
        flags |= Qt::TextWordWrap;
    if (!(format & DT_NOPREFIX))
        flags |= Qt::TextShowMnemonic;
    return flags;
}

} // namespace

void platform::PrepareFonts()
{
    QFontDatabase::styles(ToQt(kTypeface));
}

QFont platform::ToQFont(HFONT font)
{
    const LOGFONT look = GetObject(font);
    QFont result(ToQt(kTypeface));
    result.setPixelSize(LetterSize(look));
    result.setBold(look.lfWeight >= FW_SEMIBOLD);
    // The host magnifies the screen, which would show subpixel smoothing as coloured fringes.
    result.setStyleStrategy(QFont::NoSubpixelAntialias);
    result.setHintingPreference(QFont::PreferFullHinting);
    return result;
}

bool DrawTextW(HDC dc, std::u16string_view text, const RECT& rect, UINT format)
{
    if (text.empty() || rect.IsEmpty())
        return dc != nullptr;
    return PaintOn(dc, ToQt(rect), [&](QPainter& painter) {
        painter.setFont(ToQFont(ToHandle<HFONT>(dc->font.get())));
        painter.setPen(ToQColor(dc->textColor));
        painter.setBackground(ToQColor(dc->backgroundColor));
        painter.setBackgroundMode(dc->backgroundMode == OPAQUE ? Qt::OpaqueMode : Qt::TransparentMode);

        const int flags = TextFlags(format);
        QString shown = ToQt(text);
        if ((format & DT_END_ELLIPSIS) && !(flags & Qt::TextWordWrap))
            shown = painter.fontMetrics().elidedText(shown, Qt::ElideRight, rect.Width(), flags & Qt::TextShowMnemonic);
        // Qt would begin a new line at an acute accent, even in the middle of a word.
        if (flags & Qt::TextWordWrap)
            shown.replace(u'´', QStringLiteral("\u2060´"));
        painter.drawText(ToQt(rect), flags, shown);
    });
}
