// The ring-tone services.
#pragma once

#include "platform/Errors.h"

// Succeeds when the file holds a sound. For a file that cannot be opened it also shows the text in a box.
HRESULT CheckRingtone(HWND owner, std::u16string_view path, std::u16string_view text, std::u16string_view caption);

HRESULT SetRingtone(std::u16string_view path);
