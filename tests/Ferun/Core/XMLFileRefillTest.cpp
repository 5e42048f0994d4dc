#include "Ferun/Core/XMLFileRefill.h"

#include "Ferun/Core/XMLFile.h"

#include "Support/TempDirectory.h"

#include <boost/property_tree/ptree.hpp>
#include <boost/property_tree/xml_parser.hpp>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

using boost::property_tree::ptree;
using ferun::test::writeFile;

// A tree refilled with a document must be the tree a fresh read gives, whatever the tree held
// before: every pair of documents below, in both orders, reuses some entries and not others.
TEST(XMLFileRefill, ARefilledTreeIsTheTreeOfAFreshRead)
{
    const std::vector<std::string> documents = {
        "<unit name=\"Archer\" cost=\"120\"><weapon type=\"Bow\" range=\"3\"/><upkeep food=\"1\"/></unit>",
        // The same shape with other values, and longer ones.
        "<unit name=\"A unit whose name needs the heap\" cost=\"7\"><weapon type=\"Sling\" range=\"1\"/>"
        "<upkeep food=\"0\"/></unit>",
        // An attribute more, one fewer, one renamed.
        "<unit name=\"Archer\" cost=\"120\" speed=\"2\"><weapon type=\"Bow\"/><upkeep gold=\"1\"/></unit>",
        // No attributes at all; text in their place.
        "<unit><weapon>Bow</weapon><upkeep/></unit>",
        // An element renamed in the middle, and one more at the end.
        "<unit name=\"Archer\" cost=\"120\"><shield type=\"Bow\" range=\"3\"/><upkeep food=\"1\"/><note/></unit>",
        // Children where there was text, deeper nesting, repeated names.
        "<unit><weapon><weapon><weapon range=\"1\"/></weapon></weapon><upkeep>1</upkeep><upkeep>2</upkeep></unit>",
        // Text split around elements, CDATA, and blanks that only separate tags.
        "<unit>\n\tone <a/> two <![CDATA[<three>]]>\n\t<b>  four </b>\n</unit>",
        // Two roots, another root name, an empty root.
        "<unit cost=\"1\"/><building cost=\"2\"><unit/></building>",
        "<building/>",
        "<unit/>",
    };
    ferun::test::TempDirectory directory;
    for (std::size_t index = 0; index < documents.size(); ++index) {
        writeFile(directory / (std::to_string(index) + ".xml"), documents[index]);
    }
    for (std::size_t before = 0; before < documents.size(); ++before) {
        for (std::size_t after = 0; after < documents.size(); ++after) {
            const std::filesystem::path beforePath = directory / (std::to_string(before) + ".xml");
            const std::filesystem::path afterPath = directory / (std::to_string(after) + ".xml");
            ptree refilled;
            std::int64_t time = 0;
            ferun::core::refillXMLFile(beforePath, refilled, time);
            ptree expectedBefore;
            ferun::core::readXMLFile(beforePath, expectedBefore);
            ASSERT_EQ(refilled, expectedBefore) << before;

            ferun::core::refillXMLFile(afterPath, refilled, time);
            ptree expected;
            std::int64_t expectedTime = 0;
            ferun::core::readXMLFile(afterPath, expected, expectedTime);
            EXPECT_EQ(refilled, expected) << before << " then " << after;
            EXPECT_EQ(time, expectedTime);
        }
    }
}

TEST(XMLFileRefill, ADocumentThatFailsLeavesTheTreeAsItWas)
{
    ferun::test::TempDirectory directory;
    writeFile(directory / "good.xml", "<unit name=\"Archer\"><weapon type=\"Bow\"/></unit>");
    writeFile(directory / "bad.xml", "<unit name=\"Archer\"><weapon type=\"Sling\"></unit>");
    ptree tree;
    std::int64_t time = 0;
    ferun::core::refillXMLFile(directory / "good.xml", tree, time);
    const ptree good = tree;
    for (const char* file : {"bad.xml", "missing.xml"}) {
        EXPECT_THROW(ferun::core::refillXMLFile(directory / file, tree, time),
                     boost::property_tree::xml_parser::xml_parser_error)
            << file;
        EXPECT_EQ(tree, good) << file;
    }
}
