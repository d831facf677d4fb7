// The message box's parts, for those who read one.
#pragma once

namespace platform {

constexpr int kMessageTextId = 0xFFFF;

} // namespace platform
