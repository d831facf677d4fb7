// Threads, events, locks and the clock.
#pragma once

#include "platform/Types.h"

#include <mutex>

constexpr DWORD INFINITE = 0xFFFFFFFF;
constexpr DWORD WAIT_OBJECT_0 = 0;
constexpr DWORD WAIT_TIMEOUT = 258;
constexpr DWORD WAIT_FAILED = 0xFFFFFFFF;
constexpr int THREAD_PRIORITY_BELOW_NORMAL = 4;

// Closes a handle of any kind. A thread whose handle is closed runs on.
bool CloseHandle(HANDLE handle);
using UniqueHandle = Owned<HANDLE, CloseHandle>;

// Waits until a thread has ended, an event is set or a folder has change records. A null handle gives WAIT_FAILED.
DWORD WaitForSingleObject(HANDLE handle, DWORD milliseconds);

using THREAD_START_ROUTINE = DWORD (*)(void* parameter);
HANDLE CreateThread(THREAD_START_ROUTINE routine, void* parameter);
bool SetThreadPriority(HANDLE thread, int priority);
DWORD GetCurrentThreadId();

// An event that stays set.
HANDLE CreateEvent();
bool SetEvent(HANDLE event);

DWORD GetTickCount();

// On the UI thread this shows what was drawn so far and notices a lost foreground, but dispatches no message.
void Sleep(DWORD milliseconds);

// A lock that its holder may enter again. Hold it with std::scoped_lock where the scope allows.
using CRITICAL_SECTION = std::recursive_mutex;
using SectionLock = std::unique_lock<CRITICAL_SECTION>;
