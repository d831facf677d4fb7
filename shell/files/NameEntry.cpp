#include "shell/files/NameEntry.h"

#include "media/common/CommonUtils.h"
#include "platform/Controls.h"
#include "resources/ResourceIds.h"

namespace {

constexpr WPARAM kLongestName = 225;
constexpr std::u16string_view kForbiddenCharacters = u"\\/:*?\"<>|";

void OnFocusLost(HWND edit)
{
    if (HIMC context = ImmGetContext(edit); ImmGetOpenStatus(context))
        ImmNotifyIME(context, NI_COMPOSITIONSTR, CPS_COMPLETE);
    SipShowIM(SIPF_OFF);
}

// The field's own procedure is kept in its user data.
LRESULT NameEditSubclassProc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_SETFOCUS)
        SipShowIM(SIPF_ON);
    else if (message == WM_KILLFOCUS)
        OnFocusLost(edit);
    return reinterpret_cast<WNDPROC>(GetWindowLong(edit, GWL_USERDATA))(edit, message, wParam, lParam);
}

// False when the name has no error to show.
bool ShowNameError(HWND edit, UINT captionId, std::u16string_view name)
{
    if (name.find_first_of(kForbiddenCharacters) != std::u16string_view::npos)
        ShowWarning(edit, captionId, IDS_INVALID_NAME_CHARACTERS);
    else if (name.empty() || name == u"." || name == u"..")
        ShowWarning(edit, captionId, IDS_NAME_REQUIRED);
    else
        return false;
    return true;
}

} // namespace

void SetUpNameField(HWND edit)
{
    SetWindowLong(edit, GWL_USERDATA, reinterpret_cast<LPARAM>(SubclassWindow(edit, NameEditSubclassProc)));
    SendMessage(edit, EM_LIMITTEXT, kLongestName);
}

void OfferName(HWND edit, std::u16string_view name)
{
    SetWindowTextW(edit, name);
    SendMessage(edit, EM_SETSEL, 0, -1);
    SetFocus(edit);
}

bool ValidateName(std::u16string& name, HWND edit, UINT captionId)
{
    std::u16string text = GetWindowTextW(edit);
    text.erase(0, text.find_first_not_of(u' '));
    if (ShowNameError(edit, captionId, text)) {
        OfferName(edit, name);
        return false;
    }
    name = std::move(text);
    return true;
}
