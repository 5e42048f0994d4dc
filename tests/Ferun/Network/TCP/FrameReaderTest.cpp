#include "Ferun/Network/TCP/FrameReader.h"

#include "Support/ScriptedPeer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using ferun::network::tcp::FrameReader;
using ferun::test::ScriptedPeer;

namespace {

struct Result {
    FrameReader::Status status;
    std::vector<std::string> frames;
};

// Feeds the bytes in pieces of the given size (0: all at once).
Result feed(FrameReader& reader, const std::string& bytes, std::size_t piece, std::size_t stopAfter = 0)
{
    Result result{FrameReader::Status::reading, {}};
    const auto onFrame = [&](std::vector<char>&& frame) {
        result.frames.emplace_back(frame.begin(), frame.end());
        return stopAfter == 0 || result.frames.size() < stopAfter;
    };
    const std::size_t step = piece == 0 ? bytes.size() : piece;
    for (std::size_t at = 0; at < bytes.size() && result.status == FrameReader::Status::reading; at += step) {
        result.status = reader.consume(bytes.data() + at, std::min(step, bytes.size() - at), onFrame);
    }
    return result;
}

// Reads one frame of the size and a small one after it, in pieces of changing size, checking the
// memory held until the first is whole.
void readsWholeFrameWithinTheMemoryBound(std::size_t size)
{
    std::string body(size, '\0');
    for (std::size_t index = 0; index < size; ++index) {
        body[index] = static_cast<char>(index * 7 + index / 251);
    }
    FrameReader direct(1u << 29);
    std::vector<std::string> frames;
    const auto onFrame = [&](std::vector<char>&& frame) {
        frames.emplace_back(frame.begin(), frame.end());
        return true;
    };
    const std::string stream = ScriptedPeer::lengthField(size) + body + ScriptedPeer::frame(9, "after");
    std::size_t sent = 0;
    std::size_t turn = 0;
    while (sent < stream.size()) {
        const std::size_t piece = 1000 + (turn++ * 7919) % 100000;
        if (direct.wantsDirectRead()) {
            const auto [target, room] = direct.prepareDirectRead();
            ASSERT_NE(target, nullptr);
            const std::size_t count = std::min({room, piece, stream.size() - sent});
            std::copy(stream.data() + sent, stream.data() + sent + count, target);
            sent += count;
            ASSERT_EQ(direct.commitDirectRead(count, onFrame), FrameReader::Status::reading);
        } else {
            const std::size_t count = std::min(piece, stream.size() - sent);
            ASSERT_EQ(direct.consume(stream.data() + sent, count, onFrame), FrameReader::Status::reading);
            sent += count;
        }
        if (frames.empty()) {
            ASSERT_LE(direct.getHeldMemory(), 2 * direct.getArrived() + FrameReader::chunkSize);
        }
    }
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_TRUE(frames[0] == body);
    EXPECT_EQ(frames[1], std::string("\x09\x00", 2) + "after");
}

} // namespace

TEST(FrameReaderTest, CutsFramesWhateverPiecesTheBytesArriveIn)
{
    // An empty frame carries nothing; a frame of one byte is a packet without an id.
    const std::string stream = ScriptedPeer::lengthField(0) + ScriptedPeer::frame(31) + ScriptedPeer::lengthField(1) +
                               "x" + ScriptedPeer::frame(25, "abc") + ScriptedPeer::lengthField(0);
    const std::vector<std::string> expected = {std::string("\x1f\x00", 2), "x", std::string("\x19\x00", 2) + "abc"};
    for (const std::size_t piece : {0, 1, 2, 3, 5, 7}) {
        FrameReader reader(100);
        const Result result = feed(reader, stream, piece);
        EXPECT_EQ(result.status, FrameReader::Status::reading) << "piece " << piece;
        EXPECT_EQ(result.frames, expected) << "piece " << piece;
    }
}

TEST(FrameReaderTest, RefusesLengthsAboveTheLimitAndStopsWhenAsked)
{
    FrameReader atLimit(5);
    EXPECT_EQ(feed(atLimit, ScriptedPeer::frame(7, "abc"), 0).frames.size(), 1u);

    FrameReader tooLong(5);
    const Result refused = feed(tooLong, ScriptedPeer::frame(7, "abcd") + ScriptedPeer::frame(8), 0);
    EXPECT_EQ(refused.status, FrameReader::Status::tooLong);
    EXPECT_TRUE(refused.frames.empty());
    EXPECT_EQ(tooLong.getLength(), 6u);

    FrameReader largest(0xFFFFFFFEu);
    EXPECT_EQ(feed(largest, ScriptedPeer::lengthField(0xFFFFFFFFu), 0).status, FrameReader::Status::tooLong);

    FrameReader stopping(100);
    const Result stopped = feed(stopping, ScriptedPeer::frame(1) + ScriptedPeer::frame(2) + ScriptedPeer::frame(3), 0, 1);
    EXPECT_EQ(stopped.status, FrameReader::Status::stopped);
    EXPECT_EQ(stopped.frames.size(), 1u);
}

TEST(FrameReaderTest, LargeFramesTakeMemoryOnlyAsTheirBytesArrive)
{
    // A peer announces 512 MiB and sends ten bytes: ten bytes are held.
    FrameReader reader(1u << 29);
    const Result result = feed(reader, ScriptedPeer::lengthField(1u << 29) + std::string(10, 'a'), 0);
    ASSERT_EQ(result.status, FrameReader::Status::reading);
    EXPECT_EQ(reader.getArrived(), 10u);
    EXPECT_LE(reader.getHeldMemory(), 20u);

    // Frames in reads of whatever size the system gives: one just above a chunk and one of a few
    // chunks, read whole into their first part, and a 3 MiB one, through the chunk and straight
    // into the frame's blocks by turns; memory stays within twice the bytes so far plus a chunk.
    for (const std::size_t size : {FrameReader::chunkSize + 2, std::size_t{200000}, std::size_t{3u << 20}}) {
        SCOPED_TRACE(size);
        readsWholeFrameWithinTheMemoryBound(size);
    }
}

TEST(FrameReaderTest, AFrameJustAboveAReadsSizeNeedsNoSecondBuffer)
{
    // The head makes room for the whole frame when its first read comes: the last bytes find it.
    FrameReader reader(1u << 20);
    const std::string body(FrameReader::chunkSize + 6, 'r');
    const std::string stream = ScriptedPeer::lengthField(static_cast<std::uint32_t>(body.size())) + body;
    std::vector<std::string> frames;
    const auto onFrame = [&](std::vector<char>&& frame) {
        frames.emplace_back(frame.begin(), frame.end());
        return true;
    };
    ASSERT_EQ(reader.consume(stream.data(), 4 + FrameReader::chunkSize, onFrame), FrameReader::Status::reading);
    EXPECT_EQ(reader.getHeldMemory(), body.size());
    EXPECT_FALSE(reader.wantsDirectRead());
    ASSERT_EQ(reader.consume(stream.data() + 4 + FrameReader::chunkSize, 6, onFrame), FrameReader::Status::reading);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_TRUE(frames[0] == body);
}

TEST(FrameReaderTest, SmallFramesFillSpareBuffersWithTheirOwnBytesAlone)
{
    using Spares = FrameReader::Spares;
    Spares spares;
    // Spares that held longer packets: a frame in one holds its own bytes and nothing of theirs.
    const auto spare = [&](std::size_t size) {
        ferun::core::PacketBuffer buffer(size, 'Z');
        const char* data = buffer.data();
        EXPECT_TRUE(spares.keep(buffer));
        return data;
    };
    const char* large = spare(64);
    const char* small = spare(8);
    FrameReader reader(1000);
    reader.setSpares(&spares);
    struct Frame {
        std::string bytes;
        const char* data;
        std::size_t sparesLeft;
    };
    std::vector<Frame> frames;
    const auto onFrame = [&](ferun::core::PacketBuffer&& frame) {
        frames.push_back({std::string(frame.begin(), frame.end()), frame.data(), spares.getCount()});
        return true;
    };
    // A frame above the spares' size takes memory of its own; the small ones take the spares, the
    // last one kept first, and once none is left, memory of their own.
    const std::string above(Spares::spareFrameSize, 'a');
    const std::string stream = ScriptedPeer::frame(7, above) + ScriptedPeer::frame(8, "abc") +
                               ScriptedPeer::frame(9, std::string(38, 'b')) + ScriptedPeer::frame(10, "c");
    for (const std::size_t piece : {stream.size(), std::size_t{3}}) {
        SCOPED_TRACE(piece);
        frames.clear();
        for (std::size_t at = 0; at < stream.size(); at += piece) {
            ASSERT_EQ(reader.consume(stream.data() + at, std::min(piece, stream.size() - at), onFrame),
                      FrameReader::Status::reading);
        }
        ASSERT_EQ(frames.size(), 4u);
        EXPECT_EQ(frames[0].bytes, std::string("\x07\x00", 2) + above);
        EXPECT_EQ(frames[0].sparesLeft, 2u);
        EXPECT_EQ(frames[1].bytes, std::string("\x08\x00", 2) + "abc");
        EXPECT_EQ(frames[1].data, small);
        EXPECT_EQ(frames[2].bytes, std::string("\x09\x00", 2) + std::string(38, 'b'));
        EXPECT_EQ(frames[2].data, large);
        EXPECT_EQ(frames[3].bytes, std::string("\x0a\x00", 2) + "c");
        EXPECT_EQ(frames[3].sparesLeft, 0u);
        EXPECT_EQ(spares.getBytes(), 0u);
        large = spare(64);
        small = spare(8);
    }
}

TEST(FrameReaderTest, SparesKeepOnlySmallBuffersUpToTheirBound)
{
    using Spares = FrameReader::Spares;
    struct Case {
        const char* name;
        std::size_t capacity;
        bool kept;
    };
    for (const Case& test : {Case{"no memory", 0, false}, Case{"one byte", 1, true},
                             Case{"the largest spare", Spares::spareFrameSize, true},
                             Case{"one byte above it", Spares::spareFrameSize + 1, false}}) {
        SCOPED_TRACE(test.name);
        Spares spares;
        ferun::core::PacketBuffer buffer;
        buffer.reserve(test.capacity);
        buffer.resize(test.capacity, 'x');
        EXPECT_EQ(spares.keep(buffer), test.kept);
        // A buffer that is not kept is left as it was.
        EXPECT_EQ(buffer.size(), test.kept ? 0u : test.capacity);
        EXPECT_EQ(spares.getBytes(), test.kept ? test.capacity : 0u);
        EXPECT_EQ(spares.take().capacity(), test.kept ? test.capacity : 0u);
        EXPECT_EQ(spares.getBytes(), 0u);
    }
    // Full: the bytes kept never pass the bound, however many buffers come.
    Spares spares;
    std::size_t kept = 0;
    for (std::size_t index = 0; index <= Spares::maxBytes / Spares::spareFrameSize; ++index) {
        ferun::core::PacketBuffer buffer;
        buffer.reserve(Spares::spareFrameSize);
        kept += spares.keep(buffer) ? 1 : 0;
    }
    EXPECT_EQ(kept, Spares::maxBytes / Spares::spareFrameSize);
    EXPECT_EQ(spares.getBytes(), Spares::maxBytes);
    ferun::core::PacketBuffer oneMore(1);
    EXPECT_FALSE(spares.keep(oneMore));
}
