#include "Ferun/Core/BlueprintManager.h"
#include "Ferun/Core/ColorManager.h"
#include "Ferun/Core/Core.h"
#include "Ferun/Core/Exception.h"
#include "Ferun/GUI/GUI.h"
#include "Ferun/GUI/LabeledListItem.h"
#include "Ferun/GUI/List.h"
#include "Ferun/GUI/ScrollBar.h"
#include "Ferun/Video/TextureManager.h"
#include "Ferun/Video/Video.h"

#include "Support/GUIHarness.h"

#include <gtest/gtest.h>

#include <boost/property_tree/ptree.hpp>

#include <string>
#include <vector>

using ferun::core::Vector;
using ferun::gui::List;
using ferun::gui::ListItem;
using ferun::input::Event;

namespace {

// Writes down every list message as "Kind:item name".
struct ListRecorder : ferun::gui::ListListener {
    void note(const std::string& kind, const ListItem& item) { log.push_back(kind + ":" + item.getName()); }
    void onMessage(const ferun::gui::ListScrolledMessage&) override { log.push_back("Scrolled"); }
    void onMessage(const ferun::gui::ListItemsSwappedMessage& m) override
    {
        log.push_back("Swapped:" + m.item.getName() + "," + m.other.getName());
    }
    void onMessage(const ferun::gui::ListItemSelectedMessage& m) override { note("Selected", m.item); }
    void onMessage(const ferun::gui::ListItemDeselectedMessage& m) override { note("Deselected", m.item); }
    void onMessage(const ferun::gui::ListItemRemovedMessage& m) override { note("Removed", m.item); }
    void onMessage(const ferun::gui::ListItemAddedMessage& m) override { note("Added", m.item); }

    std::vector<std::string> take()
    {
        std::vector<std::string> taken = std::move(log);
        log.clear();
        return taken;
    }
    std::vector<std::string> log;
};

// A 200 by 60 list at (0, 0) under the root with five labeled items A to E, 30 high.
struct ListFixture : ferun::test::GUIHarness {
    ListFixture() : list(nullptr)
    {
        video.getCore().getColorManager().setFromDirectory(GUI_DATA_DIRECTORY "/Core/Colors");
        // The surfaces, bars and frames are drawn with the game's GUI textures.
        video.getVideo().getTextureManager().addDirectory(GUI_DATA_DIRECTORY "/Video/Textures");
        gui->getBlueprintManager().addDirectory(GUI_DATA_DIRECTORY "/GUI/Blueprints");
        gui->getBlueprintManager().loadAll(1);
        list = std::make_unique<List>(*gui);
        list->setPreferredSize(Vector(200, 60, 0, 1));
        list->getListListeners().add(recorder);
        for (const char* name : {"A", "B", "C", "D", "E"}) {
            auto item = std::make_unique<ferun::gui::LabeledListItem>(*gui);
            item->setName(name);
            item->setPreferredSize(Vector(100, 30, 0, 1));
            list->addItem(std::move(item));
        }
        gui->addChild(*list);
        gui->rearrange();
        recorder.take();
    }
    ~ListFixture()
    {
        list->removeFromParent();
        list.reset();
    }

    std::vector<std::string> ids() const
    {
        std::vector<std::string> result;
        for (std::uint32_t index = 0; index < list->getItemCount(); ++index) {
            result.push_back(list->getItem(index).getName() + std::to_string(list->getItem(index).getID()));
        }
        return result;
    }

    std::unique_ptr<List> list;
    ListRecorder recorder;
};

} // namespace

TEST(List, SelectionScrollsIntoViewAndReportsInOrder)
{
    ListFixture fixture;
    List& list = *fixture.list;
    ferun::gui::ScrollBar& bar = *list.getVerticalScrollBar();
    ASSERT_EQ(bar.getPage(), 60u);
    ASSERT_EQ(bar.getTotal(), 150u);
    EXPECT_EQ(list.getItemsInView().size(), 3u);

    list.selectItem(3u, true);
    EXPECT_EQ(bar.getPosition(), 60u);
    EXPECT_EQ(list.getFirstVisibleIndex(), 1u);
    EXPECT_NE(list.getItem(3).getHighlight(), nullptr);
    list.selectItem(0u, true);
    EXPECT_EQ(bar.getPosition(), 0u);
    EXPECT_EQ(fixture.recorder.take(), (std::vector<std::string>{"Scrolled", "Selected:D", "Scrolled",
                                                                 "Deselected:D", "Selected:A"}));
    // None after A reports A; B after none reports A again.
    list.selectItem(nullptr, true);
    list.selectItem("B", true);
    EXPECT_EQ(fixture.recorder.take(), (std::vector<std::string>{"Deselected:A", "Deselected:A", "Selected:B"}));
    // Disabled items are not selected.
    list.getItem(2).setEnabled(false);
    list.selectItem(2u, true);
    EXPECT_EQ(list.getSelectedItem(), &list.getItem(1));
    EXPECT_TRUE(fixture.recorder.take().empty());
    try {
        list.selectItem(9u, true);
        ADD_FAILURE() << "a bad index was selected";
    } catch (const ferun::core::Exception& exception) {
        EXPECT_NE(std::string(exception.what()).find("Invalid item ID \"9\"."), std::string::npos);
    }
    // Scrolling by the wheel moves the items in view.
    fixture.moveTo(50, 20);
    Event wheel;
    wheel.type = Event::Scrolled;
    wheel.scroll = Vector(0, -1, 0, 1);
    fixture.send(wheel);
    EXPECT_EQ(bar.getPosition(), 40u);
    EXPECT_EQ(list.getItemsInView().front(), &list.getItem(1));
}

TEST(List, RemovingAndClearingForgetTheItems)
{
    ListFixture fixture;
    List& list = *fixture.list;
    list.selectItem("C", false);
    ListItem& c = list.getItem(2);
    list.removeItem(c);
    EXPECT_EQ(fixture.ids(), (std::vector<std::string>{"A0", "B1", "D2", "E3"}));
    EXPECT_EQ(list.getSelectedItem(), nullptr);
    EXPECT_EQ(list.getLastTouchedItem(), nullptr);
    EXPECT_EQ(fixture.recorder.take(), (std::vector<std::string>{"Scrolled", "Removed:C"}));
    // An item of another list is refused.
    ListItem stranger(*fixture.gui);
    stranger.setID(1);
    EXPECT_THROW(list.removeItem(stranger), ferun::core::Exception);

    list.selectItem("D", true);
    fixture.recorder.take();
    list.clear();
    EXPECT_EQ(list.getItemCount(), 0u);
    EXPECT_EQ(list.getSelectedItem(), nullptr);
    EXPECT_EQ(list.getLastTouchedItem(), nullptr);
    EXPECT_TRUE(list.getItemsInView().empty());
    // No message for cleared items, and none later naming them.
    list.selectItem(nullptr, true);
    EXPECT_TRUE(fixture.recorder.take().empty());
    fixture.gui->clearDeletionQueue();
}

TEST(List, ItemLayoutFromTheBlueprintKeys)
{
    ListFixture fixture;
    List& list = *fixture.list;
    list.deserializeNode({"minItemHeight", boost::property_tree::ptree("44")});
    EXPECT_EQ(list.getItem(0).getMinSize().y, 0);
    list.deserializeNode({"itemSpacing", boost::property_tree::ptree("3")});
    EXPECT_EQ(list.getItem(0).getContent()->getNearMargin().y, 3);
    EXPECT_EQ(list.getItem(4).getContent()->getFarMargin().y, 3);
    auto late = std::make_unique<ListItem>(*fixture.gui);
    ListItem& added = *late;
    list.addItem(std::move(late));
    EXPECT_EQ(added.getMinSize().y, 44);
    EXPECT_EQ(added.getID(), 5u);
    EXPECT_THROW(list.deserializeNode({"itemSpacing", boost::property_tree::ptree("many")}), std::exception);
}

TEST(List, PressesSelectAndDragsReorder)
{
    ListFixture fixture;
    List& list = *fixture.list;
    fixture.moveTo(50, 40);
    fixture.button(Event::ButtonPressed);
    fixture.button(Event::ButtonReleased);
    fixture.button(Event::ButtonPressed);
    fixture.button(Event::ButtonReleased);
    EXPECT_EQ(fixture.recorder.take(), (std::vector<std::string>{"Selected:B", "Selected:B"}));

    // Reorderable: A dragged past B and C; the IDs stay the positions and the release selects
    // nothing.
    list.setReorderable(true);
    list.selectItem(nullptr, false);
    fixture.moveTo(50, 10);
    fixture.button(Event::ButtonPressed);
    ASSERT_EQ(list.getDraggedItem(), &list.getItem(0));
    fixture.moveTo(50, 40);
    fixture.moveTo(50, 72);
    EXPECT_EQ(fixture.ids(), (std::vector<std::string>{"B0", "C1", "A2", "D3", "E4"}));
    fixture.button(Event::ButtonReleased);
    EXPECT_EQ(list.getDraggedItem(), nullptr);
    EXPECT_EQ(fixture.recorder.take(), (std::vector<std::string>{"Swapped:A,B", "Swapped:A,C"}));
    EXPECT_EQ(list.getSelectedItem(), nullptr);
}
