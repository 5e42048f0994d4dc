#include "Ferun/Core/PacketBuffer.h"

#include "Ferun/Core/Packet.h"
#include "Ferun/Core/PacketWriter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

using ferun::core::Packet;
using ferun::core::PacketBuffer;

TEST(PacketBuffer, ResizeFillsWithZeroesWhateverTheMemoryHeldBefore)
{
    PacketBuffer buffer(256, char(0xFF));
    buffer.clear();
    buffer.resize(200);
    EXPECT_EQ(buffer, std::vector<char>(200, '\0'));
    buffer.resize(220, 'x');
    EXPECT_EQ(std::string(buffer.begin() + 200, buffer.end()), std::string(20, 'x'));

    // Growing for overwriting keeps every byte below the old size.
    buffer.resizeForOverwrite(10);
    buffer.resizeForOverwrite(1000);
    ASSERT_EQ(buffer.size(), 1000u);
    EXPECT_EQ(std::vector<char>(buffer.begin(), buffer.begin() + 10), std::vector<char>(10, '\0'));
}

TEST(PacketBuffer, ReadsComparesAndConvertsLikeAByteVector)
{
    const std::vector<char> plain{'a', '\0', 'b'};
    PacketBuffer buffer(plain);
    EXPECT_TRUE(buffer == plain);
    EXPECT_TRUE(plain == buffer);
    EXPECT_FALSE(buffer != plain);
    EXPECT_EQ(buffer, PacketBuffer(plain));
    const std::vector<char> converted = buffer;
    EXPECT_EQ(converted, plain);

    buffer = std::vector<char>{'c'};
    EXPECT_NE(buffer, plain);
    EXPECT_EQ(std::string(buffer.begin(), buffer.end()), "c");
    EXPECT_FALSE(buffer == (std::vector<char>{'c', '\0'}));
}

// A packet reused for one message after another (a connection's send packet) keeps its memory,
// and the bytes of a longer message before never show through a shorter one's.
TEST(PacketBuffer, AReusedPacketHoldsExactlyItsNewBytes)
{
    Packet packet;
    {
        ferun::core::PacketWriter writer(packet);
        for (std::uint32_t index = 0; index < 5000; ++index) {
            writer.record(index, std::string(index % 20, 'q'));
        }
    }
    const std::size_t capacity = packet.getData().capacity();
    const std::string name = "Units/Scout";

    Packet expected;
    expected.encode(std::uint16_t(9));
    expected.encode(name);
    expected.encode(2.5);

    packet.getData().clear();
    {
        ferun::core::PacketWriter writer(packet);
        writer.record(std::uint16_t(9), name, 2.5);
    }
    EXPECT_EQ(packet.getData(), expected.getData());
    EXPECT_EQ(packet.getData().capacity(), capacity);

    packet.getData().clear();
    packet.encodeRecord(std::uint16_t(9), name, 2.5);
    EXPECT_EQ(packet.getData(), expected.getData());

    // Growing the bytes by hand reads zeroes, as it always did.
    packet.getData().clear();
    packet.getData().resize(8);
    std::uint64_t value = 1;
    packet.decode(value);
    EXPECT_TRUE(packet.isValid());
    EXPECT_EQ(value, 0u);
}
