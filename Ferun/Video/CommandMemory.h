#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace ferun::video {

// Host memory for the commands a driver records. Small requests come out of blocks kept for the
// object's life, and a freed one goes on a list for its size, from which the next request of
// that size takes it: a pool reset frees every command of the last recording, and the next
// recording gets that same memory back, warm in the thread's cache, instead of asking the
// process's allocator, which may hand pages back to the system and fault them in again every
// frame. Every allocation remembers the object it came from, so it may be freed through any
// pool; larger or more strictly aligned requests go to the process's allocator. An object is
// used by one thread at a time.
class CommandMemory {
public:
    // Requests up to this size come from the blocks, rounded up to a multiple of granule.
    static constexpr std::size_t largestListedSize = 1024;
    static constexpr std::size_t granule = 16;
    // Blocks start small, as most pools hold a few commands, and double up to the largest size.
    static constexpr std::size_t firstBlockSize = 4 * 1024;
    static constexpr std::size_t largestBlockSize = 64 * 1024;

    CommandMemory() = default;
    CommandMemory(const CommandMemory&) = delete;
    CommandMemory& operator=(const CommandMemory&) = delete;
    ~CommandMemory() = default;

    // Null when the process's allocator fails. Alignments above granule are honoured too.
    void* allocate(std::size_t size, std::size_t alignment);
    // As realloc: null memory allocates, size 0 frees and gives null; the old contents are kept
    // up to the smaller size. On failure the old memory stays as it was and null comes back.
    void* reallocate(void* memory, std::size_t size, std::size_t alignment);
    // Memory from any CommandMemory, or null; it goes back to the object it came from.
    static void release(void* memory);

    // Bytes held in blocks, listed or handed out.
    std::size_t getBlockBytes() const { return blockBytes; }

private:
    // In the granule before every pointer handed out.
    struct Header {
        // Index of the size's list, or largeRequest.
        std::uint32_t list;
        // For a large request: how far before the header the process's allocation starts.
        std::uint32_t offset;
        // For a listed request the object it came from, for a large one its size.
        std::uintptr_t word;
    };
    static_assert(sizeof(Header) <= granule);
    static constexpr std::uint32_t largeRequest = 0xffffffff;
    static constexpr std::size_t listCount = largestListedSize / granule;

    struct FreeEntry {
        FreeEntry* next;
    };

    static Header& headerOf(void* memory)
    {
        return *reinterpret_cast<Header*>(static_cast<unsigned char*>(memory) - granule);
    }

    std::array<FreeEntry*, listCount> lists{};
    std::vector<std::unique_ptr<unsigned char[]>> blocks;
    // Where the newest block's unused bytes start, and end.
    unsigned char* blockNext = nullptr;
    unsigned char* blockEnd = nullptr;
    std::size_t blockBytes = 0;
};

} // namespace ferun::video
