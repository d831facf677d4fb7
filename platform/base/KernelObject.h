// The objects behind handles, and the table of those that are open.
#pragma once

#include "platform/Types.h"

#include <mutex>

// What a HANDLE points at. CloseHandle deletes it.
struct KernelObject {
    KernelObject() = default;
    virtual ~KernelObject() = default;
    KernelObject(const KernelObject&) = delete;
    KernelObject& operator=(const KernelObject&) = delete;

    // Asked by WaitForSingleObject, while the handle is held.
    virtual bool IsSignalled() { return false; }
};

namespace platform {

// Gives a finished object its handle.
HANDLE OpenHandle(std::unique_ptr<KernelObject> object);

// Keeps other threads from closing a handle while it is in use. Hold it briefly.
class HeldHandle {
public:
    explicit HeldHandle(HANDLE handle);

    // Null when the handle is closed already, or of another kind.
    template <typename Object>
    Object* As() const
    {
        return dynamic_cast<Object*>(m_object);
    }

private:
    std::scoped_lock<std::recursive_mutex> m_lock;
    KernelObject* m_object;
};

// How many handles are open, for finding leaks.
int OpenHandleCount();

} // namespace platform
