#pragma once
#include <cstdint>

namespace platform {

// Ticks of 1/60 s since the program started.
class TickCounter {
public:
    static std::int64_t Ticks();
};

} // namespace platform
