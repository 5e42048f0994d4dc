#include "Ferun/Network/TCP/WriteBuffer.h"

#include "Ferun/Network/Packet.h"
#include "Support/ExceptionChain.h"
#include "Support/LogCapture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using ferun::core::Packet;
using ferun::network::tcp::SharedBytes;
using ferun::network::tcp::WriteBuffer;

namespace {

ferun::network::Packet makePacket(std::uint16_t id, const std::string& body)
{
    Packet bytes;
    bytes.encodeData(body.data(), body.size());
    return ferun::network::Packet(id, std::move(bytes), -1, -1);
}

std::string toString(const std::vector<char>& bytes) { return std::string(bytes.begin(), bytes.end()); }

} // namespace

TEST(WriteBufferTest, FramesAndRelayFramesHaveTheirExactBytes)
{
    WriteBuffer buffer;
    buffer.append(makePacket(25, "xyz"));
    EXPECT_EQ(toString(buffer.getBytes()), std::string("\x05\x00\x00\x00\x19\x00xyz", 9));

    WriteBuffer relay;
    relay.appendRelayData(makePacket(25, "xyz"), 7);
    EXPECT_EQ(toString(relay.getBytes()), std::string("\x0b\x00\x00\x00\x12\x00\x07\x00\x00\x00\x19\x00xyz", 15));
    EXPECT_EQ(relay.getSize(), 15u);

    // A relay id of 0 is an id; a negative one cannot be framed and nothing is appended.
    relay.clear();
    relay.appendRelayData(makePacket(8, ""), 0);
    EXPECT_EQ(relay.getSize(), 12u);
    EXPECT_TRUE(ferun::test::endsWith(ferun::test::messageOf([&] { relay.appendRelayData(makePacket(8, ""), -1); }),
                                      "Assertion \"connectionIDOnRelay >= 0\" failed."));
    EXPECT_EQ(relay.getSize(), 12u);
}

TEST(WriteBufferTest, LargePacketsAreReferencedInPlaceAndKeepTheirOrder)
{
    const auto large = std::make_shared<const std::vector<char>>(WriteBuffer::shareThreshold, 'L');
    WriteBuffer first;
    WriteBuffer second;
    for (WriteBuffer* buffer : {&first, &second}) {
        buffer->append(makePacket(30, "a"));
        buffer->append(large);
        buffer->append(makePacket(31, "b"));
        buffer->appendRelayData(large, 3);
    }
    std::vector<WriteBuffer::Segment> segments;
    first.getSegments(segments);
    // Both buffers point at the one copy of the large packet.
    std::vector<WriteBuffer::Segment> others;
    second.getSegments(others);
    ASSERT_EQ(segments.size(), 4u);
    EXPECT_EQ(segments[1].data, large->data());
    EXPECT_EQ(others[1].data, large->data());
    EXPECT_EQ(segments[3].data, large->data());

    const std::string largeBytes(large->begin(), large->end());
    const std::string expected = std::string("\x03\x00\x00\x00\x1e\x00" "a", 7) + std::string("\x00\x00\x01\x00", 4) +
                                 largeBytes + std::string("\x03\x00\x00\x00\x1f\x00" "b", 7) +
                                 std::string("\x06\x00\x01\x00\x12\x00\x03\x00\x00\x00", 10) + largeBytes;
    EXPECT_TRUE(toString(first.getBytes()) == expected);
    EXPECT_EQ(first.getSize(), expected.size());

    first.clear();
    EXPECT_TRUE(first.isEmpty());
    first.getSegments(segments);
    EXPECT_TRUE(segments.empty());
}

// A small packet shared by many connections is copied like any other: a broadcast of small
// updates still leaves each connection in one piece, with the same bytes as an own packet.
TEST(WriteBufferTest, SmallSharedPacketsAreCopiedAndFramedAsOwnOnes)
{
    const ferun::network::Packet own = makePacket(30, "abc");
    const auto small = std::make_shared<const ferun::core::PacketBuffer>(own.getData());
    WriteBuffer shared;
    WriteBuffer copied;
    shared.append(small);
    shared.appendRelayData(small, 2);
    copied.append(own);
    copied.appendRelayData(own, 2);
    std::vector<WriteBuffer::Segment> segments;
    shared.getSegments(segments);
    ASSERT_EQ(segments.size(), 1u);
    EXPECT_NE(segments[0].data, small->data());
    EXPECT_EQ(toString(shared.getBytes()), toString(copied.getBytes()));
    EXPECT_EQ(shared.getSize(), copied.getSize());
}

TEST(WriteBufferTest, APacketsOwnBytesAreSharedInPlace)
{
    ferun::network::Packet packet = makePacket(40, std::string(WriteBuffer::shareThreshold, 'P'));
    const char* bytes = packet.getData().data();
    const std::string expected = std::string(packet.getData().begin(), packet.getData().end());
    const SharedBytes shared = std::make_shared<const ferun::core::PacketBuffer>(std::move(packet.getData()));
    WriteBuffer buffer;
    buffer.append(shared);
    std::vector<WriteBuffer::Segment> segments;
    buffer.getSegments(segments);
    ASSERT_EQ(segments.size(), 2u);
    EXPECT_EQ(segments[1].data, bytes);
    EXPECT_EQ(toString(buffer.getBytes()).substr(4), expected);
    EXPECT_EQ(buffer.getSize(), 4 + expected.size());
}

TEST(WriteBufferTest, ALargeBurstKeepsItsMemoryForTheNextOneAndGivesItBackAfterASmallOne)
{
    // Frames of 1 KiB: a burst of 1.5 MiB grows the buffer beyond the memory it always keeps.
    const ferun::network::Packet packet = makePacket(25, std::string(1022, 'x'));
    const auto burst = [&](WriteBuffer& buffer, int frames) {
        for (int index = 0; index < frames; ++index) {
            buffer.append(packet);
        }
    };
    WriteBuffer buffer;
    burst(buffer, 1536);
    const std::size_t grown = buffer.getCapacity();
    ASSERT_GT(grown, std::size_t(1) << 20);
    buffer.clear();
    EXPECT_TRUE(buffer.isEmpty());
    EXPECT_EQ(buffer.getCapacity(), grown);
    // The next burst of that size finds its memory there and leaves the same bytes.
    burst(buffer, 1536);
    EXPECT_EQ(buffer.getCapacity(), grown);
    EXPECT_EQ(buffer.getSize(), 1536u * 1028u);
    buffer.clear();
    // A burst that uses less than a quarter of it gives the memory back, down to 1 MiB.
    burst(buffer, 16);
    EXPECT_EQ(buffer.getBytes().size(), 16u * 1028u);
    buffer.clear();
    EXPECT_EQ(buffer.getCapacity(), std::size_t(1) << 20);
    // Frames that outgrow a buffer's first memory keep their bytes and order.
    WriteBuffer framed;
    framed.append(makePacket(25, "a"));
    framed.appendRelayData(makePacket(26, "bc"), 7);
    framed.append(makePacket(27, std::string(5000, 'd')));
    const std::vector<char> bytes = framed.getBytes();
    ASSERT_EQ(bytes.size(), 7u + 14u + 5006u);
    EXPECT_EQ(toString(std::vector<char>(bytes.begin(), bytes.begin() + 21)),
              std::string("\x03\x00\x00\x00\x19\x00" "a" "\x0a\x00\x00\x00\x12\x00\x07\x00\x00\x00\x1a\x00" "bc", 21));
    EXPECT_EQ(bytes[21], '\x8a');
    EXPECT_EQ(bytes[22], '\x13');
    EXPECT_EQ(bytes.back(), 'd');
}
