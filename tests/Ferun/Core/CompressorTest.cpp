#include "Ferun/Core/Compressor.h"

#include "Ferun/Core/Exception.h"

#include "Support/ExceptionChain.h"

#include <gtest/gtest.h>

#include <zlib.h>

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
