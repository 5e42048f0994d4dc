#include "Ferun/Core/XMLFile.h"

#include "Support/TempDirectory.h"

#include <boost/property_tree/ptree.hpp>
#include <boost/property_tree/xml_parser.hpp>
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <sys/stat.h>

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

    // A new tree, filled in place, is left empty; so is one that held only a value.
    for (const std::string& value : {std::string(), std::string("value")}) {
        ptree fresh(value);
        EXPECT_ANY_THROW(ferun::core::readXMLFile(directory / "bad.xml", fresh));
        EXPECT_ANY_THROW(ferun::core::readXMLText("<a><b x=\"1\"/><c>", fresh));
        EXPECT_TRUE(fresh.empty()) << value;
        EXPECT_EQ(fresh.data(), value);
    }
}

// Files are read in one call sized from the open file where it can be: every size must still
// be read whole, a pipe (no size) until it ends, and the write time given must be the one the
// file system reports for the file.
TEST(XMLFile, FilesOfEverySizeAreReadWholeWithTheirWriteTime)
{
    ferun::test::TempDirectory directory;
    const auto document = [](std::size_t elements) {
        std::string text = "<root>";
        for (std::size_t index = 0; index < elements; ++index) {
            text += "<e v=\"" + std::to_string(index) + "\">text</e>\n";
        }
        return text + "</root>";
    };
    // From a few bytes to several times the size of one read of the old loop (64 KiB).
    for (const std::size_t elements : {0u, 1u, 100u, 2766u, 20000u}) {
        const std::filesystem::path path = directory / ("d" + std::to_string(elements) + ".xml");
        writeFile(path, document(elements));
        ptree tree;
        std::int64_t writeTime = 0;
        ferun::core::readXMLFile(path, tree, writeTime);
        EXPECT_EQ(tree.get_child("root").size(), elements) << elements;
        if (elements > 0) {
            EXPECT_EQ(tree.get_child("root").back().second.get<std::string>("<xmlattr>.v"), std::to_string(elements - 1));
        }
        EXPECT_EQ(writeTime, std::filesystem::last_write_time(path).time_since_epoch().count()) << elements;
    }

    const std::filesystem::path pipe = directory / "pipe.xml";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const std::string piped = document(5000);
    std::thread writer([&pipe, &piped] { std::ofstream(pipe, std::ios::binary) << piped; });
    ptree tree;
    ferun::core::readXMLFile(pipe, tree);
    writer.join();
    EXPECT_EQ(tree.get_child("root").size(), 5000u);
}

// A thread reads its documents into one buffer kept from file to file: nothing a longer
// document left in it may reach one read after it. The truncated file is the long one's first
// bytes, which the long one's rest would complete.
TEST(XMLFile, ADocumentReadAfterALongerOneSeesOnlyItsOwnBytes)
{
    ferun::test::TempDirectory directory;
    std::string longDocument = "<root>";
    for (int index = 0; index < 1000; ++index) {
        longDocument += "<e/>";
    }
    longDocument += "</root>";
    writeFile(directory / "long.xml", longDocument);
    writeFile(directory / "short.xml", "<root><a/></root>");
    writeFile(directory / "truncated.xml", "<root><e/>");
    struct Step {
        std::string file;
        std::size_t children; // 0: the read must fail
    };
    const std::vector<Step> steps = {{"long.xml", 1000}, {"short.xml", 1},     {"long.xml", 1000},
                                     {"truncated.xml", 0}, {"short.xml", 1}, {"missing.xml", 0}, {"short.xml", 1}};
    for (const Step& step : steps) {
        ptree tree;
        if (step.children == 0) {
            EXPECT_ANY_THROW(ferun::core::readXMLFile(directory / step.file, tree)) << step.file;
            EXPECT_TRUE(tree.empty()) << step.file;
        } else {
            ferun::core::readXMLFile(directory / step.file, tree);
            EXPECT_EQ(tree.get_child("root").size(), step.children) << step.file;
        }
    }
    // Text parsed in memory takes the same buffer.
    ptree tree;
    ferun::core::readXMLFile(directory / "long.xml", tree);
    ptree text;
    EXPECT_ANY_THROW(ferun::core::readXMLText("<root><e/>", text));
    ferun::core::readXMLText("<r/>", text);
    EXPECT_EQ(text.get_child("r").size(), 0u);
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

TEST(XMLFile, AnElementOfTooManyChildrenIsRefusedBeforeTheTreeIsBuilt)
{
    // Children of every kind count: elements, attributes and texts between elements.
    struct Children {
        std::size_t elements;
        std::size_t attributes;
        bool texts;
    };
    const auto document = [](const Children& children) {
        std::string text = "<r><list";
        for (std::size_t index = 0; index < children.attributes; ++index) {
            text += " a" + std::to_string(index) + "='1'";
        }
        text += ">";
        for (std::size_t index = 0; index < children.elements; ++index) {
            text += children.texts ? "t<e/>" : "<e/>";
        }
        return text + "</list></r>";
    };
    const std::size_t limit = ferun::core::maxXMLChildren;
    ptree tree;
    ferun::core::readXMLText(document({limit - 1, 1, false}), tree);
    EXPECT_EQ(tree.get_child("r.list").size(), limit);
    for (const Children& children : {Children{limit + 1, 0, false}, Children{limit, 1, false},
                                     Children{limit / 2 + 1, 0, true}, Children{1000000, 0, false}}) {
        ptree kept;
        ferun::core::readXMLText("<kept/>", kept);
        try {
            ferun::core::readXMLText(document(children), kept);
            ADD_FAILURE() << children.elements;
        } catch (const boost::property_tree::xml_parser::xml_parser_error& error) {
            EXPECT_EQ(std::string(error.what()), "<unspecified file>: the element \"list\" has more than " +
                                                     std::to_string(limit) + " children");
        }
        EXPECT_EQ(kept.size(), 1u) << "a refused document leaves the tree as it was";
    }
}

// Markup that the parser reads past as it does must not hide elements from the count of the
// nesting: a document type whose internal subset holds '>' and an unended comment, and quotes in
// names, which open no attribute value. Each is counted exactly: at the limit the document still
// parses, far past it the read fails before parsing, where the parser would overflow the stack.
TEST(XMLFile, DeepNestingIsRejectedWhateverMarkupPrecedesIt)
{
    struct Disguise {
        std::string prefix;
        std::string suffix;
        unsigned levels; // the nesting the prefix opens
    };
    const std::vector<Disguise> disguises = {
        {"<!DOCTYPE r [ > <!-- ]>", "", 0},
        {"<!DOCTYPE\tr [[>]<!--]]\n>", "", 0},
        {"<r\">", "</r>", 1},
        {"<r b\"=\"c\">", "</r>", 1},
        {"<r b=\"x\" c'=\"y\">", "</r>", 1},
    };
    for (const Disguise& disguise : disguises) {
        const auto nested = [&](unsigned levels) {
            std::string text = disguise.prefix;
            for (unsigned i = 0; i < levels; ++i) {
                text += "<a>";
            }
            for (unsigned i = 0; i < levels; ++i) {
                text += "</a>";
            }
            return text + disguise.suffix;
        };
        ptree tree;
        EXPECT_NO_THROW(ferun::core::readXMLText(nested(ferun::core::maxXMLNesting - disguise.levels), tree))
            << disguise.prefix;
        try {
            ferun::core::readXMLText(nested(200000), tree);
            ADD_FAILURE() << disguise.prefix;
        } catch (const boost::property_tree::xml_parser::xml_parser_error& error) {
            EXPECT_STREQ(error.what(), "<unspecified file>: elements nested too deeply") << disguise.prefix;
        }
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
    EXPECT_EQ(ferun::test::temporariesBeside(directory / "out.xml"), std::vector<std::string>());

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
    EXPECT_EQ(ferun::test::temporariesBeside(directory / "taken.xml"), std::vector<std::string>());
}
