// How many threads of the host a job shares its work out among.
#pragma once

#include <algorithm>
#include <thread>

namespace platform {

// One for each of the host's processors, and at least one, but no more than the job can use.
inline unsigned ThreadsAtMost(unsigned most)
{
    return std::clamp(std::thread::hardware_concurrency(), 1U, most);
}

} // namespace platform
