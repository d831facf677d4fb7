// What the program has taken from the heap, as far as malloc can tell: a sanitizer keeps a heap of its own.
#pragma once

#include <cstddef>
#include <malloc.h>

inline std::size_t HeapInUse()
{
    const auto heap = mallinfo2();
    return heap.uordblks + heap.hblkhd;
}
