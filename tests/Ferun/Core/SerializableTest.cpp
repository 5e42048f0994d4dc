#include "Ferun/Core/Serializable.h"

#include "Support/LogWarnings.h"

#include <boost/property_tree/ptree.hpp>
#include <gtest/gtest.h>

#include <sstream>

using ferun::core::Serializable;

namespace {

// Records every entry it is handed and accepts the names a, b and c.
class SerializableRecorder : public Serializable {
public:
    void deserializeNode(const Node& node) override
    {
        calls.push_back(node.first + "=" + node.second.data());
        if (node.first != "a" && node.first != "b" && node.first != "c") {
            Serializable::deserializeNode(node);
        }
    }
    std::vector<std::string> calls;
};

boost::property_tree::ptree parseTree(const std::string& text)
{
    boost::property_tree::ptree tree;
    ferun::core::readXMLText(text, tree);
    return tree;
}

std::vector<std::string> walk(const std::string& text)
{
    const boost::property_tree::ptree tree = parseTree(text);
    SerializableRecorder recorder;
    recorder.deserialize(tree.front());
    return recorder.calls;
}

} // namespace

TEST(Serializable, WalkDeliversAttributesThenChildrenInDocumentOrder)
{
    struct Case {
        std::string xml;
        std::vector<std::string> calls;
    };
    const std::vector<Case> cases = {
        {"<r a=\"1\" b=\"2\">text<c>3</c>more</r>", {"a=1", "b=2", "c=3"}},
        {"<r/>", {}},
        {"<r>only text</r>", {}},
        {"<r><c>1</c><!-- between --><c>2</c></r>", {"c=1", "c=2"}},
        // Attributes come first even when written after nothing else could.
        {"<r b=\"x\"><c/><a>y</a></r>", {"b=x", "c=", "a=y"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(walk(c.xml), c.calls) << c.xml;
    }
}

TEST(Serializable, UnknownEntriesWarnOncePerOccurrenceAndTheWalkGoesOn)
{
    ferun::test::LogCapture capture;
    testing::internal::CaptureStderr();
    const auto calls = walk("<r z=\"0\"><d/><a>1</a><d/><c/></r>");
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(calls, (std::vector<std::string>{"z=0", "d=", "a=1", "d=", "c="}));
    EXPECT_EQ(ferun::test::getWarnings(capture), (std::vector<std::string>{"Invalid node \"z\".", "Invalid node \"d\".", "Invalid node \"d\"."}));
}
