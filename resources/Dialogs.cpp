// The dialog templates, in dialog units.
#include "platform/Controls.h"
#include "resources/ResourceIds.h"
#include "resources/Tables.h"

namespace {

// Without WS_VISIBLE a control would be created but stay hidden until something showed it.
constexpr DWORD kControl = WS_CHILD | WS_VISIBLE;

// Labels share IDC_STATIC, so the id cannot tell one label from another.
DLGITEMTEMPLATE Label(std::u16string_view text, POINT origin, SIZE size)
{
    return {u"static", text, IDC_STATIC, RECT::At(origin, size), kControl | WS_GROUP};
}

// Win32 counts the dropped list in a combo box's height, so rows may overlap: the Repeat list runs
// from y 22 to 72, past the Duration row at 38. CBS_DROPDOWNLIST allows choosing but not typing.
DLGITEMTEMPLATE List(int id, POINT origin, SIZE size)
{
    return {u"combobox", {}, id, RECT::At(origin, size), kControl | WS_VSCROLL | WS_TABSTOP | CBS_DROPDOWNLIST};
}

// The place is fixed to suit the 142 by 57 dialogs: the field ends at y 32, above the buttons at
// 35. ES_AUTOHSCROLL lets a name grow longer than the field is wide.
DLGITEMTEMPLATE NameField(int id)
{
    return {u"edit", {}, id, RECT::At({7, 17}, {127, 15}), kControl | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL};
}

DLGITEMTEMPLATE Button(std::u16string_view text, int id, POINT origin, DWORD style = 0)
{
    return {u"button", text, id, RECT::At(origin, {50, 14}), kControl | WS_TABSTOP | style};
}

DLGTEMPLATE Dialog(UINT id, std::u16string_view title, SIZE size, DWORD style, std::vector<DLGITEMTEMPLATE> items)
{
    constexpr int kFontPoints = 8;
    // Callers pass just their extra bits. DS_SETFONT announces the font, and as dialog units scale
    // with it, another font or size would resize the whole dialog.
    style |= WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_SETFONT;
    return {id, title, RECT::Of(size), style, u"Tahoma", kFontPoints, std::move(items)};
}

} // namespace

std::vector<DLGTEMPLATE> GalleryDialogs()
{
    // Both name dialogs take copies of these buttons. They span x 17 to 67 and 73 to 123, so a
    // wider button would close the gap of 6.
    const DLGITEMTEMPLATE ok = Button(u"OK", IDOK, {17, 35}, BS_DEFPUSHBUTTON);
    const DLGITEMTEMPLATE cancel = Button(u"Cancel", IDCANCEL, {73, 35});

    return {
        Dialog(IDD_SLIDESHOW_OPTIONS, u"Dialog", {164, 127}, 0,
               {
                   Label(u"Repeat", {7, 24}, {29, 13}),
                   List(IDC_REPEAT, {89, 22}, {64, 50}),
                   Label(u"Duration", {7, 40}, {40, 10}),
                   List(IDC_DURATION, {89, 38}, {64, 48}),
                   Label(u"Transition effect", {7, 55}, {69, 13}),
                   List(IDC_TRANSITION, {7, 68}, {146, 100}),
                   Label(u"Show direction", {7, 84}, {69, 13}),
                   List(IDC_DIRECTION, {7, 97}, {146, 50}),
               }),
        Dialog(IDD_NAME, u"Dialog", {142, 57}, DS_CENTER, {NameField(IDC_NAME), ok, cancel}),
        Dialog(IDD_SAVE_AS, u"Save as", {142, 57}, DS_CENTER,
               {Label(u"Input filename", {7, 5}, {127, 10}), NameField(IDC_SAVE_AS_NAME), ok, cancel}),
    };
}
