// Pages of memory outside the heap.
#pragma once

#include "platform/Types.h"

struct SYSTEM_INFO {
    DWORD dwPageSize = 0;
};
SYSTEM_INFO GetSystemInfo();

enum AllocationType { MEM_COMMIT = 0x1000, MEM_RESERVE = 0x2000 };
enum PageProtection { PAGE_NOACCESS = 1, PAGE_READWRITE = 4 };

// Reserves address space, for which `address` is null, or commits zeroed pages inside a reservation. Null on failure.
void* VirtualAlloc(void* address, std::size_t size, AllocationType type, PageProtection protection);

// Releases a whole reservation with its pages.
bool VirtualFree(void* address, std::size_t size);
