/*
 * Lets the user pick one contact from a list in a modal dialog. ChooseContact fetches the contacts
 * and passes a Choice on its own stack through the dialog's creation parameter. The dialog
 * procedure fills the list from it and writes the chosen row back before it closes. ChooseContact
 * then turns that row into the contact's id.
 */
#include "platform/Controls.h"
#include "platform/phone/ContactStore.h"

using namespace platform;

namespace {

constexpr std::u16string_view kTitle = u"Select a Contact";
constexpr int kListId = 100;

// Holds a reference, so the contacts must outlive the dialog. The row stays -1 until the user
// confirms.
struct Choice {
    const std::vector<Contact>& contacts;
    int row = -1;
};

// Small enough for a square screen.
DLGTEMPLATE ChooserTemplate()
{
    constexpr DWORD kControl = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
    return {.title = kTitle,
            .place = RECT::Of({142, 92}),
            .style = WS_POPUP | WS_CAPTION | DS_CENTER | DS_SETFONT,
            .fontFace = u"Tahoma",
            .fontPoints = 9,
            .items = {
                {u"listbox", u"", kListId, RECT::At({4, 4}, {134, 66}), kControl | WS_BORDER},
                {u"button", u"Select", IDOK, RECT::At({4, 74}, {65, 14}), kControl | BS_DEFPUSHBUTTON},
                {u"button", u"Cancel", IDCANCEL, RECT::At({73, 74}, {65, 14}), kControl},
            }};
}

void OnInitDialog(HWND dialog, LPARAM choice)
{
    // Only WM_INITDIALOG carries the pointer, so it is stored for OnCommand to find.
    SetWindowLong(dialog, GWL_USERDATA, choice);
    const HWND list = GetDlgItem(dialog, kListId);
    // Rows must keep the order of the vector, as ChooseContact uses the row as an index into it.
    for (const Contact& contact : reinterpret_cast<const Choice*>(choice)->contacts)
        AddListRow(list, contact.name);
    SetListSelection(list, 0);
}

void OnCommand(HWND dialog, int id, WORD code)
{
    // A double click on a row counts as Select.
    if (id == IDOK || (id == kListId && code == LBN_DBLCLK)) {
        auto& choice = *reinterpret_cast<Choice*>(GetWindowLong(dialog, GWL_USERDATA));
        choice.row = GetListSelection(GetDlgItem(dialog, kListId));
        EndDialog(dialog, IDOK);
    } else if (id == IDCANCEL) {
        EndDialog(dialog, IDCANCEL);
    }
}

bool ChooserProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG: OnInitDialog(dialog, lParam); return true;
    case WM_COMMAND: OnCommand(dialog, LOWORD(wParam), HIWORD(wParam)); return true;
    default: return false;
    }
}

} // namespace

HRESULT ChooseContact(CHOOSECONTACT& choice)
{
    const std::vector<Contact> contacts = ListContacts();
    if (contacts.empty()) {
        MessageBoxW(choice.hwndOwner, u"There are no contacts. Each is a vCard file in \\Windows\\Contacts.", kTitle,
                    MB_OK);
        return E_ABORT;
    }

    const DLGTEMPLATE dialog = ChooserTemplate();
    Choice made{contacts};
    // The row is checked too, since Select can be pressed with no row selected. On E_ABORT the
    // caller's oidContactID is left as it was.
    if (DialogBoxIndirectParamW(&dialog, choice.hwndOwner, ChooserProc, &made) != IDOK || made.row < 0)
        return E_ABORT;
    choice.oidContactID = contacts[made.row].oid;
    return S_OK;
}
