#include "Ferun/Core/CPU.h"

#include "Ferun/Core/Exception.h"

#include <thread>

#if defined(__linux__)
#include <cerrno>
#include <sched.h>
#endif

namespace ferun::core {

unsigned int CPU::getHardwareConcurrency()
{
#if defined(__linux__)
    // The set of processors the calling thread may run on; a set too small for the machine's
    // count is asked again at twice the size.
    for (int processors = CPU_SETSIZE; processors <= (1 << 20); processors *= 2) {
        cpu_set_t* set = CPU_ALLOC(static_cast<std::size_t>(processors));
        if (set == nullptr) {
            break;
        }
        const std::size_t size = CPU_ALLOC_SIZE(static_cast<std::size_t>(processors));
        CPU_ZERO_S(size, set);
        const int result = sched_getaffinity(0, size, set);
        const int error = errno;
        const int count = result == 0 ? CPU_COUNT_S(size, set) : 0;
        CPU_FREE(set);
        if (count > 0) {
            return static_cast<unsigned int>(count);
        }
        if (result == 0 || error != EINVAL) {
            break;
        }
    }
#endif
    using std::thread;
    FERUN_ASSERT(thread::hardware_concurrency() > 0);
    return thread::hardware_concurrency();
}

} // namespace ferun::core
