#include "Brennix/World/Entity/UpdateMarks.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace brennix::world {

std::uint8_t* UpdateMarks::join(std::uint32_t id, bool flagRaised)
{
    const std::size_t chunk = id >> chunkBits;
    while (chunks.size() <= chunk) {
        chunks.push_back(std::make_unique<std::uint8_t[]>(chunkSize));
    }
    std::uint8_t* mark = &chunks[chunk][id & chunkMask];
    *mark = joined | (flagRaised ? raised : 0);
    anyJoined = true;
    return mark;
}

void UpdateMarks::startPass()
{
    if (!anyJoined) {
        return;
    }
    for (const std::unique_ptr<std::uint8_t[]>& chunk : chunks) {
        std::uint8_t* bytes = chunk.get();
        for (std::uint32_t index = 0; index < chunkSize; ++index) {
            bytes[index] &= raised;
        }
    }
    anyJoined = false;
}

std::uint32_t UpdateMarks::findMarked(std::uint32_t from, std::uint32_t end) const
{
    // Eight marks at a time; the first byte in memory that is not 0 is the lowest id.
    const auto firstByte = [](std::uint64_t word) {
        if constexpr (std::endian::native == std::endian::little) {
            return static_cast<std::uint32_t>(std::countr_zero(word) / 8);
        } else {
            return static_cast<std::uint32_t>(std::countl_zero(word) / 8);
        }
    };
    while (from < end) {
        const std::size_t chunk = from >> chunkBits;
        if (chunk >= chunks.size()) {
            return end;
        }
        const std::uint8_t* bytes = chunks[chunk].get();
        const std::uint32_t base = static_cast<std::uint32_t>(chunk) << chunkBits;
        const std::uint32_t stop = std::min(chunkSize, end - base);
        std::uint32_t index = from - base;
        for (; index < stop && (index & 7) != 0; ++index) {
            if (bytes[index] != 0) {
                return base + index;
            }
        }
        for (; index + 8 <= stop; index += 8) {
            std::uint64_t word = 0;
            std::memcpy(&word, bytes + index, sizeof(word));
            if (word != 0) {
                return base + index + firstByte(word);
            }
        }
        for (; index < stop; ++index) {
            if (bytes[index] != 0) {
                return base + index;
            }
        }
        from = base + stop;
    }
    return end;
}

} // namespace brennix::world
