// The "Save as" dialog.
#pragma once

#include "platform/Types.h"

#include <optional>

// A valid name, to which the caller adds the extension; nothing when the user cancels.
std::optional<std::u16string> AskSaveAsName(HWND owner, std::u16string_view suggestion);
