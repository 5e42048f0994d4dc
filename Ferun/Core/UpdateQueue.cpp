#include "Ferun/Core/UpdateQueue.h"

#include <utility>

namespace ferun::core {

UpdateQueue::UpdateQueue(std::string name, std::uint32_t threadLimit) : name(std::move(name)), threadLimit(threadLimit) {}

} // namespace ferun::core
