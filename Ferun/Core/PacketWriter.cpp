#include "Ferun/Core/PacketWriter.h"

#include <algorithm>

namespace ferun::core {

namespace {
// How far the buffer grows ahead of the records: small enough that the zeroes it is first
// filled with are still in the cache when the records overwrite them.
constexpr std::size_t growthStep = 64 * 1024;
} // namespace

std::pair<char*, char*> PacketWriter::grow(std::vector<char>& data, char* cursor, std::size_t size)
{
    const std::size_t written = static_cast<std::size_t>(cursor - data.data());
    const std::size_t needed = written + std::max(size, growthStep);
    if (needed > data.capacity()) {
        // Doubling, as the vector itself grows, so that a long write copies its bytes O(1) times.
        data.reserve(std::max(needed, 2 * data.capacity()));
    }
    data.resize(needed);
    return {data.data() + written, data.data() + data.size()};
}

} // namespace ferun::core
