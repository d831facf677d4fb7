// Conversions between the phone's types and Qt's.
#pragma once

#include "platform/Types.h"
#include "platform/files/HostNames.h"

#include <QColor>
#include <QRect>
#include <QString>

namespace platform {

// For the user to read.
inline QString ToQt(std::u16string_view text)
{
    return QStringView(ShownText(text)).toString();
}

inline QRect ToQt(const RECT& rect)
{
    return {rect.left, rect.top, rect.Width(), rect.Height()};
}

inline RECT FromQt(const QRect& rect)
{
    return RECT::At({rect.x(), rect.y()}, {rect.width(), rect.height()});
}

inline QColor ToQColor(COLORREF color)
{
    return {static_cast<BYTE>(color), static_cast<BYTE>(color >> 8), static_cast<BYTE>(color >> 16)};
}

} // namespace platform
