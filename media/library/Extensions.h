// What a file name's extension says about the file. Each takes a name or a path.
#pragma once

#include <string_view>

bool HasJpegExtension(std::u16string_view name);
bool HasRingtoneExtension(std::u16string_view name);
bool HasWbmpExtension(std::u16string_view name);
bool HasGifExtension(std::u16string_view name);
