// How the platform's own parts look: the bars, menus, frames and controls. Sizes are in phone pixels.
#pragma once

#include <QFont>
#include <QPalette>

class QPainter;

namespace platform::look {

constexpr int kBorder = 1;

constexpr QRgb kAccent = 0x9698F4;
constexpr QRgb kBarFill = 0x1C1C24;
constexpr QRgb kBarEdge = 0x3C3C48;
constexpr QRgb kGreyedText = 0x787884;

// Makes this the look of all of Qt's controls.
void Install();

// A size designed for 96 DPI.
int ForDpi(int pixels);
int CaptionHeight();
int ControlHeight();

// A font sized in phone pixels, at the host's scale.
QFont HostFont(QFont font);
// The host font of the platform's own texts.
QFont TextFont(int pixels, bool bold = false);
QFont ControlFont();

// Controls are light in a dialog and dark elsewhere.
enum class Shade { Screen, Dialog };
QPalette Palette(Shade shade);

// The border and caption of a dialog that fills `area`, in host pixels.
void DrawFrame(QPainter& painter, const QRect& area, const QString& caption);

} // namespace platform::look
