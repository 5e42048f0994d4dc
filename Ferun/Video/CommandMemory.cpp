#include "Ferun/Video/CommandMemory.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace ferun::video {

void* CommandMemory::allocate(std::size_t size, std::size_t alignment)
{
    if (size == 0) {
        size = 1;
    }
    if (size <= largestListedSize && alignment <= granule) {
        const std::uint32_t list = static_cast<std::uint32_t>((size - 1) / granule);
        if (FreeEntry* entry = lists[list]) {
            lists[list] = entry->next;
            return entry;
        }
        const std::size_t taken = granule + (list + 1) * granule;
        if (static_cast<std::size_t>(blockEnd - blockNext) < taken) {
            const std::size_t size =
                blocks.empty() ? firstBlockSize : std::min(2 * static_cast<std::size_t>(blockEnd - blocks.back().get()),
                                                           largestBlockSize);
            // new[] of unsigned char is aligned for any fundamental type, so to 16 bytes.
            std::unique_ptr<unsigned char[]> block(new (std::nothrow) unsigned char[size]);
            if (!block) {
                return nullptr;
            }
            blockNext = block.get();
            blockEnd = blockNext + size;
            blockBytes += size;
            blocks.push_back(std::move(block));
        }
        unsigned char* memory = blockNext + granule;
        blockNext += taken;
        headerOf(memory) = {list, 0, reinterpret_cast<std::uintptr_t>(this)};
        return memory;
    }
    // The header sits in the granule before the memory handed out, which starts on the
    // alignment asked for.
    const std::size_t aligned = std::max(alignment, granule);
    void* start = ::operator new(aligned + size, std::align_val_t(aligned), std::nothrow);
    if (start == nullptr) {
        return nullptr;
    }
    unsigned char* memory = static_cast<unsigned char*>(start) + aligned;
    headerOf(memory) = {largeRequest, static_cast<std::uint32_t>(aligned - granule), size};
    return memory;
}

void* CommandMemory::reallocate(void* memory, std::size_t size, std::size_t alignment)
{
    if (memory == nullptr) {
        return allocate(size, alignment);
    }
    if (size == 0) {
        release(memory);
        return nullptr;
    }
    void* moved = allocate(size, alignment);
    if (moved == nullptr) {
        return nullptr;
    }
    // A listed allocation holds its whole size class.
    const Header& header = headerOf(memory);
    const std::size_t held = header.list == largeRequest ? header.word : (header.list + 1) * granule;
    std::memcpy(moved, memory, std::min(size, held));
    release(memory);
    return moved;
}

void CommandMemory::release(void* memory)
{
    if (memory == nullptr) {
        return;
    }
    const Header& header = headerOf(memory);
    if (header.list == largeRequest) {
        unsigned char* start = static_cast<unsigned char*>(memory) - granule - header.offset;
        ::operator delete(start, std::align_val_t(header.offset + granule), std::nothrow);
        return;
    }
    CommandMemory& owner = *reinterpret_cast<CommandMemory*>(header.word);
    auto* entry = static_cast<FreeEntry*>(memory);
    entry->next = owner.lists[header.list];
    owner.lists[header.list] = entry;
}

} // namespace ferun::video
