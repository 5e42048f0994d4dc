#include "Ferun/Core/Language.h"
#include "Ferun/Core/StringManager.h"

#include "Ferun/Core/Exception.h"

#include "Support/LogCapture.h"
#include "Support/TempDirectory.h"

#include <boost/property_tree/ptree.hpp>

#include "Support/ExceptionChain.h"

#include <gtest/gtest.h>

#include <functional>

using ferun::core::Language;
using ferun::core::StringManager;
using ferun::test::readFile;
using ferun::test::writeFile;

using ferun::test::messageOf;

namespace {

bool endsWithText(const std::string& text, const std::string& end)
{
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

void setFallback(StringManager& table, const std::string& fallback)
{
    const StringManager::Node node("fallback", boost::property_tree::ptree(fallback));
    table.deserializeNode(node);
}

} // namespace

TEST(StringManager, ReadsEntriesAndNeverOverwrites)
{
    ferun::test::TempDirectory directory;
    writeFile(directory / "Messages.xml", R"(<?xml version="1.0" encoding="utf-8"?>
<language>
	<entry name="Title" value="Brennix &amp; &quot;friends&quot;"/>
	<entry name="" value="skipped"/>
	<other name="Other" value="skipped"/>
	<entry name="Ref" value="&lt;string name='Messages/Title'/&gt;!"/>
	<entry name="Title" value="second definition loses"/>
</language>
<trailing/>
)");
    Language table(nullptr, "language");
    table.set("Messages/Ref", "set before reading wins");
    ferun::test::LogCapture capture;
    table.setFromFile(directory / "Messages.xml", true);
    table.setFromFile(directory / "Messages.xml", false);
    table.setFromFile(directory / "Missing.xml", true);

    EXPECT_EQ(table.get("Messages/Title"), "Brennix & \"friends\"");
    EXPECT_EQ(table.get("Messages/Ref"), "set before reading wins");
    EXPECT_EQ(table.get("Title"), "Brennix & \"friends\"");
    EXPECT_EQ(table.get("Ref"), "<string name='Messages/Title'/>!");
    EXPECT_EQ(table.find("Other"), nullptr);
    EXPECT_EQ(table.find("Messages/Other"), nullptr);
    EXPECT_EQ(table.find(""), nullptr);
    EXPECT_EQ(table.getAll().size(), 4u);
    EXPECT_EQ(capture.getText(), "");
}

TEST(StringManager, BadFilesKeepWhatWasReadAndWarn)
{
    ferun::test::TempDirectory directory;
    writeFile(directory / "NoValue.xml",
              "<language><entry name='A' value='1'/><entry name='B'/><entry name='C' value='3'/></language>");
    writeFile(directory / "Broken.xml", "<language><entry name='D' value='4'/><entry");
    writeFile(directory / "OtherRoot.xml", "<configuration><entry name='E' value='5'/></configuration>");
    StringManager table(nullptr, "language");
    ferun::test::LogCapture capture;
    for (const char* file : {"NoValue.xml", "Broken.xml", "OtherRoot.xml"}) {
        table.setFromFile(directory / file, false);
    }
    EXPECT_EQ(table.get("A"), "1");
    EXPECT_EQ(table.find("B"), nullptr);
    EXPECT_EQ(table.find("C"), nullptr);
    EXPECT_EQ(table.find("D"), nullptr);
    EXPECT_EQ(table.find("E"), nullptr);
    const auto lines = capture.getLines();
    ASSERT_EQ(lines.size(), 3u) << capture.getText();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string file = (directory / std::vector<const char*>{"NoValue.xml", "Broken.xml", "OtherRoot.xml"}[i]).string();
        EXPECT_NE(lines[i].find(": Warning: Error setting from file: \"" + file + "\": "), std::string::npos) << lines[i];
    }
}

TEST(StringManager, DirectoryReadsOnlyLowerCaseXMLFilesWithPrefix)
{
    ferun::test::TempDirectory directory;
    std::filesystem::create_directories(directory / "Texts" / "Deeper.xml");
    writeFile(directory / "Texts" / "Menu.xml", "<language><entry name='Play' value='Play'/></language>");
    writeFile(directory / "Texts" / "Upper.XML", "<language><entry name='Quit' value='Quit'/></language>");
    writeFile(directory / "Texts" / "Notes.txt", "<language><entry name='Note' value='Note'/></language>");
    writeFile(directory / "Texts" / "Deeper.xml" / "Inner.xml", "<language><entry name='In' value='In'/></language>");
    StringManager table(nullptr, "language");
    table.setFromDirectory(directory / "Texts");
    table.setFromDirectory(directory / "Missing");
    EXPECT_EQ(table.get("Menu/Play"), "Play");
    EXPECT_EQ(table.getAll().size(), 1u);
}

TEST(StringManager, WritesSortedEntriesThatReadBack)
{
    ferun::test::TempDirectory directory;
    StringManager table(nullptr, "language");
    table.set("B", "two");
    table.set("a", "<string name='B'/> & \"quoted\"");
    table.set("A", "one");
    ferun::test::LogCapture capture;
    table.writeToFile(directory / "out.xml");
    table.writeToFile({});
    EXPECT_EQ(readFile(directory / "out.xml"), "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                                               "<language>\n"
                                               "\t<entry name=\"A\" value=\"one\"/>\n"
                                               "\t<entry name=\"B\" value=\"two\"/>\n"
                                               "\t<entry name=\"a\" value=\"&lt;string name=&apos;B&apos;/&gt; &amp; &quot;quoted&quot;\"/>\n"
                                               "</language>\n");
    EXPECT_EQ(ferun::test::temporariesBeside(directory / "out.xml"), std::vector<std::string>());
    EXPECT_EQ(capture.getText(), "");

    StringManager copy(nullptr, "language");
    copy.setFromFile(directory / "out.xml", false);
    EXPECT_EQ(copy.get("a"), table.get("a"));
    EXPECT_EQ(copy.getAll().size(), 3u);

    // A folder in the way: logged, not thrown.
    std::filesystem::create_directories(directory / "blocked.xml");
    table.writeToFile(directory / "blocked.xml");
    EXPECT_TRUE(capture.contains(": Warning: Error writing to file: \"" + (directory / "blocked.xml").string() + "\": "))
        << capture.getText();
}

TEST(StringManager, TypedAccess)
{
    StringManager table(nullptr, "configuration");
    table.setInt("Int", -42);
    table.setDouble("Double", 0.25);
    table.setDouble("Whole", 3.0);
    table.setBool("True", true);
    table.setBool("False", false);
    table.set("Text", "words");
    EXPECT_EQ(table.get("Int"), "-42");
    EXPECT_EQ(table.get("Double"), "0.25");
    EXPECT_EQ(table.get("Whole"), "3");
    EXPECT_EQ(table.get("True"), "1");
    EXPECT_EQ(table.get("False"), "0");
    EXPECT_EQ(table.getInt("Int"), -42);
    EXPECT_DOUBLE_EQ(table.getDouble("Double"), 0.25);
    EXPECT_FLOAT_EQ(table.getFloat("Double"), 0.25f);
    EXPECT_EQ(table.getUnsignedInt("Whole"), 3u);
    EXPECT_TRUE(table.getBool("True"));
    EXPECT_FALSE(table.getBool("False"));
    EXPECT_TRUE(endsWithText(messageOf([&] { table.getInt("Missing"); }), ": \"Missing\" does not exist."));
    EXPECT_NE(messageOf([&] { table.getInt("Text"); }), "(no exception)");
}

TEST(StringManager, ResolvesNestedReferences)
{
    StringManager table(nullptr, "language");
    table.set("Greeting", "Hello <string name='Name'/>, <string name='Name'/>!");
    table.set("Name", "<string name='First'/> <string name='Last'/>");
    table.set("First", "Ada");
    table.set("Last", "<string name='First'/>son");
    table.resolveReferences();
    EXPECT_EQ(table.get("Greeting"), "Hello Ada Adason, Ada Adason!");
    EXPECT_EQ(table.get("Name"), "Ada Adason");

    // One pass leaves references inside inserted texts for the next.
    std::string text = "<string name='Outer'/>.";
    table.set("Outer", "[<string name='First'/>]");
    EXPECT_TRUE(table.resolveReferences(text, 0));
    EXPECT_EQ(text, "[<string name='First'/>].");
    EXPECT_FALSE(table.resolveReferences(text, 2));
    EXPECT_EQ(text, "[<string name='First'/>].");
}

TEST(StringManager, ReferenceFailures)
{
    {
        StringManager table(nullptr, "language");
        table.set("Self", "x<string name='Self'/>");
        const std::string message = messageOf([&] { table.resolveReferences(); });
        // Eleven passes double the text each time: 2^11 copies of "x".
        EXPECT_TRUE(endsWithText(message, ": Depth counter exceeded maximum while resolving \"" +
                                              std::string(2048, 'x') + "<string name='Self'/>\"."))
            << message.substr(0, 200);
    }
    {
        StringManager table(nullptr, "language");
        table.set("A", "a");
        table.set("Open", "<string name='A'/> then <string name='A'");
        EXPECT_TRUE(endsWithText(messageOf([&] { table.resolveReferences(); }),
                             ": Expected closing '/> in \"a then <string name='A'\"."));
    }
    {
        StringManager table(nullptr, "language");
        table.set("Ref", "<string name='Nowhere'/>");
        EXPECT_TRUE(endsWithText(messageOf([&] { table.resolveReferences(); }), ": \"Nowhere\" does not exist."));
    }
    ferun::test::LogCapture capture;
    {
        StringManager table(nullptr, "language");
        setFallback(table, "Unknown");
        table.set("Unknown", "???");
        table.set("Ref", "<string name='Nowhere'/> <string name='Nowhere'/>");
        table.resolveReferences();
        EXPECT_EQ(table.get("Ref"), "??? ???");
    }
    const auto lines = capture.getLines();
    ASSERT_EQ(lines.size(), 2u) << capture.getText();
    EXPECT_TRUE(endsWithText(lines[0], ": Warning: \"Nowhere\" does not exist. Using fallback \"Unknown\"."));
    EXPECT_TRUE(endsWithText(lines[1], ": Warning: \"Nowhere\" not found."));
}

TEST(StringManager, ReferenceGrowthIsBounded)
{
    // Each level names the one below twice: level 10 would be 2^10 times level 0.
    StringManager table(nullptr, "language");
    table.set("L0", std::string(2000, 'w'));
    for (int level = 1; level <= 10; ++level) {
        const std::string below = "<string name='L" + std::to_string(level - 1) + "'/>";
        table.set("L" + std::to_string(level), below + below);
    }
    EXPECT_TRUE(endsWithText(messageOf([&] { table.resolveReferences(); }),
                         ": Text exceeds 1048576 bytes while resolving the reference to \"L9\"."));
    EXPECT_EQ(table.get("L9").size(), 2000u * 512u);

    std::string text = "<string name='L9'/><string name='L9'/>";
    EXPECT_NE(messageOf([&] { table.resolveReferences(text, 0); }), "(no exception)");
    EXPECT_EQ(text, "<string name='L9'/><string name='L9'/>");
}

TEST(StringManager, ACopyHoldsTheSourcesTextsFallbackAndMissesApartFromIt)
{
    ferun::test::LogCapture capture;
    {
        Language source(nullptr, "language");
        setFallback(source, "Unknown");
        source.set("Unknown", "???");
        source.set("B", "second");
        source.set("A", "first <string name='B'/>");
        source.resolveReferences();
        EXPECT_EQ(source.get("Nowhere"), "???");
        source.publish();
        ASSERT_EQ(capture.getLines().size(), 1u) << capture.getText();

        Language copy(nullptr, "language");
        copy.set("Old", "replaced by the copy");
        copy.copyFrom(source);
        EXPECT_FALSE(copy.isPublished());
        EXPECT_EQ(copy.find("Old"), nullptr);
        ASSERT_EQ(copy.getAll().size(), 3u);
        // The texts in the source's order, each a string of the copy's own.
        for (std::size_t index = 0; index < 3; ++index) {
            EXPECT_EQ(*copy.getAll()[index], *source.getAll()[index]);
            EXPECT_NE(copy.getAll()[index], source.getAll()[index]);
        }
        EXPECT_EQ(copy.get("A"), "first second");
        // The fallback came along, and so did the record of the miss: no second warning.
        EXPECT_EQ(copy.get("Nowhere"), "???");
        EXPECT_EQ(copy.get("Elsewhere"), "???");
        EXPECT_EQ(capture.getLines().size(), 2u) << capture.getText();

        copy.set("A", "changed");
        copy.set("C", "added");
        EXPECT_EQ(source.get("A"), "first second");
        EXPECT_EQ(source.find("C"), nullptr);
        EXPECT_EQ(source.getAll().size(), 3u);
    }
    // Each table's end names what it missed: the source one text, the copy both.
    const auto lines = capture.getLines();
    ASSERT_EQ(lines.size(), 5u) << capture.getText();
    EXPECT_TRUE(endsWithText(lines[1], ": Warning: \"Elsewhere\" does not exist. Using fallback \"Unknown\"."));
    EXPECT_TRUE(endsWithText(lines[2], ": Warning: \"Elsewhere\" not found."));
    EXPECT_TRUE(endsWithText(lines[3], ": Warning: \"Nowhere\" not found."));
    EXPECT_TRUE(endsWithText(lines[4], ": Warning: \"Nowhere\" not found."));
}
