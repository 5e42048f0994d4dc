#pragma once

#include <cstdint>

namespace ferun::bench::allocations {

// The program's operator new is replaced so that a benchmark can count what a stretch of work
// allocates: between start and stop every allocation is counted, with the bytes held at the
// peak (one relaxed load per allocation otherwise).
void start();
void stop();
std::int64_t getCount();
std::int64_t getPeakBytes();
// The bytes allocated between start and stop and not released by stop.
std::int64_t getHeldBytes();

} // namespace ferun::bench::allocations
