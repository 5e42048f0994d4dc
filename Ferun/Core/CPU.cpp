#include "Ferun/Core/CPU.h"

#include "Ferun/Core/Exception.h"

#include <thread>

#if defined(__linux__)
#include <cerrno>
#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>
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

bool CPU::lowerCurrentThreadPriority()
{
#if defined(__linux__)
    // On Linux a niceness belongs to the thread, not to the whole process.
    constexpr int background = 10;
    const auto thread = static_cast<id_t>(::gettid());
    errno = 0;
    const int current = ::getpriority(PRIO_PROCESS, thread);
    if (current == -1 && errno != 0) {
        return false;
    }
    return current >= background || ::setpriority(PRIO_PROCESS, thread, background) == 0;
#else
    return false;
#endif
}

} // namespace ferun::core
