// The Today screen's background: its file, its registry values and its cache.
#pragma once

#include "platform/Types.h"

// Renders a part of a picture file at a transparency level. A failure leaves the earlier background.
HRESULT SaveTodayImage(std::u16string_view picture, const RECT& part, int level);

// Makes the Today screen take the new background up. Nothing happens on a phone without the Today key.
void WriteTodayRegistry(std::u16string_view picture);
