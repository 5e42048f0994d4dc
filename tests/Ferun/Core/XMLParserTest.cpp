#include "Ferun/Core/Exception.h"
#include "Ferun/Core/XMLParser.h"

#include <gtest/gtest.h>

using namespace ferun::core;

namespace {

struct Tag {
    std::string name;
    std::vector<std::pair<std::string, std::string>> attributes;
    std::string content;
    std::uint64_t start = 0;
    std::uint64_t end = 0;
};

Tag parse(const UTF32String& text, std::uint64_t from = 0)
{
    UTF32String name;
    XMLParser::Attributes attributes;
    UTF32String content;
    Tag tag;
    XMLParser::parseXMLTag(text, from, name, attributes, content, tag.start, tag.end);
    tag.name = name.toUTF8();
    for (const auto& [key, value] : attributes) {
        tag.attributes.emplace_back(key.toUTF8(), value.toUTF8());
    }
    tag.content = content.toUTF8();
    return tag;
}

using Attributes = std::vector<std::pair<std::string, std::string>>;

// Engine exceptions write a raw line to stderr; keep the test output readable.
class XMLParserTest : public testing::Test {
protected:
    void SetUp() override { testing::internal::CaptureStderr(); }
    void TearDown() override { testing::internal::GetCapturedStderr(); }
};

} // namespace

TEST_F(XMLParserTest, FindsTagsWithTheirExtents)
{
    struct Case {
        std::string text;
        std::uint64_t from;
        std::string name;
        Attributes attributes;
        std::string content;
        std::uint64_t start;
        std::uint64_t end;
    };
    const Case cases[] = {
        {"a<br/>b", 0, "br", {}, "", 1, 6},
        {"<br>", 0, "br", {}, "", 0, 4},
        {"<style name='Bold' color='X'/>!", 0, "style", {{"name", "Bold"}, {"color", "X"}}, "", 0, 30},
        {"<style  name='Bold' />", 0, "style", {{"name", "Bold"}}, "", 0, 22},
        // Values keep every character; the first ">" inside a value does not end the tag.
        {"<icon texture='GUI/a>b'/>", 0, "icon", {{"texture", "GUI/a>b"}}, "", 0, 25},
        {"<b>x<i>y</i>z</b>w", 0, "b", {}, "x<i>y</i>z", 0, 17},
        {"<b>x<br/>y</b>", 0, "b", {}, "x<br/>y", 0, 14},
        // Closing names are not compared; any tags balance each other.
        {"<b>x</i>y", 0, "b", {}, "x", 0, 8},
        // An opening tag with attributes and a bare ">" has content like any other.
        {"<b x='1'>y</b>z", 0, "b", {{"x", "1"}}, "y", 0, 14},
        // Never closed: the tag stands alone.
        {"<b>x", 0, "b", {}, "", 0, 3},
        {"<b>x</b", 0, "b", {}, "", 0, 3},
        // A blank followed by "/" is part of the name.
        {"<br />", 0, "br ", {}, "", 0, 6},
        // Positions count code points, not bytes.
        {"\xC3\xA9\xE2\x82\xAC<br/>", 0, "br", {}, "", 2, 7},
        {"<a/>x<b/>", 1, "b", {}, "", 5, 9},
    };
    for (const Case& test : cases) {
        const Tag tag = parse(UTF32String(test.text), test.from);
        EXPECT_EQ(tag.name, test.name) << test.text;
        EXPECT_EQ(tag.attributes, test.attributes) << test.text;
        EXPECT_EQ(tag.content, test.content) << test.text;
        EXPECT_EQ(tag.start, test.start) << test.text;
        EXPECT_EQ(tag.end, test.end) << test.text;
    }
}

TEST_F(XMLParserTest, EscapedBracketAndMissingTagLeaveTheOutputsAlone)
{
    UTF32String name(U"old");
    XMLParser::Attributes attributes{{UTF32String(U"k"), UTF32String(U"v")}};
    UTF32String content(U"kept");
    std::uint64_t start = 7;
    std::uint64_t end = 7;

    XMLParser::parseXMLTag(UTF32String("x\\<br/>"), 0, name, attributes, content, start, end);
    EXPECT_EQ(name, "\\<");
    EXPECT_EQ(start, 1U);
    EXPECT_EQ(end, 3U);
    EXPECT_EQ(content, "kept");
    EXPECT_EQ(attributes.size(), 1U);

    for (const std::uint64_t from : {std::uint64_t{0}, std::uint64_t{3}, std::uint64_t{1000}, XMLParser::noTag}) {
        end = 7;
        XMLParser::parseXMLTag(UTF32String(from == 0 ? "plain" : "<b/>"), from, name, attributes, content, start, end);
        EXPECT_EQ(start, XMLParser::noTag) << from;
        EXPECT_EQ(end, 7U);
        EXPECT_EQ(name, "\\<");
    }

    // Attributes are appended to what the caller passed.
    XMLParser::parseXMLTag(UTF32String("<a b='c'/>"), 0, name, attributes, content, start, end);
    ASSERT_EQ(attributes.size(), 2U);
    EXPECT_EQ(attributes[1].first, "b");
}

TEST_F(XMLParserTest, MalformedTagsThrowWithTheWholeText)
{
    const std::pair<std::string, std::string> cases[] = {
        {"a<b", "Expected closing > in \"a<b\"."},
        {"x<style name='Bold'", "Expected closing > in \"x<style name='Bold'\"."},
        {"<a b/>", "Expected = for each attribute in \"<a b/>\"."},
        {"<a b='x' c>", "Expected = for each attribute in \"<a b='x' c>\"."},
        {"<a b=x/>", "Expected starting ' for attribute value in \"<a b=x/>\"."},
        {"<a b='x/>", "Expected ending ' for attribute value in \"<a b='x/>\"."},
        {"<a b='x'/ >", "Expected closing > in \"<a b='x'/ >\"."},
        {"<a b='x'/", "Expected closing > in \"<a b='x'/\"."},
        {"<a b='>' c='1'/>", "Expected closing > in \"<a b='>' c='1'/>\"."},
        {"\xC3\xA9<b", "Expected closing > in \"\xC3\xA9<b\"."},
    };
    for (const auto& [text, expected] : cases) {
        try {
            parse(UTF32String(text));
            ADD_FAILURE() << "accepted " << text;
        } catch (const Exception& exception) {
            const std::string message = exception.what();
            EXPECT_TRUE(message.ends_with(": " + expected)) << message;
            EXPECT_TRUE(message.starts_with("XMLParser.cpp:")) << message;
        }
    }
}

TEST_F(XMLParserTest, EscapedTextWalksAsLiteralBrackets)
{
    const std::string hostile = "a<b x='<'>\\<c<\xC3<d/>\xA9";
    const std::string escaped = XMLParser::escape(hostile);
    // The broken sequence goes with the "<" it swallows, as a label would drop both; a
    // lead byte left in front of an escape would swallow its backslash instead.
    EXPECT_EQ(escaped, "a\\<b x='\\<'>\\\\<c\\<d/>");
    // A label walks its caption tag by tag; escaped text gives only literal brackets.
    const UTF32String text(escaped);
    std::uint64_t from = 0;
    int brackets = 0;
    for (;;) {
        const Tag tag = parse(text, from);
        if (tag.start == XMLParser::noTag) {
            break;
        }
        EXPECT_EQ(tag.name, "\\<");
        ++brackets;
        from = tag.end;
    }
    EXPECT_EQ(brackets, 4);
}
