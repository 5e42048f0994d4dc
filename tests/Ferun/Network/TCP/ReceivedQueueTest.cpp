#include "Ferun/Network/TCP/ReceivedQueue.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <string>

using ferun::network::tcp::ReceivedQueue;

namespace {

ReceivedQueue::Entry queueEntry(std::uint64_t sequence)
{
    ferun::network::Packet packet(static_cast<std::uint16_t>(100 + sequence % 1000), -1, 0);
    const std::string body = std::to_string(sequence);
    packet.encodeData(body.data(), body.size());
    return {sequence, std::move(packet)};
}

std::string queuedBody(const ferun::network::Packet& packet)
{
    const auto& data = packet.getData();
    return std::string(data.begin() + 2, data.end());
}

} // namespace

// Arrivals and takes interleave as the I/O threads and the main thread do: bursts of changing
// size, each taken in part or whole, so that the queue reuses, moves over and grows its memory.
// Every packet comes out once, in order, with its own bytes, and the memory stays within a bound
// of the longest the queue has been rather than of everything that passed through.
TEST(ReceivedQueueTest, KeepsArrivalOrderWhileItsMemoryIsReusedMovedOverAndGrown)
{
    ReceivedQueue queue;
    std::deque<std::uint64_t> expected;
    std::uint64_t next = 0;
    std::size_t longest = 0;
    for (std::uint64_t round = 0; round < 400; ++round) {
        const std::size_t burst = (round * 37) % 300;
        for (std::size_t index = 0; index < burst; ++index) {
            queue.push_back(queueEntry(next));
            expected.push_back(next++);
        }
        longest = std::max(longest, queue.size());
        ASSERT_EQ(queue.size(), expected.size());
        if (queue.size() > 3) {
            EXPECT_EQ(queue[3].sequence, expected[3]);
        }
        // Every third round empties the queue; the others leave a changing rest.
        const std::size_t take = round % 3 == 0 ? queue.size() : queue.size() * ((round * 13) % 10) / 10;
        for (std::size_t index = 0; index < take; ++index) {
            ASSERT_FALSE(queue.empty());
            ASSERT_EQ(queue.front().sequence, expected.front());
            const ferun::network::Packet packet = std::move(queue.front().packet);
            EXPECT_EQ(queuedBody(packet), std::to_string(expected.front()));
            queue.pop_front();
            expected.pop_front();
        }
        EXPECT_EQ(queue.empty(), expected.empty());
        EXPECT_LE(queue.getCapacity(), 4 * longest + 64);
    }
    EXPECT_GT(next, 40000u);
    queue.clear();
    EXPECT_TRUE(queue.empty());
}

// Bursts of the same large size keep the queue's memory instead of growing it anew each time;
// a flood's memory goes back once a short burst has followed it.
TEST(ReceivedQueueTest, KeepsTheMemoryOfRepeatedLargeBurstsAndGivesAFloodsBackAfterAShortBurst)
{
    ReceivedQueue queue;
    const auto burst = [&](std::uint64_t count) {
        for (std::uint64_t sequence = 0; sequence < count; ++sequence) {
            queue.push_back(queueEntry(sequence));
        }
        while (!queue.empty()) {
            queue.pop_front();
        }
    };
    burst(5 * ReceivedQueue::keptCapacity);
    const std::size_t capacity = queue.getCapacity();
    ASSERT_GT(capacity, 4 * ReceivedQueue::keptCapacity);
    burst(5 * ReceivedQueue::keptCapacity);
    EXPECT_EQ(queue.getCapacity(), capacity);
    burst(10);
    EXPECT_EQ(queue.getCapacity(), 0u);
    queue.push_back(queueEntry(1));
    EXPECT_EQ(queue.front().sequence, 1u);
}
