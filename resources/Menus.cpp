// The menus and the soft-key bars that open them.
#include "platform/Windows.h"
#include "resources/ResourceIds.h"
#include "resources/Tables.h"

namespace {

using Item = MenuItemTemplate;

// The 0 stands where a command would be, because choosing this item opens its children and sends
// nothing of its own.
Item Submenu(std::u16string_view text, std::vector<Item> items)
{
    return {text, 0, std::move(items)};
}

// Wraps the items in a single top-level submenu, so the commands lie one level below the menu
// itself. Code that looks for an item has to go through that first entry.
MenuResource Popup(UINT id, std::u16string_view name, std::vector<Item> items)
{
    return {id, {Submenu(name, std::move(items))}};
}

} // namespace

std::vector<MenuResource> GalleryMenus()
{
    // A default-constructed item serves as the dividing line. It is copied wherever it is listed,
    // so the folder and media menus can share this one.
    const Item separator;
    // Named so because `delete` is a C++ keyword.
    const Item erase{u"Delete", IDM_DELETE};
    const Item cut{u"Cut", IDM_CUT};
    const Item copy{u"Copy", IDM_COPY};
    const Item paste{u"Paste", IDM_PASTE};
    const Item select{u"Select / Deselect", IDM_SELECT};
    const Item selectAll{u"Select All", IDM_SELECT_ALL};
    const Item selectNone{u"Select None", IDM_SELECT_NONE};
    const Item rename{u"Rename", IDM_RENAME};
    const Item newFolder{u"New Folder", IDM_NEW_FOLDER};
    const Item today{u"Today Background", IDM_SET_TODAY_BACKGROUND};
    const Item callerId{u"Caller ID", IDM_SET_CALLER_ID};
    const Item ringtone{u"Ringtone", IDM_SET_RINGTONE};
    const Item slideShow{u"Play Slide Show", IDM_PLAY_SLIDESHOW};
    const Item nowPlaying{u"Add to Now Playing", IDM_ADD_TO_NOW_PLAYING};
    const Item properties{u"Properties", IDM_PROPERTIES};
    const Item options{u"Slide Show Options...", IDM_SLIDESHOW_OPTIONS};
    const Item crop{u"Crop", IDM_CROP};
    const Item editImage{u"Edit Image", IDM_EDIT_IMAGE};
    const Item upload{u"Upload to Web", IDM_UPLOAD_TO_WEB};

    const Item send = Submenu(u"Send", {{u"as Message", IDM_SEND_MESSAGE}, {u"via Bluetooth", IDM_SEND_BLUETOOTH}});
    // The three variants share one caption and the same command ids, so a handler need not know
    // which menu was open. Mixed files offer all three targets, pictures drop the ringtone, and
    // sounds keep nothing else.
    const Item setAs = Submenu(u"Set as", {today, callerId, ringtone});
    const Item setPictureAs = Submenu(u"Set as", {today, callerId});
    const Item setSoundAs = Submenu(u"Set as", {ringtone});
    const Item edit = Submenu(u"Edit", {cut, copy, paste, select, selectAll, selectNone, rename, newFolder});
    const Item sort =
        Submenu(u"Sort by", {{u"Name", IDM_SORT_NAME}, {u"Date", IDM_SORT_DATE}, {u"Size", IDM_SORT_SIZE}});

    // Braced lists copy their elements, so a submenu such as `edit` can go into several popups and
    // stay intact. The menus differ by what suits the files: the slide show is offered for all
    // files, for images and in the viewer, while Now Playing appears for all files, music and
    // video.
    return {
        Popup(IDR_MENU_ALL, u"Menu", {send, setAs, erase, edit, sort, slideShow, nowPlaying, properties, options}),
        Popup(IDR_MENU_IMAGES, u"Menu", {send, setPictureAs, erase, edit, sort, slideShow, properties, options}),
        Popup(IDR_MENU_MUSIC, u"Menu", {send, setSoundAs, erase, edit, sort, nowPlaying, properties}),
        Popup(IDR_MENU_VIDEO, u"Menu", {send, erase, edit, sort, nowPlaying, properties}),
        Popup(IDR_MENU_DOCUMENTS, u"Menu", {send, erase, edit, sort, properties}),
        Popup(IDR_MENU_MARGIN, u"margin", {paste, newFolder}),
        Popup(IDR_MENU_FOLDER, u"Folder", {erase, cut, copy, separator, selectAll, selectNone, rename}),
        Popup(IDR_MENU_MEDIA, u"Media",
              {erase, cut, copy, select, selectAll, selectNone, rename, separator, send, setAs}),
        Popup(IDR_MENU_PROPERTIES, u"Menu", {{u"1. Basic info", IDM_BASIC_INFO}}),
        Popup(IDR_MENU_VIEWER, u"Menu",
              {slideShow, send, setPictureAs, erase, crop, editImage, upload, properties, options}),
        Popup(IDR_MENU_EDITOR, u"Menu", {{u"Cancel", IDM_EDITOR_CANCEL}, {u"Save As", IDM_SAVE_AS}}),
    };
}

std::vector<SoftKeyBarResource> GallerySoftKeyBars()
{
    const SoftKeyTemplate up{IDS_UP, IDM_UP};
    const SoftKeyTemplate done{IDS_DONE, IDM_DONE};
    const SoftKeyTemplate cancel{IDS_CANCEL, IDM_CANCEL};
    // Menu keys have the same label and the same command; the menu id in the third field is what
    // tells them apart. A key built without this helper, such as `up`, names no menu and just
    // sends its command.
    const auto menu = [](UINT id) { return SoftKeyTemplate{IDS_MENU, IDM_MENU, id}; };

    // Each row is the bar's id, then its two keys in order. The viewer and the editor show the
    // same OK label but send different commands, IDOK and IDM_EDITOR_OK, so a handler for one does
    // not answer the other.
    return {
        {IDR_BAR_ALL, up, menu(IDR_MENU_ALL)},
        {IDR_BAR_DOCUMENTS, up, menu(IDR_MENU_DOCUMENTS)},
        {IDR_BAR_IMAGES, up, menu(IDR_MENU_IMAGES)},
        {IDR_BAR_VIDEO, up, menu(IDR_MENU_VIDEO)},
        {IDR_BAR_MUSIC, up, menu(IDR_MENU_MUSIC)},
        {IDR_BAR_DONE_CANCEL, done, cancel},
        {IDR_BAR_VIEWER, {IDS_OK, IDOK}, menu(IDR_MENU_VIEWER)},
        {IDR_BAR_EDITOR, {IDS_OK, IDM_EDITOR_OK}, menu(IDR_MENU_EDITOR)},
        {IDR_BAR_CROP, {IDS_SAVE, IDM_SAVE}, cancel},
        {IDR_BAR_PROPERTIES, done, menu(IDR_MENU_PROPERTIES)},
    };
}
