// What the dialogs that ask for a file name have in common.
#pragma once

#include "platform/Types.h"

// Limits the field's length, and makes the input panel follow its focus, for as long as the field lives.
void SetUpNameField(HWND edit);

// Puts the name into the field, all selected, and gives it the focus.
void OfferName(HWND edit, std::u16string_view name);

// Takes the field's text, less its leading blanks, into `name`. A text that is no file name gets a warning under
// the string `captionId`, and the field gets `name` back, all selected.
bool ValidateName(std::u16string& name, HWND edit, UINT captionId);
