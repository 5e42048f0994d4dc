#include "Ferun/Core/BlueprintManager.h"
#include "Ferun/Core/ColorManager.h"
#include "Ferun/Core/Core.h"
#include "Ferun/Core/UTF32String.h"
#include "Ferun/GUI/DropList.h"
#include "Ferun/GUI/GUI.h"
#include "Ferun/GUI/HintContainer.h"
#include "Ferun/GUI/Image.h"
#include "Ferun/GUI/Label.h"
#include "Ferun/GUI/LabeledListItem.h"
#include "Ferun/GUI/List.h"
#include "Ferun/GUI/ScrollBar.h"

#include "Support/GUIHarness.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using ferun::core::Vector;
using ferun::gui::DropList;
using ferun::input::Event;

namespace {

struct DropListRecorder : ferun::gui::DropListListener {
    void onMessage(const ferun::gui::DropListItemSelectedMessage& m) override { log.push_back("Selected:" + m.item.getName()); }
    void onMessage(const ferun::gui::DropListItemDeselectedMessage& m) override
    {
        log.push_back("Deselected:" + m.item.getName());
    }
    void onMessage(const ferun::gui::DropListItemAddedMessage& m) override { log.push_back("Added:" + m.item.getName()); }
    std::vector<std::string> take()
    {
        std::vector<std::string> taken = std::move(log);
        log.clear();
        return taken;
    }
    std::vector<std::string> log;
};

// A drop list at (100, 100) under an 800 by 600 root with the items A, B and C.
struct Fixture : ferun::test::GUIHarness {
    Fixture()
    {
        video.getCore().getColorManager().setFromDirectory(GUI_DATA_DIRECTORY "/Core/Colors");
        // The bars, marks and arrows are drawn with the game's plain white texture.
        video.getVideo().getTextureManager().addDirectory(GUI_DATA_DIRECTORY "/Video/Textures");
        gui->getBlueprintManager().addDirectory(GUI_DATA_DIRECTORY "/GUI/Blueprints");
        gui->getBlueprintManager().loadAll(1);
        dropList = std::make_unique<DropList>(*gui);
        dropList->getDropListListeners().add(recorder);
        for (const char* name : {"A", "B", "C"}) {
            auto item = std::make_unique<ferun::gui::LabeledListItem>(*gui);
            item->setName(name);
            item->getLabel()->setCaption(ferun::core::UTF32String(std::u32string(1, char32_t(name[0]))));
            item->setPreferredSize(Vector(100, 24, 0, 1));
            dropList->addItem(std::move(item));
        }
        place(100);
    }
    ~Fixture()
    {
        dropList->removeFromParent();
        dropList.reset();
    }

    void place(float y)
    {
        dropList->setPreferredPosition(Vector(100, y, 0, 1));
        if (dropList->getParent() == nullptr) {
            gui->addChild(*dropList);
        }
        gui->rearrange();
        dropList->updatePosition();
    }

    void press(float x, float y, std::int32_t which = 0)
    {
        moveTo(x, y);
        button(Event::ButtonPressed, which);
        button(Event::ButtonReleased, which);
    }

    std::string caption() const { return ferun::core::UTF32String(dropList->getLabel()->getCaption()).toUTF8(); }

    std::unique_ptr<DropList> dropList;
    DropListRecorder recorder;
};

} // namespace

TEST(DropList, OpensBelowTheBoxOrAboveItNearTheBottom)
{
    Fixture fixture;
    DropList& dropList = *fixture.dropList;
    EXPECT_EQ(fixture.recorder.take(), (std::vector<std::string>{"Added:A", "Added:B", "Added:C"}));
    EXPECT_FALSE(dropList.isOpen());
    EXPECT_EQ(dropList.getArrow()->getRotation(), 180);
    fixture.press(110, 110);
    ASSERT_TRUE(dropList.isOpen());
    EXPECT_EQ(dropList.getArrow()->getRotation(), 0);
    EXPECT_EQ(dropList.getList()->getPosition().y, 100 + 28 + 4);
    // Another press on the box closes it.
    fixture.press(110, 110);
    EXPECT_FALSE(dropList.isOpen());
    EXPECT_EQ(dropList.getArrow()->getRotation(), 180);

    fixture.place(550);
    fixture.press(110, 560);
    ASSERT_TRUE(dropList.isOpen());
    EXPECT_EQ(dropList.getList()->getPosition().y + dropList.getList()->getSize().y, 550 - 4);
    EXPECT_TRUE(fixture.recorder.take().empty());
}

TEST(DropList, TheOpenListShowsItsWidestEntryWholeAndKeepsToTheScreen)
{
    Fixture fixture;
    DropList& dropList = *fixture.dropList;
    auto wide = std::make_unique<ferun::gui::LabeledListItem>(*fixture.gui);
    wide->setName("Wide");
    wide->setPreferredSize(Vector(420, 24, 0, 1));
    dropList.addItem(std::move(wide));
    fixture.gui->rearrange();
    fixture.press(110, 110);
    ASSERT_TRUE(dropList.isOpen());
    const ferun::gui::List& list = *dropList.getList();
    EXPECT_GE(list.getSize().x, 420);
    EXPECT_FALSE(list.getHorizontalScrollBar()->isVisible());
    EXPECT_EQ(list.getPosition().x, 100);
    fixture.press(110, 110);
    ASSERT_FALSE(dropList.isOpen());

    // Near the right edge of the 800 wide root the list grows to the left instead.
    dropList.setPreferredPosition(Vector(600, 100, 0, 1));
    dropList.updatePosition();
    fixture.press(610, 110);
    ASSERT_TRUE(dropList.isOpen());
    EXPECT_EQ(list.getPosition().x + list.getSize().x, 800);
    EXPECT_GE(list.getSize().x, 420);
}

TEST(DropList, ChoosingAnItemClosesTheListAndShowsItsCaption)
{
    Fixture fixture;
    DropList& dropList = *fixture.dropList;
    fixture.recorder.take();
    EXPECT_FALSE(dropList.getLabel()->isVisible());
    // Chosen by the player: a press on the item in the open list.
    fixture.press(110, 110);
    ASSERT_TRUE(dropList.isOpen());
    const ferun::gui::ListItem& second = *dropList.findItem("B");
    fixture.press(second.getPosition().x + 5, second.getPosition().y + 5);
    EXPECT_FALSE(dropList.isOpen());
    EXPECT_EQ(dropList.getSelectedItem(), &second);
    EXPECT_EQ(fixture.caption(), "B");
    EXPECT_TRUE(dropList.getLabel()->isVisible());
    EXPECT_EQ(fixture.recorder.take(), (std::vector<std::string>{"Selected:B"}));

    struct Case {
        const char* name;
        bool notify;
        std::vector<std::string> messages;
    };
    const std::vector<Case> cases = {
        {"C", true, {"Deselected:B", "Selected:C"}},
        // The same item again is chosen again.
        {"C", true, {"Deselected:C", "Selected:C"}},
        // From the program without notice only the caption follows.
        {"A", false, {}},
    };
    for (const Case& step : cases) {
        SCOPED_TRACE(step.name);
        dropList.selectItem(step.name, step.notify);
        EXPECT_EQ(fixture.caption(), step.name);
        EXPECT_EQ(fixture.recorder.take(), step.messages);
        EXPECT_FALSE(dropList.isOpen());
    }
    dropList.clear();
    EXPECT_FALSE(dropList.getLabel()->isVisible());
    EXPECT_EQ(dropList.getSelectedItem(), nullptr);
}

TEST(DropList, PressesOutsideTheOpenListAndEscapeCloseItOrAreSwallowed)
{
    Fixture fixture;
    DropList& dropList = *fixture.dropList;
    int outsidePresses = 0;
    struct Counter : ferun::gui::ComponentListener {
        explicit Counter(int& count) : count(count) {}
        void onMessage(const ferun::gui::ComponentPressedMessage&) override { ++count; }
        int& count;
    } counter(outsidePresses);
    ferun::gui::Container target(*fixture.gui);
    target.setHandleSelf(true);
    target.setPreferredSize(Vector(50, 50, 0, 1));
    target.setPreferredPosition(Vector(600, 400, 0, 1));
    target.getListeners().add(counter);
    fixture.gui->addChild(target);
    fixture.gui->rearrange();
    target.updatePosition();

    fixture.press(110, 110);
    ASSERT_TRUE(dropList.isOpen());
    // A right press elsewhere does not close the list and reaches nobody.
    fixture.press(610, 410, 1);
    EXPECT_TRUE(dropList.isOpen());
    // A left press elsewhere closes it and still reaches the component under the cursor.
    fixture.press(610, 410);
    EXPECT_FALSE(dropList.isOpen());
    EXPECT_EQ(outsidePresses, 1);
    // Escape closes the open list.
    fixture.press(110, 110);
    ASSERT_TRUE(dropList.isOpen());
    fixture.key(Event::KeyPressed, 256);
    fixture.key(Event::KeyReleased, 256);
    EXPECT_FALSE(dropList.isOpen());

    // Disabled, the box neither opens nor lights up.
    dropList.setEnabled(false);
    fixture.press(110, 110);
    EXPECT_FALSE(dropList.isOpen());
    EXPECT_EQ(dropList.getHighlight(), nullptr);
    EXPECT_NE(dropList.getLabel()->getColor().r, 1.0f);
    dropList.setEnabled(true);
    EXPECT_EQ(dropList.getLabel()->getColor().r, 1.0f);
    fixture.press(110, 110);
    EXPECT_TRUE(dropList.isOpen());
    fixture.gui->removeChild(target);
}

TEST(DropList, ItsOwnHintStaysOnTheBox)
{
    Fixture fixture;
    DropList& dropList = *fixture.dropList;
    ferun::gui::Label itemHint(*fixture.gui);
    dropList.findItem("A")->setHintComponent(&itemHint);
    dropList.selectItem("A", false);
    EXPECT_EQ(dropList.getSelectedItemContainer()->getHintComponent(), &itemHint);
    ferun::gui::Label ownHint(*fixture.gui);
    dropList.setHintComponent(&ownHint);
    dropList.selectItem("A", false);
    EXPECT_EQ(dropList.getSelectedItemContainer()->getHintComponent(), &ownHint);
    // Shown while the pointer rests on the box, the hint goes when the list opens over its place.
    ferun::gui::Container sized(*fixture.gui);
    ferun::gui::Component part(*fixture.gui);
    part.setPreferredSize(Vector(40, 12, 0, 1));
    sized.addChild(part);
    dropList.setHintComponent(&sized);
    fixture.moveTo(110, 110);
    ferun::gui::HintContainer& hints = *fixture.gui->getHintContainer();
    EXPECT_EQ(hints.getHintComponent(), &sized);
    fixture.press(110, 110);
    ASSERT_TRUE(dropList.isOpen());
    EXPECT_EQ(hints.getHintComponent(), nullptr);
    fixture.press(110, 110);
    fixture.moveTo(700, 500);
    dropList.setHintComponent(nullptr);
    dropList.findItem("A")->setHintComponent(nullptr);
}
