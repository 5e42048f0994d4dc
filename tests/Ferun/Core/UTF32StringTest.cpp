#include "Ferun/Core/UTF32String.h"

#include <boost/locale/encoding_utf.hpp>
#include <gtest/gtest.h>

#include <random>

using ferun::core::UTF32String;

namespace {

std::string bytes(std::initializer_list<unsigned char> values) { return std::string(values.begin(), values.end()); }

// The skip conversion that every other reader of our texts (the XML and locale code) uses.
std::u32string boostDecode(const std::string& text)
{
    return boost::locale::conv::utf_to_utf<char32_t>(text, boost::locale::conv::skip);
}

} // namespace

TEST(UTF32String, DecodesAndDropsMalformedSequences)
{
    struct Case {
        std::string utf8;
        std::u32string expected;
    };
    const Case cases[] = {
        {bytes({0xC3, 0xA9}), U"\u00E9"},
        {bytes({0xE2, 0x82, 0xAC}), U"\u20AC"},
        {bytes({0xF0, 0x9F, 0x98, 0x80}), U"\U0001F600"},
        {bytes({0xF4, 0x8F, 0xBF, 0xBF}), U"\U0010FFFF"},
        {bytes({0x61, 0x80, 0x62}), U"ab"},             // lone continuation byte
        {bytes({0xC3, 0x41}), U""},                     // the byte that breaks the sequence goes too
        {bytes({0x61, 0xC3}), U"a"},                    // cut off at the end
        {bytes({0xE2, 0x82}), U""},
        {bytes({0xC0, 0x80}), U""},                     // overlong NUL
        {bytes({0xC1, 0xBF, 0x61}), U"a"},
        {bytes({0xE0, 0x80, 0x80}), U""},               // overlong 3-byte form
        {bytes({0xF0, 0x80, 0x80, 0x80}), U""},         // overlong 4-byte form
        {bytes({0xED, 0xA0, 0x80}), U""},               // encoded surrogate
        {bytes({0xF4, 0x90, 0x80, 0x80}), U""},         // above U+10FFFF
        {bytes({0xF5, 0x80, 0x61}), U"a"},              // lead bytes that never start a sequence
        {bytes({0xFF, 0xFE, 0x61}), U"a"},
        {bytes({0xE2, 0x82, 0x41, 0x42}), U"B"},
        {std::string("a\0b", 3), std::u32string(U"a\0b", 3)},
    };
    for (const Case& test : cases) {
        EXPECT_EQ(static_cast<const std::u32string&>(UTF32String(test.utf8)), test.expected) << testing::PrintToString(test.utf8);
        EXPECT_EQ(boostDecode(test.utf8), test.expected) << testing::PrintToString(test.utf8);
    }
    // The zero-terminated form stops at the terminator.
    EXPECT_EQ(UTF32String("\xC3\xA9x").size(), 2U);
}

// Our decoder is a faster copy of the skip conversion; it must drop exactly the same bytes.
TEST(UTF32String, DecodesLikeTheSkipConversion)
{
    for (unsigned first = 0; first < 256; ++first) {
        for (unsigned second = 0; second < 256; ++second) {
            for (const unsigned char third : {0x00, 0x41, 0x80, 0x9F, 0xA0, 0xBF, 0xC2, 0xF4}) {
                const std::string text = bytes({static_cast<unsigned char>(first), static_cast<unsigned char>(second), third, 0x80, 0x62});
                ASSERT_EQ(static_cast<const std::u32string&>(UTF32String(text)), boostDecode(text)) << testing::PrintToString(text);
            }
        }
    }
    std::mt19937 random(20261214);
    // Mostly bytes that start or continue sequences, so that long runs of both occur.
    const unsigned char alphabet[] = {0x00, 0x41, 0x7F, 0x80, 0x8F, 0x90, 0x9F, 0xA0, 0xBF, 0xC0, 0xC2, 0xDF, 0xE0,
        0xED, 0xEF, 0xF0, 0xF4, 0xF5, 0xFF};
    for (int round = 0; round < 20000; ++round) {
        std::string text(random() % 24, '\0');
        for (char& byte : text) {
            byte = static_cast<char>(alphabet[random() % sizeof(alphabet)]);
        }
        ASSERT_EQ(static_cast<const std::u32string&>(UTF32String(text)), boostDecode(text)) << testing::PrintToString(text);
        // Dropping the malformed bytes in UTF-8 keeps exactly what decoding keeps.
        ASSERT_EQ(UTF32String::dropMalformedUTF8(text), UTF32String(text).toUTF8()) << testing::PrintToString(text);
    }
}

TEST(UTF32String, EncodesEveryCodePointAndDropsTheInvalidOnes)
{
    std::u32string all;
    for (char32_t value = 0; value <= 0x10FFFF; ++value) {
        all += value;
    }
    all += static_cast<char32_t>(0x110000);
    all += static_cast<char32_t>(0xFFFFFFFF);
    const std::string utf8 = UTF32String(all).toUTF8();
    EXPECT_EQ(utf8, boost::locale::conv::utf_to_utf<char>(all, boost::locale::conv::skip));
    std::u32string valid;
    for (const char32_t value : all) {
        if (value <= 0x10FFFF && (value < 0xD800 || value > 0xDFFF)) {
            valid += value;
        }
    }
    EXPECT_EQ(static_cast<const std::u32string&>(UTF32String(utf8)), valid);

    UTF32String text(U"a");
    text += static_cast<char32_t>(0xD800);
    text += U'b';
    EXPECT_EQ(text.toUTF8(), "ab");
    EXPECT_EQ(UTF32String(bytes({0xC3, 0xA9})).toUTF8(), bytes({0xC3, 0xA9}));
}

TEST(UTF32String, AppendsAndComparesWithBothEncodings)
{
    UTF32String text;
    text += std::string("a\xC3\xA9");
    text += "\xE2\x82\xAC";
    text += std::u32string(U"b");
    text += U'c';
    EXPECT_EQ(text, std::u32string(U"a\u00E9\u20ACbc"));
    EXPECT_EQ(text.size(), 5U);

    const UTF32String abc("abc");
    EXPECT_TRUE(abc == std::string("abc"));
    EXPECT_TRUE(abc == "abc");
    EXPECT_TRUE(abc == UTF32String(U"abc"));
    EXPECT_TRUE(abc != std::string("abd"));
    EXPECT_TRUE(abc != "ab");
    EXPECT_TRUE(abc != std::u32string(U"abcd"));
    EXPECT_FALSE(abc != UTF32String(U"abc"));
    // A malformed byte is dropped before comparing.
    EXPECT_TRUE(abc == std::string("a\x80" "bc"));
    // Through the base class the comparison is the derived one.
    const UTF32String& reference = abc;
    EXPECT_FALSE(reference == "abd");
}
