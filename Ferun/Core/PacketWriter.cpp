#include "Ferun/Core/PacketWriter.h"

#include <algorithm>

namespace ferun::core {

namespace {
// The least the buffer grows by ahead of the records, so that a writer on a new packet does
// not come back for every record.
constexpr std::size_t growthStep = 64 * 1024;
} // namespace

std::pair<char*, char*> PacketWriter::grow(PacketBuffer& data, char* cursor, std::size_t size)
{
    const std::size_t written = static_cast<std::size_t>(cursor - data.data());
    const std::size_t needed = written + std::max(size, growthStep);
    if (needed > data.capacity()) {
        // Doubling, as the vector itself grows, so that a long write copies its bytes O(1) times.
        // Only the bytes written so far are worth copying.
        data.resizeForOverwrite(written);
        data.reserve(std::max(needed, 2 * data.capacity()));
    }
    // The new bytes cost nothing until they are written, so the writer takes all the room there is.
    data.resizeForOverwrite(data.capacity());
    return {data.data() + written, data.data() + data.size()};
}

} // namespace ferun::core
