#include "Ferun/Core/Exception.h"
#include "Ferun/GUI/AbsoluteLayout.h"
#include "Ferun/GUI/CompressedFlowLayout.h"
#include "Ferun/GUI/Container.h"
#include "Ferun/GUI/Factory.h"
#include "Ferun/GUI/FlowLayout.h"
#include "Ferun/GUI/GUI.h"
#include "Ferun/GUI/RelativeLayout.h"
#include "Ferun/GUI/WholeSize.h"

#include "Support/GUIHarness.h"

#include <gtest/gtest.h>

#include <boost/property_tree/ptree.hpp>

#include <limits>
#include <memory>
#include <string>
#include <vector>

using ferun::core::Vector;
using ferun::gui::Component;
using ferun::gui::Container;
using ferun::test::GUIHarness;

namespace {

constexpr float fill = Component::fillParent;
constexpr float wrap = Component::wrapContent;

struct Child {
    Vector size;
    Vector weights{0, 0, 0, 1};
    bool visible = true;
};

// One container of the given layout under the root, holding the children; rearranged.
struct Scene {
    Scene(GUIHarness& harness, const std::string& layoutWord, const Vector& size,
          const std::vector<std::pair<std::string, std::string>>& attributes, const std::vector<Child>& children)
        : container(*harness.gui)
    {
        ferun::gui::GUI& gui = *harness.gui;
        container.setLayout(gui.getFactory().createLayout(layoutWord));
        for (const auto& [key, value] : attributes) {
            container.getLayout().deserializeNode({key, boost::property_tree::ptree(value)});
        }
        container.setPreferredSize(size);
        for (const Child& wish : children) {
            auto child = std::make_unique<Component>(gui);
            child->setPreferredSize(wish.size);
            child->setWeights(wish.weights);
            child->setVisible(wish.visible, false, false);
            container.addChild(*child);
            owned.push_back(std::move(child));
        }
        gui.addChild(container);
        gui.rearrange();
    }

    ~Scene() { container.removeFromParent(); }

    std::vector<float> widths() const
    {
        std::vector<float> result;
        for (const auto& child : owned) {
            result.push_back(child->getSize().x);
        }
        return result;
    }

    std::vector<Vector> places() const
    {
        std::vector<Vector> result;
        for (const auto& child : owned) {
            result.push_back(child->getPreferredPosition());
        }
        return result;
    }

    Container container;
    std::vector<std::unique_ptr<Component>> owned;
};

std::string layoutText(const std::vector<Vector>& points)
{
    std::string result;
    for (const Vector& point : points) {
        result += "(" + std::to_string(static_cast<int>(point.x)) + "," + std::to_string(static_cast<int>(point.y)) +
                  ")";
    }
    return result;
}

} // namespace

// FillParent shares with their weights and the carried fractions, what fixed children use up,
// and collapsed children.
TEST(Layout, FillParentSharesTheRoomByWeight)
{
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::string>> attributes;
        std::vector<Child> children;
        std::vector<float> widths;
    };
    const std::vector<Case> cases{
        {"weights 1 and 2, gap 4", {}, {{{fill, 10}, {1, 0}}, {{fill, 10}, {2, 0}}}, {32, 64}},
        {"no weights: all of it", {}, {{{fill, 10}}, {{fill, 10}}}, {100, 100}},
        {"three thirds carry", {{"gap", "0 0"}}, {{{fill, 10}, {1, 0}}, {{fill, 10}, {1, 0}}, {{fill, 10}, {1, 0}}},
         {33, 33, 34}},
        {"fixed weightless child uses room", {{"gap", "0 0"}}, {{{20, 10}}, {{fill, 10}, {1, 0}}}, {20, 80}},
        {"fixed weighted child uses none", {{"gap", "0 0"}}, {{{20, 10}, {1, 0}}, {{fill, 10}, {1, 0}}}, {20, 100}},
        {"collapsed child costs nothing but is sized",
         {{"collapseInvisible", "1"}},
         {{{fill, 10}, {1, 0}, false}, {{30, 10}}, {{fill, 10}, {1, 0}}},
         {66, 30, 66}},
    };
    GUIHarness harness;
    for (const Case& test : cases) {
        for (const char* word : {"Absolute", "Relative", "Flow"}) {
            Scene scene(harness, word, {100, 100}, test.attributes, test.children);
            EXPECT_EQ(scene.widths(), test.widths) << test.name << " under " << word;
        }
    }
}

// Placement by layout, alignment, direction and gap.
TEST(Layout, ChildrenArePlacedByTheLayout)
{
    struct Case {
        const char* name;
        std::string layout;
        Vector size;
        std::vector<std::pair<std::string, std::string>> attributes;
        std::vector<Child> children;
        std::string places;
    };
    const std::vector<Case> cases{
        {"relative bottom right", "Relative", {100, 50}, {{"alignment", "BottomRight"}}, {{{30, 10}}}, "(70,40)"},
        {"rows break at the edge", "Flow", {100, 100}, {}, {{{30, 10}}, {{40, 10}}, {{50, 10}}}, "(0,0)(34,0)(0,14)"},
        // Rows [30, 40] (74 by 20) and [50]; the block is 34 high; short children sit mid-row.
        {"centred rows", "Flow", {100, 100}, {{"alignment", "MiddleCenter"}}, {{{30, 10}}, {{40, 20}}, {{50, 10}}},
         "(13,38)(47,33)(25,57)"},
        {"bottom right rows", "Flow", {100, 100}, {{"alignment", "BottomRight"}}, {{{30, 10}}, {{40, 20}}, {{50, 10}}},
         "(26,76)(60,66)(50,90)"},
        {"columns", "Flow", {100, 30}, {{"direction", "TopToBottom"}}, {{{20, 10}}, {{20, 10}}, {{20, 10}}},
         "(0,0)(0,14)(24,0)"},
        {"a collapsed child starts no line", "Flow", {100, 100}, {{"collapseInvisible", "1"}},
         {{{30, 10}}, {{40, 10}, {}, false}, {{50, 10}}}, "(0,0)(0,0)(34,0)"},
        {"a first child wider than the container", "Flow", {100, 100}, {}, {{{120, 10}}, {{10, 10}}},
         "(0,4)(0,18)"},
        {"compressed spreads to its maximum gap", "CompressedFlow", {100, 20}, {{"gap", "10 10"}},
         {{{20, 10}}, {{20, 10}}, {{20, 10}}}, "(0,0)(30,0)(60,0)"},
        {"compressed overlaps what does not fit", "CompressedFlow", {50, 20}, {{"gap", "10 10"}},
         {{{20, 10}}, {{20, 10}}, {{20, 10}}}, "(0,0)(15,0)(30,0)"},
        {"compressed default keeps them together", "CompressedFlow", {100, 20}, {},
         {{{20, 10}}, {{20, 10}}, {{20, 10}}}, "(0,0)(20,0)(40,0)"},
        {"compressed columns", "CompressedFlow", {20, 100}, {{"direction", "TopToBottom"}, {"gap", "50 50"}},
         {{{10, 20}}, {{10, 20}}}, "(0,0)(0,70)"},
    };
    GUIHarness harness;
    for (const Case& test : cases) {
        Scene scene(harness, test.layout, test.size, test.attributes, test.children);
        EXPECT_EQ(layoutText(scene.places()), test.places) << test.name;
    }
}

// WrapContent containers: the whole flow, its widest child, a single row that never breaks.
TEST(Layout, WrapContentMeasuresTheFlow)
{
    struct Case {
        const char* name;
        std::string layout;
        std::vector<std::pair<std::string, std::string>> attributes;
        Vector size;
    };
    const std::vector<Child> children{{{30, 10}}, {{40, 20}}, {{50, 10}}};
    const std::vector<Case> cases{
        {"total: one row", "Flow", {}, {128, 20}},
        {"max on the width, total on the height", "Flow", {{"wrapContentMode", "Max"}}, {50, 20}},
        {"total width, max height", "Flow", {{"wrapContentMode", "Total Max"}}, {128, 20}},
        {"columns", "Flow", {{"direction", "TopToBottom"}}, {50, 48}},
        {"other numbers keep the size", "Flow", {{"wrapContentMode", "7 7"}}, {0, 0}},
        {"absolute: largest child", "Absolute", {}, {50, 20}},
        // Against its reset size of 0 the gap is floor(-120 / 2) = -60.
        {"compressed pulls together", "CompressedFlow", {{"gap", "8 8"}}, {0, 20}},
    };
    GUIHarness harness;
    for (const Case& test : cases) {
        Scene scene(harness, test.layout, {wrap, wrap}, test.attributes, children);
        EXPECT_EQ(scene.container.getSize().x, test.size.x) << test.name;
        EXPECT_EQ(scene.container.getSize().y, test.size.y) << test.name;
    }
    // A wrapping container without children takes its minimum size.
    Scene empty(harness, "Flow", {wrap, wrap}, {}, {});
    empty.container.setMinSize(Vector(7, 3, 0, 1));
    harness.gui->rearrange();
    EXPECT_EQ(empty.container.getSize().x, 7);
    EXPECT_EQ(empty.container.getSize().y, 3);
}

TEST(Layout, WordsAndTheirErrors)
{
    GUIHarness harness;
    ferun::gui::Factory& factory = harness.gui->getFactory();
    Container fresh(*harness.gui);
    EXPECT_NE(dynamic_cast<ferun::gui::FlowLayout*>(&fresh.getLayout()), nullptr);
    EXPECT_EQ(harness.gui->getLayout().getAlignment(), ferun::core::Alignment::TopLeft);
    EXPECT_NE(dynamic_cast<ferun::gui::CompressedFlowLayout*>(factory.createLayout("CompressedFlow").get()), nullptr);
    EXPECT_EQ(factory.createLayout("None")->getChildren(), nullptr);
    EXPECT_THROW(factory.createLayout("flow"), ferun::core::Exception);
    ferun::gui::FlowLayout flow;
    EXPECT_THROW(flow.deserializeNode({"direction", boost::property_tree::ptree("RightToLeft")}),
                 ferun::core::Exception);
    EXPECT_THROW(flow.deserializeNode({"alignment", boost::property_tree::ptree("Middle")}), ferun::core::Exception);
    flow.deserializeNode({"wrapContentMode", boost::property_tree::ptree("Total")});
    EXPECT_EQ(flow.getWrapContentMode(), Vector(1, 0, 0, 1));
    // The compressed flow's gap accessors are its maximum gap.
    ferun::gui::CompressedFlowLayout compressed;
    compressed.deserializeNode({"gap", boost::property_tree::ptree("6")});
    EXPECT_EQ(compressed.getGap(), Vector(6, 0, 0, 1));
    EXPECT_EQ(compressed.getEffectiveGap(), Vector(4, 4, 0, 1));
    // Without a container the passes refuse to run.
    try {
        flow.resizeForWrapContent();
        ADD_FAILURE() << "ran without a container";
    } catch (const ferun::core::Exception& exception) {
        EXPECT_NE(std::string(exception.what()).find("Assertion \"container\" failed."), std::string::npos);
    }
}

TEST(Layout, StoredSizesStayWithinRange)
{
    // Blueprint sizes may add up past 2^32 (a fuzzed blueprint reached 9.6e26) and overlapping
    // flows run below zero: neither may wrap or be undefined.
    constexpr std::uint32_t most = std::numeric_limits<std::uint32_t>::max();
    const struct {
        float value;
        std::uint32_t expected;
    } cases[] = {
        {-5.5f, 0},
        {0.0f, 0},
        {std::numeric_limits<float>::quiet_NaN(), 0},
        {12.9f, 12},
        {4294967040.0f, most},
        {9.6e26f, most},
        {std::numeric_limits<float>::infinity(), most},
    };
    for (const auto& testCase : cases) {
        EXPECT_EQ(ferun::gui::toWholeSize(testCase.value), testCase.expected) << testCase.value;
    }
}
