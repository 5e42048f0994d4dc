#include "Ferun/Core/Progressable.h"

namespace ferun::core {

double Progressable::getProgress() const
{
    std::lock_guard lock(mutex);
    if (total == 0) {
        return -1.0;
    }
    return static_cast<double>(count) / static_cast<double>(total);
}

std::uint32_t Progressable::getCount() const
{
    std::lock_guard lock(mutex);
    return count;
}

std::uint32_t Progressable::getTotal() const
{
    std::lock_guard lock(mutex);
    return total;
}

void Progressable::setTotal(std::uint32_t newTotal)
{
    std::lock_guard lock(mutex);
    total = newTotal;
    count = 0;
}

void Progressable::advance()
{
    std::lock_guard lock(mutex);
    ++count;
}

} // namespace ferun::core
