#include "Ferun/Core/CPU.h"

#include "Ferun/Core/Exception.h"

#include <thread>

namespace ferun::core {

unsigned int CPU::getHardwareConcurrency()
{
    using std::thread;
    FERUN_ASSERT(thread::hardware_concurrency() > 0);
    return thread::hardware_concurrency();
}

} // namespace ferun::core
