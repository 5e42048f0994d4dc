#include "Ferun/Core/Compressor.h"

#include "Ferun/Core/Exception.h"

#include "Support/ExceptionChain.h"

#include <gtest/gtest.h>

#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

using ferun::core::CompressionLevel;
using ferun::core::Compressor;

using ferun::test::messageOf;

namespace {

std::vector<char> makeInput(std::size_t size, bool compressible)
{
    std::vector<char> data(size);
    std::mt19937 random(1234);
    for (std::size_t i = 0; i < size; ++i) {
        data[i] = compressible ? static_cast<char>("tiles and rivers "[i % 17] + (i / 4096) % 3)
                               : static_cast<char>(random());
    }
    return data;
}

bool textEndsWith(const std::string& text, const std::string& end)
{
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

} // namespace

TEST(Compressor, RoundTripsInWholeAndInPieces)
{
    struct Case {
        std::size_t size;
        bool compressible;
        std::uint64_t pieceSize;
    };
    // Sizes cross the 32 KiB output step; small pieces drive the path that splits inputs of 4 GiB and more.
    const Case cases[] = {
        {0, true, Compressor::maxPieceSize},  {1, false, Compressor::maxPieceSize},
        {32768, false, Compressor::maxPieceSize}, {300000, true, Compressor::maxPieceSize},
        {200000, false, Compressor::maxPieceSize}, {300000, true, 1000},
        {200000, false, 7},                   {1, true, 1},
    };
    const Compressor compressor;
    for (const Case& c : cases) {
        SCOPED_TRACE("size " + std::to_string(c.size) + " piece " + std::to_string(c.pieceSize));
        const std::vector<char> input = makeInput(c.size, c.compressible);
        const std::vector<char> packed =
            compressor.compressData(input.data(), input.size(), CompressionLevel::Default, c.pieceSize);

        // A complete zlib stream that zlib itself reads back.
        std::vector<Bytef> check(input.size() + 1);
        uLongf checkSize = check.size();
        ASSERT_EQ(uncompress(check.data(), &checkSize, reinterpret_cast<const Bytef*>(packed.data()), packed.size()),
                  Z_OK);
        ASSERT_EQ(checkSize, input.size());
        EXPECT_TRUE(std::equal(input.begin(), input.end(), reinterpret_cast<const char*>(check.data())));

        EXPECT_EQ(compressor.uncompressData(packed.data(), packed.size(), input.size(), c.pieceSize), input);
        EXPECT_EQ(compressor.uncompressData(packed.data(), packed.size()), input);
    }
}

TEST(Compressor, InflatesOntoTheEndOfAPacketWhateverTheGuess)
{
    struct Case {
        std::size_t size;
        bool compressible;
        // The guess of the inflated size, as a difference from the real one (below -size: none).
        std::int64_t guessOff;
        std::uint64_t pieceSize;
    };
    // Guesses far too small, one short, exact, one over and far over; pieces that split the input
    // and the room zlib is given.
    const Case cases[] = {
        {0, true, 0, Compressor::maxPieceSize},          {1, false, -2, Compressor::maxPieceSize},
        {300000, true, -300001, Compressor::maxPieceSize}, {300000, true, -1, Compressor::maxPieceSize},
        {300000, true, 0, Compressor::maxPieceSize},      {300000, true, 1, Compressor::maxPieceSize},
        {200000, false, 1 << 20, Compressor::maxPieceSize}, {300000, true, -1, 1000},
        {200000, false, 0, 7},                            {100000, true, -99000, 7},
    };
    const Compressor compressor;
    const std::string header = "header";
    for (const Case& c : cases) {
        SCOPED_TRACE("size " + std::to_string(c.size) + " guess " + std::to_string(c.guessOff) + " piece " +
                     std::to_string(c.pieceSize));
        const std::vector<char> input = makeInput(c.size, c.compressible);
        const std::vector<char> packed = compressor.compressData(input.data(), input.size());
        const std::int64_t guess = static_cast<std::int64_t>(c.size) + c.guessOff;
        ferun::core::PacketBuffer output(header.begin(), header.end());
        compressor.uncompressDataOnto(output, packed.data(), packed.size(), guess < 0 ? 0 : static_cast<std::uint64_t>(guess),
                                      input.size(), c.pieceSize);
        std::vector<char> expected(header.begin(), header.end());
        expected.insert(expected.end(), input.begin(), input.end());
        EXPECT_EQ(output, expected);
        // However large the guess, the room stays within the limit and the byte that shows a stream
        // running on.
        EXPECT_LE(output.capacity(), header.size() + std::max<std::size_t>(input.size() + 1, 32768));
    }
}

TEST(Compressor, AFailedInflateOntoAPacketLeavesItAsItWas)
{
    const Compressor compressor;
    const std::vector<char> input = makeInput(100000, true);
    const std::vector<char> packed = compressor.compressData(input.data(), input.size());
    std::vector<char> longer = packed;
    longer.push_back('x');
    struct Case {
        const char* name;
        const std::vector<char>* bytes;
        std::size_t size;
        std::uint64_t limit;
        const char* message;
    };
    const Case cases[] = {
        {"cut short", &packed, packed.size() - 1, input.size(), ": Error uncompressing data (-5): "},
        {"trailing byte", &longer, longer.size(), input.size(), ": Error uncompressing data: 1 bytes follow the end of the stream."},
        {"over the limit", &packed, packed.size(), input.size() - 1,
         ": Error uncompressing data: the output exceeds 99999 bytes."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ferun::core::PacketBuffer output(std::vector<char>{'a', 'b'});
        for (const std::uint64_t guess : {std::uint64_t{0}, std::uint64_t{input.size()}}) {
            EXPECT_TRUE(textEndsWith(messageOf([&] {
                                         compressor.uncompressDataOnto(output, c.bytes->data(), c.size, guess, c.limit);
                                     }),
                                     c.message));
            EXPECT_EQ(output, (std::vector<char>{'a', 'b'}));
        }
    }
}

TEST(Compressor, BrokenStreamsThrowWithZlibsCode)
{
    const Compressor compressor;
    const std::vector<char> input = makeInput(100000, false);
    const std::vector<char> packed = compressor.compressData(input.data(), input.size());

    // Cut short anywhere, including inside the trailer: no output is ever returned as complete.
    for (const std::size_t cut : {std::size_t(1), std::size_t(2), packed.size() / 2, packed.size() - 1}) {
        SCOPED_TRACE(cut);
        EXPECT_TRUE(textEndsWith(messageOf([&] { compressor.uncompressData(packed.data(), cut); }),
                             ": Error uncompressing data (-5): "));
    }
    EXPECT_TRUE(textEndsWith(messageOf([&] { compressor.uncompressData(packed.data(), 0); }),
                         ": Error uncompressing data (-5): "));

    const std::string notZlib = "PK\3\4 this is no zlib stream";
    EXPECT_TRUE(textEndsWith(messageOf([&] { compressor.uncompressData(notZlib.data(), notZlib.size()); }),
                         ": Error uncompressing data (-3): incorrect header check"));

    // Bytes after the end of the stream are refused, not ignored.
    for (const std::string& trailing : {std::string("x"), std::string(1, '\0'), std::string(100000, 'y')}) {
        std::vector<char> longer = packed;
        longer.insert(longer.end(), trailing.begin(), trailing.end());
        EXPECT_TRUE(textEndsWith(messageOf([&] { compressor.uncompressData(longer.data(), longer.size()); }),
                                 ": Error uncompressing data: " + std::to_string(trailing.size()) +
                                     " bytes follow the end of the stream."));
        EXPECT_TRUE(textEndsWith(messageOf([&] { compressor.uncompressData(longer.data(), longer.size(), input.size(), 7); }),
                                 ": Error uncompressing data: " + std::to_string(trailing.size()) +
                                     " bytes follow the end of the stream."));
    }

    std::vector<char> corrupt = packed;
    corrupt[corrupt.size() - 2] ^= 0x55;
    EXPECT_TRUE(textEndsWith(messageOf([&] { compressor.uncompressData(corrupt.data(), corrupt.size()); }),
                         ": Error uncompressing data (-3): incorrect data check"));
}

TEST(Compressor, OutputLimitStopsInflatingHostileInput)
{
    const Compressor compressor;
    // 8 MiB of zeros packs into a few KiB: a classic bomb at small scale.
    const std::vector<char> zeros(8 << 20, 0);
    const std::vector<char> bomb = compressor.compressData(zeros.data(), zeros.size());
    ASSERT_LT(bomb.size(), 20000U);

    EXPECT_TRUE(textEndsWith(messageOf([&] { compressor.uncompressData(bomb.data(), bomb.size(), 1 << 20); }),
                         ": Error uncompressing data: the output exceeds 1048576 bytes."));
    EXPECT_TRUE(textEndsWith(messageOf([&] { compressor.uncompressData(bomb.data(), bomb.size(), zeros.size() - 1); }),
                         ": Error uncompressing data: the output exceeds 8388607 bytes."));
    EXPECT_EQ(compressor.uncompressData(bomb.data(), bomb.size(), zeros.size()).size(), zeros.size());
}

TEST(Compressor, AStreamOfPartsIsTheStreamOfTheWhole)
{
    // Part sizes, laid end to end; the last part runs to the end of the input.
    struct Case {
        std::size_t size;
        bool compressible;
        std::vector<std::size_t> parts;
    };
    const Case cases[] = {
        {0, true, {}},
        {0, true, {0, 0}},
        {300000, true, {300000}},
        {300000, true, {1, 0, 65536, 100000}},
        {200000, false, {32768, 32768, 7}},
        {100000, false, {99999}},
    };
    const Compressor compressor;
    for (const Case& c : cases) {
        SCOPED_TRACE("size " + std::to_string(c.size) + " parts " + std::to_string(c.parts.size()));
        const std::vector<char> input = makeInput(c.size, c.compressible);
        Compressor::Stream stream(CompressionLevel::Default, c.size / 2);
        std::size_t offset = 0;
        for (const std::size_t part : c.parts) {
            stream.add(input.data() + offset, part);
            offset += part;
        }
        stream.add(input.data() + offset, input.size() - offset);
        const std::vector<char> packed = stream.finish();
        EXPECT_EQ(packed, compressor.compressData(input.data(), input.size()));
        EXPECT_EQ(compressor.uncompressData(packed.data(), packed.size()), input);
    }
}
