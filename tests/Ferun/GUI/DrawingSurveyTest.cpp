#include "Ferun/GUI/Container.h"
#include "Ferun/GUI/DrawingSurvey.h"
#include "Ferun/GUI/GUI.h"

#include "Support/GUIHarness.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace {

using ferun::core::Box;
using ferun::core::Vector;
using ferun::gui::DrawingSurvey;

Box box(float left, float top, float right, float bottom) { return {Vector(left, top, 0, 1), Vector(right, bottom, 0, 1)}; }

// A container of its own kind that draws as its base does, but has not said so.
class PlainPanel : public ferun::gui::Container {
public:
    using ferun::gui::Container::Container;
};

} // namespace

TEST(DrawingSurvey, ChangesAreTheOldAndNewBoxesOfTheRecordsThatDiffer)
{
    ferun::test::GUIHarness harness;
    ferun::gui::Container first(*harness.gui);
    ferun::gui::Container second(*harness.gui);
    struct Record {
        const ferun::gui::Component* component;
        Box covered;
        std::uint32_t state;
    };
    const auto survey = [](const std::vector<Record>& records) {
        DrawingSurvey made;
        for (const Record& record : records) {
            made.begin(*record.component, record.covered);
            made.add(record.state);
        }
        return made;
    };
    const std::vector<Record> earlier = {{&first, box(0, 0, 10, 10), 1}, {&second, box(50, 50, 60, 60), 2}};
    struct Case {
        const char* name;
        std::vector<Record> now;
        bool comparable;
        bool any;
        Box changed;
    };
    const std::vector<Case> cases = {
        {"the same", earlier, true, false, {}},
        {"one state", {{&first, box(0, 0, 10, 10), 1}, {&second, box(50, 50, 60, 60), 3}}, true, true,
         box(50, 50, 60, 60)},
        {"one moved", {{&first, box(20, 5, 30, 15), 1}, {&second, box(50, 50, 60, 60), 2}}, true, true,
         box(0, 0, 30, 15)},
        {"both", {{&first, box(0, 0, 10, 10), 4}, {&second, box(50, 50, 60, 60), 5}}, true, true,
         box(0, 0, 60, 60)},
        {"one covers nothing any more", {{&first, box(5, 5, 5, 10), 7}, {&second, box(50, 50, 60, 60), 2}}, true,
         true, box(0, 0, 10, 10)},
        {"the order changed", {{&second, box(50, 50, 60, 60), 2}, {&first, box(0, 0, 10, 10), 1}}, false, false, {}},
        {"one more", {{&first, box(0, 0, 10, 10), 1}, {&second, box(50, 50, 60, 60), 2}, {&first, box(0, 0, 1, 1), 1}},
         false, false, {}},
    };
    const DrawingSurvey before = survey(earlier);
    for (const Case& step : cases) {
        SCOPED_TRACE(step.name);
        Box changed;
        bool any = true;
        EXPECT_EQ(survey(step.now).findChanges(before, changed, any), step.comparable);
        EXPECT_EQ(any, step.any);
        if (step.any) {
            EXPECT_EQ(changed, step.changed);
        }
    }
}

TEST(DrawingSurvey, AClassDerivedFromADescribedOneIsNotDescribedUntilItSaysSo)
{
    ferun::test::GUIHarness harness;
    ferun::gui::GUI& gui = *harness.gui;
    ferun::gui::Container plain(gui);
    plain.setPreferredSize(Vector(100, 100, 0, 1));
    gui.addChild(plain);
    DrawingSurvey survey;
    EXPECT_TRUE(gui.describeDrawing(survey));
    PlainPanel derived(gui);
    derived.setPreferredSize(Vector(100, 100, 0, 1));
    EXPECT_FALSE(derived.describeDrawing(survey));
    gui.addChild(derived);
    gui.rearrange();
    EXPECT_FALSE(gui.describeDrawing(survey));
    // Hidden, it draws nothing: the rest is described.
    derived.setVisible(false, false, false);
    EXPECT_TRUE(gui.describeDrawing(survey));
    gui.removeChild(derived);
    gui.removeChild(plain);
}
