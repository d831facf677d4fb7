// The phone's other programs. Each is a command of the host that gets the file as one argument.
#pragma once

#include "platform/Types.h"

constexpr DWORD SH_SHELL = 21;
constexpr DWORD SEE_MASK_FLAG_NO_UI = 0x400;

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
