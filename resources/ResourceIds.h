// The numbers of the gallery's strings, commands, menus, soft-key bars, dialogs, controls and pictures.
#pragma once

#include "platform/Types.h"

// Strings
constexpr UINT IDS_APP_TITLE = 1;
// Strings are grouped by use, not by number, so the end of a group does not show the next free
// one: 374 and 480 stand among small values here. Check the whole list before adding a string, as
// two constants with one value still compile.
constexpr UINT IDS_APP_CLASS = 2;
constexpr UINT IDS_ALERT = 17;
constexpr UINT IDS_ERROR = 33;
constexpr UINT IDS_NOT_ENOUGH_MEMORY = 374;
constexpr UINT IDS_UNABLE_TO_LOAD = 133;
constexpr UINT IDS_FOLDER_EMPTY = 49;
constexpr UINT IDS_PROCESSING = 480;

// Strings: soft keys
constexpr UINT IDS_OK = 3;
// Labels the soft key alone. The Cancel button of the dialogs and the Cancel item of the editor's
// menu carry their own literal text, so a change of wording has to be made in each place.
constexpr UINT IDS_CANCEL = 4;
constexpr UINT IDS_SAVE = 5;
constexpr UINT IDS_DONE = 6;
constexpr UINT IDS_UP = 8;
// Shared by every soft key that opens a menu, whichever menu that is.
constexpr UINT IDS_MENU = 9;

// Strings: paste
constexpr UINT IDS_CANNOT_MOVE_SAME_FOLDER = 34;
// The counterpart for moving is 34, so neither number can be worked out from the other.
constexpr UINT IDS_CANNOT_COPY_SAME_FOLDER = 481;
constexpr UINT IDS_CONFIRM_FILE_REPLACE = 106;
constexpr UINT IDS_REPLACE_FILE = 107;
constexpr UINT IDS_ERROR_MOVING_FILE = 108;
constexpr UINT IDS_CONFIRM_FOLDER_REPLACE = 125;
constexpr UINT IDS_REPLACE_FOLDER = 126;
constexpr UINT IDS_SYSTEM_FOLDER = 128;
constexpr UINT IDS_ERROR_REPLACE_FOLDER = 129;
constexpr UINT IDS_COPY_OF = 135;
constexpr UINT IDS_COPYING_FILE = 136;

// Strings: delete, rename and new folder
constexpr UINT IDS_ALREADY_EXISTS = 30;
constexpr UINT IDS_CONFIRM_FILE_DELETE = 37;
constexpr UINT IDS_DELETE_FILE = 38;
constexpr UINT IDS_CONFIRM_MULTIPLE_DELETE = 39;
constexpr UINT IDS_DELETE_ITEMS = 40;
constexpr UINT IDS_DELETE_FOLDER = 41;
constexpr UINT IDS_CONFIRM_FOLDER_DELETE = 42;
// The menu item for a new folder has its own literal text in the menu table and does not follow
// this string.
constexpr UINT IDS_NEW_FOLDER = 47;
constexpr UINT IDS_ERROR_RENAMING_FILE = 109;
constexpr UINT IDS_INPUT_FOLDER_NAME = 120;
constexpr UINT IDS_INPUT_NEW_NAME = 121;
constexpr UINT IDS_RENAME = 122;
constexpr UINT IDS_INVALID_NAME_CHARACTERS = 134;
constexpr UINT IDS_DELETING_FILE = 137;
constexpr UINT IDS_NAME_REQUIRED = 138;

// Strings: properties
constexpr UINT IDS_PROPERTIES = 131;
constexpr UINT IDS_SIZE = 25;
constexpr UINT IDS_TYPE = 27;
constexpr UINT IDS_NAME = 28;
constexpr UINT IDS_DATE = 29;
constexpr UINT IDS_CONTENTS = 130;
constexpr UINT IDS_LENGTH = 202;
constexpr UINT IDS_POSITION = 482;
constexpr UINT IDS_TYPE_FOLDER = 143;
constexpr UINT IDS_FOLDERS = 144;
// The plural comes first for folders (144, then 145) but second for files (146, then 147). Adding
// one to a singular therefore works for files and gives IDS_FILE for folders, so name the
// constants.
constexpr UINT IDS_FOLDER = 145;
constexpr UINT IDS_FILE = 146;
constexpr UINT IDS_FILES = 147;
constexpr UINT IDS_KB = 148;
constexpr UINT IDS_MB = 149;

// Strings: slide-show options
constexpr UINT IDS_OPTIONS = 348;
constexpr UINT IDS_ON = 56;
constexpr UINT IDS_OFF = 57;
constexpr UINT IDS_SEC = 58;
// These three lie between IDS_SHOW_DIAMOND at 82 and IDS_STREW_RIGHT at 86. A loop over the
// transition names from 59 to 86 would pick them up too.
constexpr UINT IDS_RANDOM = 83;
constexpr UINT IDS_FORWARD = 84;
constexpr UINT IDS_BACKWARD = 85;
constexpr UINT IDS_NO_TRANSITION = 59;
// Wipe, cover and stretch each run right, left, up, down in consecutive numbers: IDS_COVER_RIGHT +
// 2 is 66, IDS_COVER_UP.
constexpr UINT IDS_WIPE_RIGHT = 60;
constexpr UINT IDS_WIPE_LEFT = 61;
constexpr UINT IDS_WIPE_UP = 62;
constexpr UINT IDS_WIPE_DOWN = 63;
constexpr UINT IDS_COVER_RIGHT = 64;
constexpr UINT IDS_COVER_LEFT = 65;
constexpr UINT IDS_COVER_UP = 66;
constexpr UINT IDS_COVER_DOWN = 67;
constexpr UINT IDS_BLIND_HORZ = 68;
constexpr UINT IDS_BLIND_VERT = 69;
constexpr UINT IDS_STRETCH_RIGHT = 70;
constexpr UINT IDS_STRETCH_LEFT = 71;
constexpr UINT IDS_STRETCH_UP = 72;
constexpr UINT IDS_STRETCH_DOWN = 73;
// The strew names break the pattern of the other families. Their first number, 74, is the random
// form where right would be expected, and right itself is 86; left, up and down follow at 75 to
// 77.
constexpr UINT IDS_STREW_RANDOM = 74;
constexpr UINT IDS_STREW_RIGHT = 86;
constexpr UINT IDS_STREW_LEFT = 75;
constexpr UINT IDS_STREW_UP = 76;
constexpr UINT IDS_STREW_DOWN = 77;
// Clock has two directions, not four, so 80, two past this one, already belongs to another effect.
constexpr UINT IDS_CLOCK_RIGHT = 78;
constexpr UINT IDS_CLOCK_LEFT = 79;
constexpr UINT IDS_SHOW_RECTANGLE = 80;
constexpr UINT IDS_SHOW_ELLIPSE = 81;
constexpr UINT IDS_SHOW_DIAMOND = 82;

// Strings: crop and the editor
constexpr UINT IDS_CROP = 113;
constexpr UINT IDS_ERROR_SELECTING_AREA = 354;
constexpr UINT IDS_NO_PIXELS_SELECTED = 355;
constexpr UINT IDS_UNABLE_TO_SAVE = 429;
constexpr UINT IDS_NO_MEMORY_TO_LOAD = 18;
constexpr UINT IDS_UNDO_ALL_CHANGES = 140;
constexpr UINT IDS_FLIP = 110;
constexpr UINT IDS_ROTATE = 111;
constexpr UINT IDS_RESIZE = 112;
// Contrast, listed next, has the lower number, 101.
constexpr UINT IDS_BRIGHTNESS = 102;
constexpr UINT IDS_CONTRAST = 101;
constexpr UINT IDS_EFFECT = 103;
constexpr UINT IDS_PIXELS = 114;
constexpr UINT IDS_PERCENT = 115;
// The effects do not count up from here: negative, next in the list, is 96, and sepia, the last,
// is 95. A position in a list needs a table to become a string id.
constexpr UINT IDS_NO_EFFECT = 93;
constexpr UINT IDS_NEGATIVE = 96;
constexpr UINT IDS_GRAY_SCALE = 97;
constexpr UINT IDS_SEPIA = 95;

// Strings: "Set as"
constexpr UINT IDS_SET_AS_TODAY = 24;
constexpr UINT IDS_UNABLE_TO_SET_TODAY = 132;
constexpr UINT IDS_NO_MEMORY_FOR_TODAY = 142;
// The ringtone messages fall into two separate runs, 20 to 21 and 363 to 366.
constexpr UINT IDS_RINGTONE_NOT_WORKING = 20;
constexpr UINT IDS_RINGTONE_ERROR = 21;
constexpr UINT IDS_RINGTONE_CORRUPTED = 363;
constexpr UINT IDS_RINGTONE_COPY_FAILED = 364;
constexpr UINT IDS_RINGTONE_COPIED = 365;
constexpr UINT IDS_RINGTONE_SET = 366;

// Menu commands
constexpr UINT IDM_CROP = 32813;
// Win32 passes a command id in the low 16 bits of a WM_COMMAND parameter, so ids must stay below
// 65536. These are above 32767, so they must be read as unsigned: as a signed 16-bit value, 32816
// would become -32720 and match no case.
constexpr UINT IDM_SEND_MESSAGE = 32816;
constexpr UINT IDM_SEND_BLUETOOTH = 32817;
constexpr UINT IDM_DELETE = 32818;
constexpr UINT IDM_CUT = 32820;
constexpr UINT IDM_COPY = 32821;
constexpr UINT IDM_PASTE = 32822;
constexpr UINT IDM_SELECT = 32823;
constexpr UINT IDM_SELECT_ALL = 32824;
constexpr UINT IDM_SELECT_NONE = 32825;
constexpr UINT IDM_NEW_FOLDER = 32827;
// The three sort commands are consecutive, 32828 to 32830, in the order of the submenu: name,
// date, size.
constexpr UINT IDM_SORT_NAME = 32828;
constexpr UINT IDM_SORT_DATE = 32829;
constexpr UINT IDM_SORT_SIZE = 32830;
constexpr UINT IDM_PROPERTIES = 32831;
constexpr UINT IDM_SLIDESHOW_OPTIONS = 32832;
constexpr UINT IDM_PLAY_SLIDESHOW = 32845;
constexpr UINT IDM_SET_RINGTONE = 32853;
constexpr UINT IDM_ADD_TO_NOW_PLAYING = 32857;
constexpr UINT IDM_SET_TODAY_BACKGROUND = 32870;
constexpr UINT IDM_SET_CALLER_ID = 32871;
constexpr UINT IDM_EDIT_IMAGE = 32918;
constexpr UINT IDM_RENAME = 32952;
// Separate from the soft key's IDM_CANCEL and from the dialogs' IDCANCEL, so leaving the editor
// can be handled apart from those.
constexpr UINT IDM_EDITOR_CANCEL = 32955;
constexpr UINT IDM_SAVE_AS = 32956;
constexpr UINT IDM_BASIC_INFO = 32976;
constexpr UINT IDM_UPLOAD_TO_WEB = 32980;

// Soft-key commands
constexpr UINT IDM_UP = 40000;
// Sent by every menu key. The command does not say which menu to open; that id is in the soft
// key's template.
constexpr UINT IDM_MENU = 40001;
// Two bars send this, the one with Done and Cancel and the one of the properties, so its meaning
// depends on the window that receives it.
constexpr UINT IDM_DONE = 40002;
// Sent from the Done and Cancel bar and from the crop bar.
constexpr UINT IDM_CANCEL = 40003;
constexpr UINT IDM_SAVE = 40006;
// Kept apart from IDOK, which the viewer's OK key sends.
constexpr UINT IDM_EDITOR_OK = 40008;

// Menus; each holds one popup
constexpr UINT IDR_MENU_ALL = 104;
// Menus and bars share a prefix and interleave without overlapping: 104 to 107 are menus, 108 to
// 113 bars, and 116 to 119 menus again.
constexpr UINT IDR_MENU_DOCUMENTS = 105;
constexpr UINT IDR_MENU_IMAGES = 106;
constexpr UINT IDR_MENU_MUSIC = 107;
constexpr UINT IDR_MENU_VIDEO = 119;
constexpr UINT IDR_MENU_FOLDER = 116;
constexpr UINT IDR_MENU_MEDIA = 117;
constexpr UINT IDR_MENU_MARGIN = 118;
constexpr UINT IDR_MENU_PROPERTIES = 399;
constexpr UINT IDR_MENU_VIEWER = 10006;
constexpr UINT IDR_MENU_EDITOR = 10008;

// Soft-key bars
constexpr UINT IDR_BAR_ALL = 108;
constexpr UINT IDR_BAR_DOCUMENTS = 109;
constexpr UINT IDR_BAR_IMAGES = 110;
// A bar's number does not lead to its menu. Subtracting 4 works for the first three bars, but here
// 111 - 4 is 107, the music menu, while the video menu is 119.
constexpr UINT IDR_BAR_VIDEO = 111;
constexpr UINT IDR_BAR_MUSIC = 112;
constexpr UINT IDR_BAR_DONE_CANCEL = 113;
constexpr UINT IDR_BAR_VIEWER = 10004;
constexpr UINT IDR_BAR_EDITOR = 10007;
// The crop bar has no menu of its own; its second key is Cancel.
constexpr UINT IDR_BAR_CROP = 10010;
constexpr UINT IDR_BAR_PROPERTIES = 10015;

// Dialogs
constexpr UINT IDD_SLIDESHOW_OPTIONS = 141;
constexpr UINT IDD_NAME = 197;
constexpr UINT IDD_SAVE_AS = 198;

// Controls of the dialogs
constexpr int IDC_STATIC = -1;
constexpr int IDC_REPEAT = 1002;
constexpr int IDC_DURATION = 1003;
constexpr int IDC_TRANSITION = 1004;
constexpr int IDC_DIRECTION = 1005;
constexpr int IDC_NAME = 1008;
// Differs from IDC_NAME although both dialogs build the field in the same way, so code that reads
// the name must use the id of the dialog it opened.
constexpr int IDC_SAVE_AS_NAME = 1009;

// Controls of the windows
constexpr int IDC_TRANSPARENCY_MINUS = 15;
constexpr int IDC_TRANSPARENCY_PLUS = 16;
constexpr int IDC_RESIZE_MODE = 100;
constexpr int IDC_RESIZE_SIZE = 101;
// Control ids and string ids are separate sets: 102 is also IDS_BRIGHTNESS, and the string for the
// effect is 103.
constexpr int IDC_EFFECT = 102;
constexpr int IDC_FLIP_HORIZONTAL = 1011;
constexpr int IDC_FLIP_VERTICAL = 1012;
constexpr int IDC_ROTATE_LEFT = 1013;
constexpr int IDC_ROTATE_RIGHT = 1014;
// Down comes before up for brightness and contrast alike, so in 1015 to 1018 the odd ids lower a
// value and the even ones raise it.
constexpr int IDC_BRIGHTNESS_DOWN = 1015;
constexpr int IDC_BRIGHTNESS_UP = 1016;
constexpr int IDC_CONTRAST_DOWN = 1017;
constexpr int IDC_CONTRAST_UP = 1018;
constexpr int IDC_SCROLL_BAR = 1234;

// The icon
constexpr UINT IDI_APP = 5;

// Bitmaps: bars, which may be stretched
constexpr UINT IDB_FOLDER_BAR = 464;
// Numbers need to be unique within one kind of resource, not across kinds: 480 is also the string
// IDS_PROCESSING.
constexpr UINT IDB_FOLDER_BAR_LANDSCAPE = 480;
constexpr UINT IDB_TAB_BAR = 466;
// Here the landscape form has the lower number, while for the folder bar and the banner it has the
// higher one.
constexpr UINT IDB_TAB_BAR_LANDSCAPE = 465;
constexpr UINT IDB_BANNER = 467;
constexpr UINT IDB_BANNER_LANDSCAPE = 468;

// Bitmaps: the type tabs
constexpr UINT IDB_TAB_ALL = 426;
constexpr UINT IDB_TAB_ALL_SELECTED = 427;
constexpr UINT IDB_TAB_ALL_LANDSCAPE = 428;
constexpr UINT IDB_TAB_ALL_LANDSCAPE_SELECTED = 429;
constexpr UINT IDB_TAB_IMAGES = 260;
constexpr UINT IDB_TAB_IMAGES_SELECTED = 261;
constexpr UINT IDB_TAB_IMAGES_LANDSCAPE = 434;
constexpr UINT IDB_TAB_IMAGES_LANDSCAPE_SELECTED = 435;
constexpr UINT IDB_TAB_VIDEO = 263;
// For video, music and documents the selected upright picture comes one before the plain one; for
// the other two tabs, and for every landscape tab, it comes one after. Computing "plain + 1" here
// would give 264, the selected music tab.
constexpr UINT IDB_TAB_VIDEO_SELECTED = 262;
constexpr UINT IDB_TAB_VIDEO_LANDSCAPE = 430;
constexpr UINT IDB_TAB_VIDEO_LANDSCAPE_SELECTED = 431;
constexpr UINT IDB_TAB_MUSIC = 265;
constexpr UINT IDB_TAB_MUSIC_SELECTED = 264;
constexpr UINT IDB_TAB_MUSIC_LANDSCAPE = 436;
constexpr UINT IDB_TAB_MUSIC_LANDSCAPE_SELECTED = 437;
constexpr UINT IDB_TAB_DOCUMENTS = 267;
constexpr UINT IDB_TAB_DOCUMENTS_SELECTED = 266;
constexpr UINT IDB_TAB_DOCUMENTS_LANDSCAPE = 432;
constexpr UINT IDB_TAB_DOCUMENTS_LANDSCAPE_SELECTED = 433;

// Bitmaps: the cells of the browser and the picture box of the properties
constexpr UINT IDB_FOLDER = 384;
constexpr UINT IDB_DOCUMENT = 270;
constexpr UINT IDB_MUSIC = 269;
constexpr UINT IDB_GENERIC_PICTURE = 251;
constexpr UINT IDB_GENERIC_VIDEO = 252;
constexpr UINT IDB_PLACEHOLDER = 373;
constexpr UINT IDB_CHECK_MARK = 137;
constexpr UINT IDB_GPS_BADGE = 486;
// The larger set for the properties runs folder, document, music, whereas among the cell pictures
// music (269) comes before document (270).
constexpr UINT IDB_PROPERTIES_FOLDER = 385;
constexpr UINT IDB_PROPERTIES_DOCUMENT = 386;
constexpr UINT IDB_PROPERTIES_MUSIC = 387;

// Bitmaps: the viewer, crop and "Set as"
constexpr UINT IDB_ZOOM_STRIP = 454;
constexpr UINT IDB_ZOOM_STRIP_LANDSCAPE = 459;
constexpr UINT IDB_CROP_TOP_LEFT = 392;
constexpr UINT IDB_CROP_BOTTOM_RIGHT = 393;
constexpr UINT IDB_DIM = 394;
constexpr UINT IDB_SLIDER = 479;

// Bitmaps: the editor's tools
constexpr UINT IDB_TOOL_FLIP = 302;
constexpr UINT IDB_TOOL_FLIP_SELECTED = 317;
constexpr UINT IDB_TOOL_FLIP_LANDSCAPE = 449;
// The one landscape tool whose selected picture is not the next number: 449 + 1 is the upright
// button for flipping horizontally.
constexpr UINT IDB_TOOL_FLIP_LANDSCAPE_SELECTED = 438;
constexpr UINT IDB_TOOL_ROTATE = 404;
constexpr UINT IDB_TOOL_ROTATE_SELECTED = 405;
constexpr UINT IDB_TOOL_ROTATE_LANDSCAPE = 441;
constexpr UINT IDB_TOOL_ROTATE_LANDSCAPE_SELECTED = 442;
constexpr UINT IDB_TOOL_RESIZE = 350;
constexpr UINT IDB_TOOL_RESIZE_SELECTED = 351;
constexpr UINT IDB_TOOL_RESIZE_LANDSCAPE = 439;
constexpr UINT IDB_TOOL_RESIZE_LANDSCAPE_SELECTED = 440;
constexpr UINT IDB_TOOL_BRIGHTNESS = 354;
constexpr UINT IDB_TOOL_BRIGHTNESS_SELECTED = 355;
constexpr UINT IDB_TOOL_BRIGHTNESS_LANDSCAPE = 443;
constexpr UINT IDB_TOOL_BRIGHTNESS_LANDSCAPE_SELECTED = 444;
constexpr UINT IDB_TOOL_CONTRAST = 356;
// The selected form is 375, not 357; the upright flip and effect tools have irregular pairs as
// well.
constexpr UINT IDB_TOOL_CONTRAST_SELECTED = 375;
constexpr UINT IDB_TOOL_CONTRAST_LANDSCAPE = 445;
constexpr UINT IDB_TOOL_CONTRAST_LANDSCAPE_SELECTED = 446;
constexpr UINT IDB_TOOL_EFFECT = 358;
constexpr UINT IDB_TOOL_EFFECT_SELECTED = 361;
constexpr UINT IDB_TOOL_EFFECT_LANDSCAPE = 447;
constexpr UINT IDB_TOOL_EFFECT_LANDSCAPE_SELECTED = 448;

// Bitmaps: buttons; minus and plus step the brightness and the transparency
constexpr UINT IDB_FLIP_HORIZONTAL = 450;
// The pressed picture is 5 above the plain one for the four flip and rotate buttons, but minus and
// plus are 12 apart, so the offset cannot serve for all buttons.
constexpr UINT IDB_FLIP_HORIZONTAL_PRESSED = 455;
constexpr UINT IDB_FLIP_VERTICAL = 451;
constexpr UINT IDB_FLIP_VERTICAL_PRESSED = 456;
constexpr UINT IDB_ROTATE_LEFT = 452;
constexpr UINT IDB_ROTATE_LEFT_PRESSED = 457;
constexpr UINT IDB_ROTATE_RIGHT = 453;
constexpr UINT IDB_ROTATE_RIGHT_PRESSED = 458;
constexpr UINT IDB_MINUS = 462;
constexpr UINT IDB_MINUS_PRESSED = 474;
constexpr UINT IDB_PLUS = 463;
constexpr UINT IDB_PLUS_PRESSED = 475;
constexpr UINT IDB_CONTRAST_DOWN = 476;
constexpr UINT IDB_CONTRAST_DOWN_PRESSED = 477;
constexpr UINT IDB_CONTRAST_UP = 478;
// Lower than the plain picture, unlike the other pressed buttons in this group.
constexpr UINT IDB_CONTRAST_UP_PRESSED = 473;

// Bitmaps: the slide show's panel
constexpr UINT IDB_SHOW_PREVIOUS = 380;
// Play and pause have their pressed forms 5 higher (286 and 291, 287 and 292). Previous and next
// have theirs lower, and close has its own far away at 377.
constexpr UINT IDB_SHOW_PREVIOUS_PRESSED = 378;
constexpr UINT IDB_SHOW_PLAY = 286;
constexpr UINT IDB_SHOW_PLAY_PRESSED = 291;
constexpr UINT IDB_SHOW_PAUSE = 287;
constexpr UINT IDB_SHOW_PAUSE_PRESSED = 292;
constexpr UINT IDB_SHOW_NEXT = 379;
constexpr UINT IDB_SHOW_NEXT_PRESSED = 293;
constexpr UINT IDB_SHOW_CLOSE = 279;
constexpr UINT IDB_SHOW_CLOSE_PRESSED = 377;
