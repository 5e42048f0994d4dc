#include "Ferun/Core/CRC32.h"

#include "Support/LogCapture.h"
#include "Support/TempDirectory.h"

#include <gtest/gtest.h>

#include <zlib.h>

#include <random>

using ferun::core::CRC32;

TEST(CRC32, KnownValuesAndSplitting)
{
    struct Case {
        std::string text;
        std::uint32_t crc;
    };
    const Case cases[] = {{"", 0}, {"123456789", 0xCBF43926u}, {"abc", 0x352441C2u}, {"abcdef", 0x4B8E39EFu}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        CRC32 whole;
        whole.process(c.text);
        EXPECT_EQ(whole.value(), c.crc);
        EXPECT_EQ(whole.getCount(), c.text.size());
        for (std::size_t split = 0; split <= c.text.size(); ++split) {
            CRC32 parts;
            parts.process(c.text.substr(0, split));
            parts.process(c.text.data() + split, c.text.size() - split);
            EXPECT_EQ(parts.value(), c.crc);
            EXPECT_EQ(parts.getCount(), c.text.size());
        }
    }
}

TEST(CRC32, ResetLoadsTheBitReversedValue)
{
    CRC32 crc;
    crc.process("abc");
    crc.reset(0xFFFFFFFFu);
    EXPECT_EQ(crc.value(), 0u);
    EXPECT_EQ(crc.getCount(), 0u);
    crc.process("123456789");
    EXPECT_EQ(crc.value(), 0xCBF43926u);

    crc.reset(0x00000001u);
    EXPECT_EQ(crc.value(), ~0x80000000u);
    crc.reset(0x12345678u);
    EXPECT_EQ(crc.value(), ~0x1E6A2C48u);
}

TEST(CRC32, CombineKeepsTheStoredForm)
{
    CRC32 first;
    first.process("abc");
    CRC32 second;
    second.process("def");
    first.combine(second);
    EXPECT_EQ(first.getCount(), 6u);
    // Not the plain CRC of "abcdef" (0x4B8E39EF): the combined value is stored bit-reversed.
    EXPECT_EQ(first.value(), 0x08638E2Du);
    EXPECT_EQ(first.value(), ~CRC32::reverseBits(0x4B8E39EFu));

    // A copy is independent: the world's definitions travel through futures by value.
    CRC32 copy = second;
    copy.process("x");
    EXPECT_EQ(second.getCount(), 3u);
}

TEST(CRC32, FilesAreStreamedAndMissingOnesLogged)
{
    ferun::test::TempDirectory directory;
    std::string content(40000, '\0');
    std::mt19937 random(7);
    for (char& c : content) {
        c = static_cast<char>(random());
    }
    ferun::test::writeFile(directory / "big.bin", content);
    ferun::test::writeFile(directory / "empty.bin", "");

    CRC32 file;
    file.processFile(directory / "big.bin");
    EXPECT_EQ(file.value(), crc32(0, reinterpret_cast<const Bytef*>(content.data()), content.size()));
    EXPECT_EQ(file.getCount(), content.size());

    CRC32 crc;
    crc.process("abc");
    crc.processFile(directory / "empty.bin");
    EXPECT_EQ(crc.value(), 0x352441C2u);
    EXPECT_EQ(crc.getCount(), 3u);

    ferun::test::LogCapture capture;
    const auto missing = directory / "missing.bin";
    crc.processFile(missing);
    EXPECT_EQ(crc.value(), 0x352441C2u);
    EXPECT_EQ(crc.getCount(), 3u);
    EXPECT_TRUE(capture.contains(": Warning: Could not open \"" + missing.string() + "\".")) << capture.getText();
}
