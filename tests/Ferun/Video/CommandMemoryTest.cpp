#include "Ferun/Video/CommandMemory.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

using ferun::video::CommandMemory;

namespace {

bool isAlignedTo(const void* memory, std::size_t alignment)
{
    return reinterpret_cast<std::uintptr_t>(memory) % alignment == 0;
}

} // namespace

// A driver's requests as a recording makes them: each one aligned and writable to its end
// without touching its neighbours, contents kept through a move to another size, and the
// memory of a recording given back whole to the next one, which adds no blocks.
TEST(CommandMemory, HandsFreedMemoryToTheNextRecordingAndKeepsContentsThroughMoves)
{
    struct Request {
        std::size_t size;
        std::size_t alignment;
    };
    const std::vector<Request> requests{{1, 1},   {8, 8},     {16, 8},   {17, 16},   {0x90, 8}, {1024, 16},
                                        {1025, 8}, {40, 64},  {300, 256}, {5000, 16}, {64, 4096}};
    CommandMemory memory;
    std::size_t blockBytes = 0;
    for (int recording = 0; recording < 3; ++recording) {
        SCOPED_TRACE(recording);
        std::vector<unsigned char*> taken;
        for (int round = 0; round < 200; ++round) {
            for (std::size_t index = 0; index < requests.size(); ++index) {
                const Request& request = requests[index];
                auto* bytes = static_cast<unsigned char*>(memory.allocate(request.size, request.alignment));
                ASSERT_NE(bytes, nullptr);
                EXPECT_TRUE(isAlignedTo(bytes, request.alignment)) << request.size << " " << request.alignment;
                std::memset(bytes, static_cast<int>(index + 1), request.size);
                taken.push_back(bytes);
            }
        }
        for (std::size_t position = 0; position < taken.size(); ++position) {
            const std::size_t index = position % requests.size();
            for (std::size_t offset = 0; offset < requests[index].size; ++offset) {
                ASSERT_EQ(taken[position][offset], index + 1) << requests[index].size << " at " << offset;
            }
        }
        // Grown, shrunk and moved between the blocks and the process's allocator: the bytes that
        // both sizes hold stay.
        const std::vector<std::size_t> sizes{24, 600, 3000, 100, 8, 2048, 48};
        void* moved = memory.allocate(sizes.front(), 8);
        std::memset(moved, 0x5a, sizes.front());
        for (std::size_t step = 1; step < sizes.size(); ++step) {
            const std::size_t kept = std::min(sizes[step - 1], sizes[step]);
            moved = memory.reallocate(moved, sizes[step], 8);
            ASSERT_NE(moved, nullptr);
            const auto* bytes = static_cast<const unsigned char*>(moved);
            for (std::size_t offset = 0; offset < kept; ++offset) {
                ASSERT_EQ(bytes[offset], 0x5a) << sizes[step] << " at " << offset;
            }
            std::memset(moved, 0x5a, sizes[step]);
        }
        EXPECT_EQ(memory.reallocate(moved, 0, 8), nullptr);
        // As a pool reset does: everything goes back at once.
        for (unsigned char* bytes : taken) {
            CommandMemory::release(bytes);
        }
        CommandMemory::release(nullptr);
        if (recording == 0) {
            blockBytes = memory.getBlockBytes();
            EXPECT_GT(blockBytes, 0u);
        } else {
            EXPECT_EQ(memory.getBlockBytes(), blockBytes);
        }
    }

    // An allocation goes back to the object it came from, whichever pool frees it: the next
    // request of its size there gets it, and the other object's lists stay as they were.
    CommandMemory other;
    void* freed = other.allocate(0x90, 8);
    void* neighbour = memory.allocate(0x90, 8);
    CommandMemory::release(freed);
    EXPECT_NE(memory.allocate(0x90, 8), freed);
    EXPECT_EQ(other.allocate(0x90, 8), freed);
    CommandMemory::release(neighbour);
}
