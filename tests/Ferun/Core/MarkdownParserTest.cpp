#include "Ferun/Core/Exception.h"
#include "Ferun/Core/MarkdownParser.h"
#include "Ferun/Core/XMLParser.h"

#include <gtest/gtest.h>

using namespace ferun::core;

namespace {

const std::string bullet = "<br/> <icon texture='GUI/Bullet'/> ";

// Walks a caption the way a label does and returns the tag names, or throws.
std::vector<std::string> tagNames(const std::string& caption)
{
    const UTF32String text(caption);
    std::vector<std::string> names;
    std::uint64_t from = 0;
    for (;;) {
        UTF32String name;
        XMLParser::Attributes attributes;
        UTF32String content;
        std::uint64_t start = 0;
        std::uint64_t end = 0;
        XMLParser::parseXMLTag(text, from, name, attributes, content, start, end);
        if (start == XMLParser::noTag) {
            return names;
        }
        names.push_back(name.toUTF8());
        from = end;
    }
}

} // namespace

TEST(MarkdownParser, ConvertsBlocksSpansAndTexts)
{
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},
        {"# T", "<style name='Title'/>T<style name='Default'/><br/>"},
        {"## H\ntext", "<style name='Heading'/>H<style name='Default'/><br/>text<br/>"},
        {"###### H", "<style name='Heading'/>H<style name='Default'/>"},
        {"a\n\nb", "a<br/><br/>b<br/>"},
        {"a\nb", "a<br/>b<br/>"},
        {"a  \nb", "a<br/>b<br/>"},
        {"- a\n- b", bullet + "a" + bullet + "b<br/>"},
        {"1. a\n2. b\n\nc", bullet + "a" + bullet + "b<br/><br/>c<br/>"},
        {"- a\n\n- b", bullet + "a" + bullet + "b<br/><br/><br/>"},
        {"*i* **b** ***c***",
            "<style name='Italic'/>i<style name='Default'/> <style name='Bold'/>b<style name='Default'/> "
            "<style name='Italic'/><style name='Bold'/>c<style name='Default'/><style name='Default'/><br/>"},
        {"`x<y`", "x\\<y<br/>"},
        {"```\na<b\nc\n```", "a\\<b<br/>c<br/>"},
        {"    code\n", "code<br/>"},
        {"[link](http://example.org) &amp; ![alt](p.png)", "link &amp; alt<br/>"},
        {"> q", "q<br/><br/><br/>"},
        {"a\n\n---\n\nb", "a<br/><br/><br/><br/>b<br/>"},
        {std::string("a\0b", 3), "a\xEF\xBF\xBD" "b<br/>"},
        // Plain CommonMark: no tables, strikethrough or bare links.
        {"a|b\n-|-\n1|2", "a|b<br/>-|-<br/>1|2<br/>"},
        {"~~s~~ www.example.org", "~~s~~ www.example.org<br/>"},
        // Our own texts may carry mark-up, inline and as blocks.
        {"a <style name='Bold'/>x", "a <style name='Bold'/>x<br/>"},
        {"<style name='Bold'/>x", "<style name='Bold'/>x\n<br/>"},
        {"<br/>\n\nx", "<br/>\n<br/><br/>x<br/>"},
        // Markdown's own escape of "<" yields a bare "<".
        {"a \\< b", "a < b<br/>"},
    };
    const MarkdownParser parser;
    for (const auto& [markdown, expected] : cases) {
        EXPECT_EQ(parser.parse(markdown), expected) << testing::PrintToString(markdown);
    }
}

TEST(MarkdownParser, OutsideTextCannotPlaceTags)
{
    const MarkdownParser parser;
    EXPECT_EQ(parser.parseUntrusted("# T\n<style name='Bold'/>x"),
        "<style name='Title'/>T<style name='Default'/><br/><br/>\\<style name='Bold'/>x\n<br/>");
    EXPECT_EQ(parser.parseUntrusted("a \\< b &lt;"), "a \\< b &lt;<br/>");
    EXPECT_EQ(parser.parseUntrusted("`x<y`"), "x\\<y<br/>");

    // Texts that would break or steer a label if their tags got through.
    const char* const hostile[] = {
        "<style name='Bold'",
        "<b>unclosed",
        "<div>\n<string name='Secret'/>\n</div>",
        "x <a b='c\n\ny",
        "\\<br/> \\\\<br/>",
        "- <icon texture='x'\n- *<b>*",
        "```\n<a\n```\n<",
        "<!-- <x -->",
        "<?php <x ?>",
        "<![CDATA[ <x ]]>",
        "[<a]( <b> )",
        "<http://a.b/<x>",
        // A broken UTF-8 sequence swallows the next byte when a label decodes the caption.
        "\xD6<b x='y'/>",
        "# Tc** `\n\n\xD6<`ame='By`\n\n<style name='/>xy</b>",
    };
    for (const char* markdown : hostile) {
        // The trusted conversion passes these through, and a label would choke on some.
        const std::string caption = parser.parseUntrusted(markdown);
        std::vector<std::string> names;
        ASSERT_NO_THROW(names = tagNames(caption)) << markdown << "\n" << caption;
        for (const std::string& name : names) {
            EXPECT_TRUE(name == "style" || name == "icon" || name == "br" || name == "\\<") << name << " in " << caption;
        }
    }
    // Escaping first does not work: Markdown reads backslash and "<" as an escaped "<".
    testing::internal::CaptureStderr();
    EXPECT_THROW(tagNames(parser.parse(XMLParser::escape("<style name='Bold'"))), Exception);
    testing::internal::GetCapturedStderr();
}
