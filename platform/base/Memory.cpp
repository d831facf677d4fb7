/*
 * Carries out the phone's memory calls with the host's mmap, mprotect and munmap.
 */
#include "platform/Memory.h"

#include <sys/mman.h>
#include <unistd.h>

SYSTEM_INFO GetSystemInfo()
{
    return {static_cast<DWORD>(sysconf(_SC_PAGESIZE))};
}

void* VirtualAlloc(void* address, std::size_t size, AllocationType type, PageProtection protection)
{
    const int access = protection == PAGE_READWRITE ? PROT_READ | PROT_WRITE : PROT_NONE;
    // Committing only changes the access of pages mapped earlier, so the address must start a
    // page; otherwise new pages are mapped.
    if (type == MEM_COMMIT)
        return mprotect(address, size, access) == 0 ? address : nullptr;
    void* const area = mmap(address, size, access, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    return area == MAP_FAILED ? nullptr : area;
}

bool VirtualFree(void* address, std::size_t size)
{
    return munmap(address, size) == 0;
}
