// The debugger output, which costs next to nothing while nobody listens, and assertions.
#pragma once

#include "platform/Text.h"

bool IsDebuggerListening();

// Writes the text as it is. Leaves the last error alone.
void OutputDebugStringW(std::u16string_view text);

template <typename... Arguments>
void NKDbgPrintfW(std::u16string_view format, const Arguments&... arguments)
{
    if (IsDebuggerListening())
        OutputDebugStringW(Format(format, arguments...));
}

// Writes "ERROR: ", the caller's file and line, and the text.
void ERRORMSG(std::u16string_view text, std::string_view file = __builtin_FILE(), int line = __builtin_LINE());

// Reports a broken precondition. The program runs on, so the condition is handed back for the caller to give up on.
bool DEBUGCHK(bool condition, std::string_view file = __builtin_FILE(), int line = __builtin_LINE());
