#include "Ferun/Core/XMLFile.h"

#include "Support/TempDirectory.h"

#include <boost/property_tree/ptree.hpp>
#include <boost/property_tree/xml_parser.hpp>
#include <gtest/gtest.h>

using boost::property_tree::ptree;
using ferun::test::readFile;
using ferun::test::writeFile;

namespace {

std::string readError(const std::filesystem::path& path)
{
    ptree tree;
    try {
        ferun::core::readXMLFile(path, tree);
    } catch (const boost::property_tree::xml_parser::xml_parser_error& error) {
        return error.what();
    }
    return "no error";
}

} // namespace

TEST(XMLFile, TextIsKeptExactlyAndSeparatingWhitespaceIsDropped)
{
    ferun::test::TempDirectory directory;
    writeFile(directory / "a.xml",
              "<?xml version=\"1.0\"?>\r\n<root>\n\t<text>  two   \n words  </text>\n\t<outer>\n\t\t<inner/>\n\t</outer>\n"
              "\t<!-- note -->\n\t<refs v=\"&lt;&amp;&quot;\">&#65;&gt;</refs>\n</root>\n");
    ptree tree;
    ferun::core::readXMLFile(directory / "a.xml", tree);
    const ptree& root = tree.get_child("root");
    EXPECT_EQ(root.get<std::string>("text"), "  two   \n words  ");
    EXPECT_EQ(root.get_child("outer").data(), "");
    EXPECT_EQ(root.data(), "");
    EXPECT_EQ(root.get<std::string>("refs.<xmlattr>.v"), "<&\"");
    EXPECT_EQ(root.get<std::string>("refs"), "A>");
    EXPECT_EQ(root.count("<xmlcomment>"), 0u);
    EXPECT_EQ(root.size(), 3u);

    ptree sections;
    ferun::core::readXMLText("<r><a>x<![CDATA[<y>]]>z</a><b> <![CDATA[  ]]> </b><c>&#32;</c></r>", sections);
    EXPECT_EQ(sections.get<std::string>("r.a"), "x<y>z");
    EXPECT_EQ(sections.get<std::string>("r.b"), "  ");
}

TEST(XMLFile, AttributesPrecedeChildElements)
{
    ptree tree;
    ferun::core::readXMLText("<r><c/><d/></r>", tree);
    ferun::core::readXMLText("<r x=\"1\" y=\"2\"><c/></r>", tree);
    std::vector<std::string> names;
    for (const auto& child : tree.get_child("r")) {
        names.push_back(child.first);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"<xmlattr>", "c"}));
}

TEST(XMLFile, FailuresCarryTheParsersTextAndLeaveTheTreeAlone)
{
    ferun::test::TempDirectory directory;
    writeFile(directory / "bad.xml", "<root>\n<a>\n</root>");
    writeFile(directory / "garbage.xml", "hello");
    EXPECT_EQ(readError(directory / "missing.xml"), "<unspecified file>: read error");
    EXPECT_EQ(readError(directory.getPath()), "<unspecified file>: read error");
    EXPECT_EQ(readError(directory / "garbage.xml"), "<unspecified file>(1): expected <");
    const std::string bad = readError(directory / "bad.xml");
    EXPECT_EQ(bad.rfind("<unspecified file>(", 0), 0u) << bad;

    ptree tree;
    tree.put("kept", "1");
    EXPECT_ANY_THROW(ferun::core::readXMLFile(directory / "bad.xml", tree));
    EXPECT_EQ(tree.get<std::string>("kept"), "1");
}

TEST(XMLFile, DeepNestingIsRejectedBeforeParsing)
{
    ptree tree;
    std::string fine;
    for (unsigned i = 0; i < ferun::core::maxXMLNesting; ++i) {
        fine += "<a x='>' y=\"/>\"><!-- <b> --><![CDATA[<c>]]><?pi <d>?><e/>";
    }
    for (unsigned i = 0; i < ferun::core::maxXMLNesting; ++i) {
        fine += "</a>";
    }
    EXPECT_NO_THROW(ferun::core::readXMLText(fine, tree));

    std::string deep;
    for (int i = 0; i < 200000; ++i) {
        deep += "<a>";
    }
    try {
        ferun::core::readXMLText(deep, tree);
        FAIL();
    } catch (const boost::property_tree::xml_parser::xml_parser_error& error) {
        EXPECT_STREQ(error.what(), "<unspecified file>: elements nested too deeply");
    }
}

TEST(XMLFile, WritesDeclarationTabsAndLineFeeds)
{
    ferun::test::TempDirectory directory;
    ptree tree;
    ptree& outer = tree.add_child("outer", ptree());
    for (const char* name : {"first", "second"}) {
        ptree& inner = outer.add_child(name, ptree());
        inner.put("<xmlattr>.a", "1");
        inner.put("<xmlattr>.b", "x<\"y");
    }
    ferun::core::writeXMLFile(directory / "out.xml", tree);
    EXPECT_EQ(readFile(directory / "out.xml"),
              "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
              "<outer>\n"
              "\t<first a=\"1\" b=\"x&lt;&quot;y\"/>\n"
              "\t<second a=\"1\" b=\"x&lt;&quot;y\"/>\n"
              "</outer>\n");
    EXPECT_FALSE(std::filesystem::exists(directory / "out.xml.tmp"));

    ptree back;
    ferun::core::readXMLFile(directory / "out.xml", back);
    EXPECT_EQ(back.get<std::string>("outer.second.<xmlattr>.b"), "x<\"y");
}

TEST(XMLFile, AFailedWriteLeavesTheOldFile)
{
    ferun::test::TempDirectory directory;
    ptree tree;
    tree.put("root", "value");
    try {
        ferun::core::writeXMLFile(directory / "no" / "such" / "dir.xml", tree);
        FAIL();
    } catch (const boost::property_tree::xml_parser::xml_parser_error& error) {
        EXPECT_STREQ(error.what(), "<unspecified file>: write error");
    }
    // A directory in the way of the rename: the target stays as it was.
    std::filesystem::create_directory(directory / "taken.xml");
    writeFile(directory / "taken.xml" / "inside", "x");
    EXPECT_THROW(ferun::core::writeXMLFile(directory / "taken.xml", tree),
                 boost::property_tree::xml_parser::xml_parser_error);
    EXPECT_EQ(readFile(directory / "taken.xml" / "inside"), "x");
    EXPECT_FALSE(std::filesystem::exists(directory / "taken.xml.tmp"));
}
