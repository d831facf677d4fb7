#pragma once

#include "platform/Types.h"

// What a HANDLE points at. CloseHandle deletes it.
struct KernelObject {
    KernelObject();
    virtual ~KernelObject();
    KernelObject(const KernelObject&) = delete;
    KernelObject& operator=(const KernelObject&) = delete;

    // Asked by WaitForSingleObject, with none of the platform's locks held.
    virtual bool IsSignalled() { return false; }
};

namespace platform {

// How many handles are open, for finding leaks.
int OpenHandleCount();

} // namespace platform
