#include "Ferun/Core/BlueprintManager.h"
#include "Ferun/Core/ColorManager.h"
#include "Ferun/Core/Core.h"
#include "Ferun/Core/Exception.h"
#include "Ferun/GUI/GUI.h"
#include "Ferun/GUI/ScrollBar.h"
#include "Ferun/GUI/ScrollableContainer.h"
#include "Ferun/Video/TextureManager.h"
#include "Ferun/Video/Video.h"

#include "Support/GUIHarness.h"

#include <gtest/gtest.h>

#include <vector>

using ferun::core::Vector;
using ferun::gui::Component;
using ferun::gui::ScrollBar;
using ferun::input::Event;
using ferun::test::GUIHarness;

namespace {

struct Harness : GUIHarness {
    Harness()
    {
        video.getCore().getColorManager().setFromDirectory(GUI_DATA_DIRECTORY "/Core/Colors");
        // The surfaces, bars and frames are drawn with the game's GUI textures.
        video.getVideo().getTextureManager().addDirectory(GUI_DATA_DIRECTORY "/Video/Textures");
        gui->getBlueprintManager().addDirectory(GUI_DATA_DIRECTORY "/GUI/Blueprints");
        gui->getBlueprintManager().loadAll(1);
    }

    void scroll(float notches)
    {
        Event event;
        event.type = Event::Scrolled;
        event.scroll = Vector(0, notches, 0, 1);
        send(event);
    }
};

struct Positions : ferun::gui::ScrollBarListener {
    void onMessage(const ferun::gui::ScrollBarScrolledMessage& message) override
    {
        seen.push_back(message.scrollBar.getPosition());
    }
    std::vector<std::uint32_t> seen;
};

// A vertical bar of the given thickness and track length at (100, 100) under the root.
struct Bar {
    Bar(Harness& harness, float thickness, float length, std::uint32_t total, std::uint32_t page)
        : bar(*harness.gui)
    {
        bar.setPreferredPosition(Vector(100, 100, 0, 1));
        bar.setPreferredSize(Vector(thickness, length, 0, 1));
        bar.setTotal(total);
        bar.setPage(page);
        bar.getScrollBarListeners().add(positions);
        harness.gui->addChild(bar);
        harness.gui->rearrange();
        bar.updateHandleSize();
    }
    ~Bar() { bar.removeFromParent(); }

    float handleLength() const { return bar.getButton()->getSize().y; }
    float handleOffset() const { return bar.getButton()->getPreferredPosition().y; }

    ScrollBar bar;
    Positions positions;
};

} // namespace

TEST(ScrollBar, HandleFollowsTotalPageAndPosition)
{
    struct Case {
        float thickness, length;
        std::uint32_t total, page, position;
        std::uint32_t clamped;
        float handle, offset;
    };
    const std::vector<Case> cases{
        {10, 200, 1000, 250, 375, 375, 50, 75}, // half the range: half the free track
        {12, 100, 10000, 10, 0, 0, 12, 0},      // never shorter than the bar is thick
        {10, 200, 100, 300, 50, 0, 200, 0},     // everything shown: nothing to scroll
        {10, 200, 1000, 250, 9999, 750, 50, 150},
    };
    Harness harness;
    for (const Case& test : cases) {
        Bar bar(harness, test.thickness, test.length, test.total, test.page);
        bar.bar.setPosition(test.position);
        EXPECT_EQ(bar.bar.getPosition(), test.clamped);
        EXPECT_EQ(bar.handleLength(), test.handle);
        EXPECT_EQ(bar.handleOffset(), test.offset);
    }
}

TEST(ScrollBar, MessagesWheelTrackAndDrag)
{
    Harness harness;
    Bar bar(harness, 10, 200, 1000, 200);
    bar.bar.setPosition(0);
    bar.bar.setPosition(800);
    bar.bar.setPosition(5000);
    EXPECT_EQ(bar.positions.seen, (std::vector<std::uint32_t>{800}));
    bar.bar.setPosition(20);
    bar.bar.scrollBy(-1);
    EXPECT_EQ(bar.bar.getPosition(), 0u);
    bar.bar.scrollBy(1);
    EXPECT_EQ(bar.bar.getPosition(), 40u);

    // The track pressed at 80 % of its length: 800 - 100, and the handle is dragged.
    bar.bar.setPosition(0);
    harness.moveTo(105, 260);
    harness.button(Event::ButtonPressed);
    EXPECT_EQ(bar.bar.getPosition(), 700u);
    EXPECT_TRUE(bar.bar.isDragging());
    // Dragging by 16 units over a free track of 160 moves a tenth of the range of 800.
    harness.moveTo(300, 276);
    EXPECT_EQ(bar.bar.getPosition(), 780u);
    harness.moveTo(300, 276);
    EXPECT_EQ(bar.bar.getPosition(), 780u);
    harness.button(Event::ButtonReleased);
    EXPECT_FALSE(bar.bar.isDragging());
    harness.moveTo(105, 110);
    EXPECT_EQ(bar.bar.getPosition(), 780u);
    EXPECT_THROW(ScrollBar::getScrollingAxisFromName("vertical"), ferun::core::Exception);
}

TEST(ScrollBar, ScrollableContainerShowsBarsOnlyWhenNeededAndTakesTheWheel)
{
    Harness harness;
    ferun::gui::ScrollableContainer outer(*harness.gui);
    outer.setPreferredSize(Vector(200, 100, 0, 1));
    harness.gui->addChild(outer);
    std::vector<std::unique_ptr<Component>> rows;
    for (int index = 0; index < 10; ++index) {
        rows.push_back(std::make_unique<Component>(*harness.gui));
        rows.back()->setPreferredSize(Vector(50, 26, 0, 1));
        outer.getScrollableContent()->addChild(*rows.back());
    }
    harness.gui->rearrange();
    ScrollBar& vertical = *outer.getVerticalScrollBar();
    EXPECT_TRUE(vertical.isVisible());
    EXPECT_FALSE(outer.getHorizontalScrollBar()->isVisible());
    // Ten rows of 26 with gaps of 4: 296 high.
    EXPECT_EQ(vertical.getTotal(), 296u);
    EXPECT_EQ(vertical.getPage(), static_cast<std::uint32_t>(outer.getVisibleContentContainer()->getContent()->getSize().y));
    // One notch down scrolls 40 and moves the content up.
    harness.moveTo(20, 20);
    harness.scroll(-1);
    EXPECT_EQ(vertical.getPosition(), 40u);
    EXPECT_EQ(outer.getScrollableContent()->getPreferredPosition().y, -40);
    harness.scroll(1);
    harness.scroll(1);
    EXPECT_EQ(vertical.getPosition(), 0u);
    // Over a part that takes no input (a caption) and over the container's own space beside the
    // rows the wheel lands on the container itself, and scrolls it.
    rows[0]->setInteractive(false);
    harness.moveTo(20, 20);
    harness.scroll(-1);
    EXPECT_EQ(vertical.getPosition(), 40u);
    harness.moveTo(120, 20);
    harness.scroll(-1);
    EXPECT_EQ(vertical.getPosition(), 80u);
    harness.scroll(1);
    harness.scroll(1);
    EXPECT_EQ(vertical.getPosition(), 0u);
    rows[0]->setInteractive(true);

    // With the bars hidden the content is aligned and the wheel does nothing.
    outer.setHideScrollBars(true);
    outer.updateScrollBars();
    harness.gui->rearrange();
    EXPECT_FALSE(vertical.isVisible());
    harness.scroll(-1);
    EXPECT_EQ(vertical.getPosition(), 0u);
    EXPECT_THROW(ferun::gui::ScrollableContainer::getWheelScrollFromName("Diagonal"), ferun::core::Exception);
    for (auto& row : rows) {
        row->removeFromParent();
    }
    outer.removeFromParent();
}
