/*
 * A Qt style that gives controls flat, rounded shapes sized for a phone. Sizes are written for 96
 * DPI and pass through Px into host pixels. The metric, hint and size methods tell Qt how to lay
 * controls out, and the draw methods fill those places with a few shared helpers for plates, marks
 * and text colours. Whatever is not handled here goes to QCommonStyle, which calls back into these
 * methods for its parts.
 */
#include "platform/windows/PhoneStyle.h"

#include "platform/windows/Look.h"
#include "platform/windows/Screen.h"

#include <QCommonStyle>
#include <QFrame>
#include <QPainter>
#include <QStyleOption>

namespace platform {
namespace {

// In pixels at 96 DPI.
constexpr int kRadius = 3;
constexpr int kPadding = 4;
constexpr int kMarkWidth = 14; // the column of an arrow or a check mark
// How far a mark reaches from its centre, and so the unit of the coordinates in DrawMark.
constexpr int kMarkReach = 3;
constexpr int kRowHeight = 20;
constexpr int kSeparatorHeight = 5;
constexpr int kScrollBarWidth = 12;
// Keeps the thumb large enough to grab however long the content is.
constexpr int kShortestThumb = 18;
// A submenu covers its parent. Were it to open under a resting pointer, it would take the click meant to open it.
constexpr int kOnlyOnClick = -1;

// Rounds to whole phone pixels before scaling, so that lines match the enlarged surfaces. If
// ForDpi gives 4, a host scale of 2 makes it 8.
int Px(int pixels)
{
    return look::ForDpi(pixels) * HostScale();
}

QRect Inset(const QRect& rect, int dx, int dy)
{
    return rect.adjusted(dx, dy, -dx, -dy);
}

void DrawPlate(QPainter& painter, const QRect& rect, const QColor& fill, const QColor& edge)
{
    const qreal line = Px(1);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(edge, line));
    painter.setBrush(fill);
    // A pen draws half its width on either side of the outline. Moving in by half a line, 1 pixel
    // for a line of 2, keeps the edge inside the rectangle.
    painter.drawRoundedRect(QRectF(rect).adjusted(line / 2, line / 2, -line / 2, -line / 2), Px(kRadius), Px(kRadius));
    painter.restore();
}

// The first four values are indices into kStrokes and must keep its order. Dot has no strokes and
// stays last.
enum class Mark { Up, Down, Right, Check, Dot };

void DrawMark(QPainter& painter, const QRect& rect, Mark mark, const QColor& color)
{
    constexpr qreal kStroke = 0.5;
    // Three points for each mark around a centre of 0, with y growing downwards. Up runs from
    // lower left to the top and down to lower right.
    constexpr QPointF kStrokes[][3] = {
        {{-1, 0.5}, {0, -0.5}, {1, 0.5}},
        {{-1, -0.5}, {0, 0.5}, {1, -0.5}},
        {{-0.5, -1}, {0.5, 0}, {-0.5, 1}},
        {{-1, 0}, {-0.3, 0.8}, {1, -0.9}},
    };
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(QRectF(rect).center());
    // The pen is scaled too. With a reach of 6 pixels an Up arrow is 12 wide and 6 high, and its
    // stroke is 3 thick.
    painter.scale(Px(kMarkReach), Px(kMarkReach));
    painter.setPen(QPen(color, kStroke, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    if (mark == Mark::Dot) {
        painter.setBrush(color);
        painter.drawEllipse(QPointF(), kStroke, kStroke);
    } else {
        painter.drawPolyline(kStrokes[static_cast<int>(mark)], std::size(kStrokes[0]));
    }
    painter.restore();
}

// Focus shows in the edge. The fill is the caller's choice.
void DrawField(QPainter& painter, const QStyleOption& option, QPalette::ColorRole fill)
{
    const bool focused = option.state & QStyle::State_HasFocus;
    DrawPlate(painter, option.rect, option.palette.color(fill),
              option.palette.color(focused ? QPalette::Highlight : QPalette::Mid));
}

// Buttons and drop-down lists have no caret, so the one with the focus is filled.
bool IsLit(const QStyleOption& option)
{
    return option.state & (QStyle::State_HasFocus | QStyle::State_Sunken);
}

// Greyed wins over lit, so a disabled control never gets the highlighted text colour.
QColor TextColor(const QStyleOption& option, bool lit)
{
    if (!(option.state & QStyle::State_Enabled))
        return look::kGreyedText;
    return option.palette.color(lit ? QPalette::HighlightedText : QPalette::Text);
}

void DrawMenuItem(QPainter& painter, const QStyleOptionMenuItem& item)
{
    if (item.menuItemType == QStyleOptionMenuItem::Separator) {
        // Leaves one line in the middle: a row 5 high with a line of 1 loses (5 - 1) / 2 = 2 above
        // and below.
        painter.fillRect(Inset(item.rect, Px(kPadding), (item.rect.height() - Px(1)) / 2), QColor(look::kBarEdge));
        return;
    }
    // A greyed item can be the selected one, but is not lit, as it cannot be chosen.
    const bool lit = (item.state & QStyle::State_Selected) && (item.state & QStyle::State_Enabled);
    if (lit)
        painter.fillRect(item.rect, item.palette.highlight());
    const QColor color = TextColor(item, lit);
    // The text stands between two columns of equal width, the left for the check or dot and the
    // right for the submenu's arrow. sizeFromContents leaves room for both.
    const QRect text = Inset(item.rect, Px(kMarkWidth), 0);
    const QRect leftMark(item.rect.topLeft(), text.bottomLeft());
    if (item.checked)
        DrawMark(painter, leftMark, item.checkType == QStyleOptionMenuItem::Exclusive ? Mark::Dot : Mark::Check, color);
    if (item.menuItemType == QStyleOptionMenuItem::SubMenu)
        DrawMark(painter, QRect(text.topRight(), item.rect.bottomRight()), Mark::Right, color);
    painter.setPen(color);
    painter.drawText(text, Qt::AlignVCenter | Qt::TextDontClip, item.text);
}

class PhoneStyle : public QCommonStyle {
public:
    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override
    {
        switch (metric) {
        case PM_DefaultFrameWidth:
        case PM_MenuPanelWidth:
        case PM_TextCursorWidth: return Px(1);
        case PM_ScrollBarExtent: return Px(kScrollBarWidth);
        case PM_ScrollBarSliderMin: return Px(kShortestThumb);
        case PM_FocusFrameHMargin: return Px(kPadding - 1);
        // Negative, which moves the submenu back over its parent's arrow column.
        case PM_SubMenuOverlap: return -Px(kMarkWidth);
        // Without a shift the text stays still when a button is pressed. The fill shows the press
        // instead.
        case PM_ButtonShiftHorizontal:
        case PM_ButtonShiftVertical:
        case PM_ButtonDefaultIndicator:
        case PM_MenuHMargin:
        case PM_MenuVMargin: return 0;
        default: return QCommonStyle::pixelMetric(metric, option, widget);
        }
    }

    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* details) const override
    {
        switch (hint) {
        // The row under the pointer is highlighted without a button held down.
        case SH_Menu_MouseTracking:
        case SH_ComboBox_ListMouseTracking:
        case SH_ItemView_ShowDecorationSelected: return 1;
        case SH_ScrollBar_ContextMenu: return 0;
        case SH_ComboBox_PopupFrameStyle: return QFrame::Box | QFrame::Plain;
        case SH_Menu_SubMenuPopupDelay: return kOnlyOnClick;
        default: return QCommonStyle::styleHint(hint, option, widget, details);
        }
    }

    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& contents,
                           const QWidget* widget) const override
    {
        if (const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option); item && type == CT_MenuItem) {
            const bool separator = item->menuItemType == QStyleOptionMenuItem::Separator;
            // The height is fixed, whatever the contents ask for. At 96 DPI and scale 1, text 50
            // wide makes a row of 50 + 2 * 14 + 4 = 82 by 20, while a separator is 5 high.
            return {contents.width() + Px(2 * kMarkWidth + kPadding), Px(separator ? kSeparatorHeight : kRowHeight)};
        }
        const QSize size = QCommonStyle::sizeFromContents(type, option, contents, widget);
        // List rows get at least the height of a menu row and may be taller.
        return type == CT_ItemViewItem ? size.expandedTo({0, Px(kRowHeight)}) : size;
    }

    // The label and the arrow are both drawn in the places given here, so a change moves the
    // drawing with it.
    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl part,
                         const QWidget* widget) const override
    {
        if (control == CC_ComboBox && part == SC_ComboBoxEditField)
            return option->rect.adjusted(Px(kPadding), 0, -Px(kMarkWidth), 0);
        // Ends just inside the border. In a list 100 wide at scale 1 and 96 DPI, the arrow's place
        // runs from 85 to 99, which is 14 wide.
        if (control == CC_ComboBox && part == SC_ComboBoxArrow)
            return option->rect.adjusted(option->rect.width() - Px(kMarkWidth + 1), 0, -Px(1), 0);
        return QCommonStyle::subControlRect(control, option, part, widget);
    }

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override
    {
        switch (element) {
        case PE_PanelButtonCommand:
            DrawField(*painter, *option, IsLit(*option) ? QPalette::Highlight : QPalette::Button);
            break;
        case PE_PanelLineEdit: DrawField(*painter, *option, QPalette::Base); break;
        case PE_PanelMenu:
            // The border is what remains of the first fill once the second has covered all but one
            // line at each side.
            painter->fillRect(option->rect, option->palette.mid());
            painter->fillRect(Inset(option->rect, Px(1), Px(1)), option->palette.base());
            break;
        // Drawn as nothing on purpose: the panel already has its border, and focus shows in the
        // fill and edge of a control.
        case PE_FrameMenu:
        case PE_FrameFocusRect:
        case PE_FrameDefaultButton: break;
        default: QCommonStyle::drawPrimitive(element, option, painter, widget);
        }
    }

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override
    {
        if (element == CE_MenuItem) {
            // The casts in this method rely on Qt passing the option type that belongs to each
            // element.
            DrawMenuItem(*painter, *static_cast<const QStyleOptionMenuItem*>(option));
        } else if (element == CE_ComboBoxLabel) {
            const auto& list = *static_cast<const QStyleOptionComboBox*>(option);
            // Drawn over the plate from drawComplexControl, so the text colour uses the same IsLit
            // test as the fill. Text that is too long ends in an ellipsis before the arrow.
            const QRect field = subControlRect(CC_ComboBox, &list, SC_ComboBoxEditField, widget);
            painter->setPen(TextColor(list, IsLit(list)));
            painter->drawText(field, Qt::AlignVCenter,
                              list.fontMetrics.elidedText(list.currentText, Qt::ElideRight, field.width()));
        } else if (element == CE_ProgressBarGroove) {
            DrawField(*painter, *option, QPalette::Button);
        } else if (element == CE_ProgressBarContents) {
            const auto& bar = *static_cast<const QStyleOptionProgressBar*>(option);
            QRect done = Inset(bar.rect, Px(2), Px(2));
            // Progress below 0 counts as 0. The bar grows from the left: 30 of 120 in a groove 200
            // wide fills 50.
            done.setWidth(MulDiv(done.width(), std::max(bar.progress, 0), bar.maximum));
            painter->fillRect(done, bar.palette.highlight());
        } else {
            QCommonStyle::drawControl(element, option, painter, widget);
        }
    }

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget) const override
    {
        const auto partOf = [&](SubControl part) { return subControlRect(control, option, part, widget); };
        if (control == CC_ComboBox) {
            DrawField(*painter, *option, IsLit(*option) ? QPalette::Highlight : QPalette::Button);
            DrawMark(*painter, partOf(SC_ComboBoxArrow), Mark::Down, TextColor(*option, IsLit(*option)));
        } else if (control == CC_ScrollBar) {
            // A disabled scroll bar keeps its groove, but its arrows are dimmed and it has no
            // thumb.
            const bool enabled = option->state & State_Enabled;
            const QColor arrows = enabled ? option->palette.text().color() : QColor(look::kBarEdge);
            painter->fillRect(option->rect, option->palette.window());
            DrawMark(*painter, partOf(SC_ScrollBarSubLine), Mark::Up, arrows);
            DrawMark(*painter, partOf(SC_ScrollBarAddLine), Mark::Down, arrows);
            const auto drawStrip = [&](SubControl part, const QColor& color) {
                // Insetting by half the bar less one radius leaves a strip two radii wide with
                // round ends. A bar 12 wide with radius 3 loses 3 on each side and keeps 6.
                DrawPlate(*painter, Inset(partOf(part), option->rect.width() / 2 - Px(kRadius), 0), color, color);
            };
            // The groove goes first, since the thumb lies on top of it.
            drawStrip(SC_ScrollBarGroove, option->palette.button().color());
            if (enabled)
                drawStrip(SC_ScrollBarSlider, look::kAccent);
        } else {
            QCommonStyle::drawComplexControl(control, option, painter, widget);
        }
    }
};

} // namespace

// The caller owns the style.
std::unique_ptr<QStyle> MakePhoneStyle()
{
    return std::make_unique<PhoneStyle>();
}

} // namespace platform
