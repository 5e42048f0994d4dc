#include "Ferun/Core/Exception.h"
#include "Ferun/Core/LexicalCast.h"
#include "Ferun/Core/Tokenizer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace ferun::core;

namespace {

// Rejections throw the engine exception whose failure text is the offending text itself.
template <typename Function>
void expectRejected(Function function, const std::string& text)
{
    try {
        function(text);
        ADD_FAILURE() << "accepted \"" << text << "\"";
    } catch (const Exception& exception) {
        const std::string message = exception.what();
        EXPECT_TRUE(message.ends_with(": " + text)) << message;
    }
}

class LexicalCast : public testing::Test {
protected:
    void SetUp() override { testing::internal::CaptureStderr(); }
    void TearDown() override { testing::internal::GetCapturedStderr(); }
};

} // namespace

TEST_F(LexicalCast, Bool)
{
    EXPECT_TRUE(toBool("1"));
    EXPECT_FALSE(toBool("0"));
    for (const char* text : {"true", "false", "01", "", "1 ", " 1", "2"}) {
        expectRejected([](const std::string& value) { return toBool(value); }, text);
    }
}

TEST_F(LexicalCast, Int)
{
    EXPECT_EQ(toInt(""), 0);
    EXPECT_EQ(toInt(" 42"), 42);
    EXPECT_EQ(toInt("-2147483648"), INT32_MIN);
    EXPECT_EQ(toInt("2147483647"), INT32_MAX);
    EXPECT_EQ(toInt("1A", 16), 26);
    EXPECT_EQ(toInt("0x10", 0), 16);
    EXPECT_EQ(toInt("010", 0), 8);
    for (const char* text : {"42 ", "2147483648", "-2147483649", "1A", "99999999999999999999999", "4.5", "1,5"}) {
        expectRejected([](const std::string& value) { return toInt(value); }, text);
    }
    // An impossible base rejects instead of reading garbage.
    expectRejected([](const std::string& value) { return toInt(value, 99); }, "12");
    EXPECT_THROW(toInt(std::string("1\0" "2", 3)), Exception);
}

TEST_F(LexicalCast, UnsignedInts)
{
    EXPECT_EQ(toUnsignedInt("4294967295"), 4294967295u);
    EXPECT_EQ(toUnsignedInt("-0"), 0u);
    for (const char* text : {"-1", "4294967296", "7x"}) {
        expectRejected([](const std::string& value) { return toUnsignedInt(value); }, text);
    }
    EXPECT_EQ(toUnsignedLongLongInt("-1"), 18446744073709551615ull);
    EXPECT_EQ(toUnsignedLongLongInt("99999999999999999999999"), 18446744073709551615ull);
    expectRejected([](const std::string& value) { return toUnsignedLongLongInt(value); }, "12 ");
}

TEST_F(LexicalCast, Floating)
{
    EXPECT_EQ(toDouble("1e3"), 1000.0);
    EXPECT_EQ(toDouble(""), 0.0);
    EXPECT_EQ(toDouble("-2.5"), -2.5);
    EXPECT_TRUE(std::isinf(toDouble("1e999")));
    EXPECT_TRUE(std::isnan(toDouble("nan")));
    EXPECT_FLOAT_EQ(toFloat("0.1"), 0.1f);
    expectRejected([](const std::string& value) { return toDouble(value); }, "1,5");
    expectRejected([](const std::string& value) { return toFloat(value); }, "1.5f");
}

TEST_F(LexicalCast, Formatting)
{
    const std::vector<std::pair<double, std::string>> doubles = {
        {1.5, "1.5"}, {2.0, "2"}, {100.0, "100"}, {0.0000004, "0"}, {-0.0, "-0"}, {-12.25, "-12.25"}, {1e20, "100000000000000000000"}};
    for (const auto& [value, text] : doubles) {
        EXPECT_EQ(toString(value), text) << value;
    }
    EXPECT_EQ(toString(0.1f), "0.1");
    EXPECT_EQ(toString(-7), "-7");
    EXPECT_EQ(toString(7u), "7");
    EXPECT_EQ(toString(18446744073709551615ull), "18446744073709551615");
    EXPECT_EQ(toString(L"w\u00e4rme"), "w\xc3\xa4rme");
    EXPECT_EQ(toString(static_cast<const wchar_t*>(nullptr)), "");
    EXPECT_EQ(toHexString(-1), "ffffffff");
    EXPECT_EQ(toHexString(0), "0");
    EXPECT_EQ(toHexString(std::string("\x00\x0f\xa0", 3)), "0fa0");
}

TEST_F(LexicalCast, FormatDecimal)
{
    const std::vector<std::tuple<double, bool, std::string>> cases = {
        {2.5, true, "2.5"}, {3.04, true, "3"}, {10, true, "10"}, {-0.04, true, "0"},
        {-0.04, false, "-0.0"}, {3.04, false, "3.0"}, {-1.25, true, "-1.2"}, {100.0, true, "100"}};
    for (const auto& [value, strip, text] : cases) {
        EXPECT_EQ(formatDecimal(value, 1, strip), text) << value << " " << strip;
    }
}

TEST_F(LexicalCast, TextHelpers)
{
    const std::string br = "<br/>";
    std::string text = "A<br/><br/>";
    EXPECT_EQ(removeTrailing(br, text), "A");
    text = "<br/>";
    EXPECT_EQ(removeTrailing(br, text), "<br/>");
    text = "<br/><br/>";
    EXPECT_EQ(removeTrailing(br, text), "<br/>");

    const std::vector<std::pair<std::string, std::string>> tags = {
        {"Hello<br/>", "Hello"},       {"<br/><style name='x'/>", ""}, {"Hello ", "Hello "},
        {"Hello</b>", "Hello</b>"},    {"a<br/> <br/>", "a<br/> "},    {">", ">"},
        {"", ""}};
    for (const auto& [input, expected] : tags) {
        std::string copy = input;
        EXPECT_EQ(removeTrailingTags(copy), expected) << input;
    }

    EXPECT_EQ(escapeQuotes("plain"), "plain");
    EXPECT_EQ(escapeQuotes("a,b"), "\"a,b\"");
    EXPECT_EQ(escapeQuotes("say \"hi\""), "say \\\"hi\\\"");
    EXPECT_EQ(escapeQuotes("\"x\",y"), "\"\\\"x\\\",y\"");
}

TEST_F(LexicalCast, Tokenizer)
{
    const auto split = [](const std::string& text, const std::string& delimiter) {
        std::vector<std::string> parts;
        Tokenizer tokenizer(text, delimiter);
        while (tokenizer.hasNext()) {
            parts.push_back(tokenizer.getNext());
        }
        return parts;
    };
    using Parts = std::vector<std::string>;
    EXPECT_EQ(split("1.5.3", "."), (Parts{"1", "5", "3"}));
    EXPECT_EQ(split("a,,b", ","), (Parts{"a", "", "b"}));
    EXPECT_EQ(split(",a,b,", ","), (Parts{"a", "b"}));
    // Only one delimiter goes at each end, and a delimiter that ends the rest ends the parts.
    EXPECT_EQ(split(",,a,,", ","), (Parts{"", "a"}));
    EXPECT_EQ(split("name: value: x", ": "), (Parts{"name", "value", "x"}));
    EXPECT_EQ(split("", ","), Parts{});
    EXPECT_EQ(split("abc", ""), Parts{});
    EXPECT_EQ(split(",", ","), Parts{});

    Tokenizer numbers("1.-2..x", ".");
    EXPECT_EQ(numbers.getNextInt(), 1);
    EXPECT_EQ(numbers.getNextInt(), -2);
    EXPECT_EQ(numbers.getNextInt(), 0);
    EXPECT_THROW(numbers.getNextInt(), Exception);
    EXPECT_FALSE(numbers.hasNext());
    EXPECT_EQ(numbers.getNext(), "");
}
