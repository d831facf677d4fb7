// The flat style of Qt's controls on the phone.
#pragma once

#include <QStyle>

#include <memory>

namespace platform {

std::unique_ptr<QStyle> MakePhoneStyle();

} // namespace platform
