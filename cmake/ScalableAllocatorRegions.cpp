// Linked into every program that runs on oneTBB's scalable allocator (the game, the crash
// reporter and the benchmarks), next to the allocator itself.
//
// The allocator takes memory from the system in regions of four times the largest block it has
// been asked for below 1 MiB, at least 1 MiB, and four regions at a time. Each region is mapped
// next to the last one, and the system grows the existing mapping to take it in: while it does,
// every thread that touches a new page of the heap waits, and on a busy machine it sleeps and
// wakes late. A bulk load on every worker in fresh memory thus stalled all workers at every
// region, once per megabyte the load kept. One block of a little under 1 MiB, asked for once as
// the program starts, makes every later region 4 MiB, so the heap grows in a quarter as many
// steps. (A program that has asked for such a block anyway, a large list or file buffer, gets
// these regions from then on; this gives them from the start.) The block is given back at once;
// only the address space of the regions is taken, and pages still come in as they are first
// touched.

#include <cstdlib>

namespace {

const bool largeHeapRegions = [] {
    void* volatile block = std::malloc(1000 * 1024);
    std::free(block);
    return true;
}();

} // namespace
