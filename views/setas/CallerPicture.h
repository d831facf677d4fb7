// Makes a picture the one that shows when a contact calls.
#pragma once

#include "platform/Types.h"

// Asks the user for the contact. After any failure the contact has its old picture.
HRESULT AssignContactPicture(HWND owner, std::u16string_view path);
