// The phone's other programs. Each is a command of the host that gets the file as one argument.
#pragma once

#include "platform/Types.h"

constexpr DWORD SH_SHELL = 21;
constexpr DWORD SEE_MASK_FLAG_NO_UI = 0x400;

// A program that is started by its path and then told what to do through its window.
struct ProgramWindow {
    std::u16string_view program;
    std::u16string_view className;
    std::u16string_view title;
};

// Takes WM_COPYDATA with a file's terminated path.
inline constexpr ProgramWindow kSharingTool{u"\\Windows\\Glimmora.exe", u"WCE_Postvane", u""};

// Takes WM_PLAYER_ADDFILE once the file stands in its key below HKEY_LOCAL_MACHINE.
inline constexpr ProgramWindow kMediaPlayer{u"\\Windows\\wmplayer.exe", u"WMPclass", u"WMPwin"};
constexpr UINT WM_PLAYER_ADDFILE = 0x8136;
constexpr std::u16string_view kPlayerKey = u"System\\State\\Halvorn\\WMP";
constexpr std::u16string_view kPlayerFileValue = u"WMPFilePath";
constexpr std::u16string_view kPlayerTitleValue = u"WMPTitle";

constexpr std::u16string_view kBeamProgram = u"\\Windows\\Beam.exe";
constexpr std::u16string_view kMailMessageClass = u"IPM.Note";

bool IsAPIReady(DWORD apiSet);

struct SHELLEXECUTEINFO {
    DWORD fMask = 0;
    std::u16string_view lpVerb;
    std::u16string_view lpFile;
    int nShow = 0;
};

// Knows the verb "open": it starts the media player or the picture-sharing tool, and hands any other file to the
// program that the user has for it.
bool ShellExecuteEx(const SHELLEXECUTEINFO& info);

// Starts the Bluetooth sender, whose command line is the path of one file.
bool CreateProcessW(std::u16string_view application, std::u16string_view commandLine);

struct MAILCOMPOSEFIELDS {
    std::u16string_view pszAttachments; // the path of one file
    std::u16string_view pszMsgClass;
};

// Opens a new e-mail with the file attached.
HRESULT MailComposeMessage(const MAILCOMPOSEFIELDS& fields);
