#pragma once

#if !defined(__x86_64__) && !defined(__i386__)
#include <thread>
#endif

namespace ferun::core {

class CPU {
public:
    // The number of hardware threads the calling thread may run on (its affinity, where the
    // system has one; else the machine's), at least 1; asked anew on every call. Thread pools
    // are sized by it, so a process held to some processors runs no more threads than they are.
    static unsigned int getHardwareConcurrency();

    // One turn of a loop watching a value another thread will change: lets the processor's
    // sibling thread run and keeps the loop from flooding the memory system.
    static void relax()
    {
#if defined(__x86_64__) || defined(__i386__)
        __builtin_ia32_pause();
#else
        std::this_thread::yield();
#endif
    }
};

} // namespace ferun::core
