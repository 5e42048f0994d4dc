#include "Ferun/Core/Core.h"
#include "Ferun/Input/EventQueue.h"
#include "Ferun/Input/Input.h"
#include "Ferun/Input/Mouse.h"

#include "Support/TestCore.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

using ferun::core::Vector;
using ferun::input::Event;

namespace {

Event makeEvent(std::int32_t type)
{
    Event event;
    event.type = type;
    return event;
}

Event cursorAt(float x, float y)
{
    Event event = makeEvent(Event::CursorMoved);
    event.position = Vector(x, y, 0, 1);
    return event;
}

bool equal(const Vector& a, const Vector& b) { return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w; }

} // namespace

TEST(EventQueue, DrainDispatchesInOrderAndLeavesTheLastEventCurrent)
{
    ferun::test::TestCore core;
    ferun::input::Input input(core.get());
    ferun::input::EventQueue& queue = input.getEventQueue();
    EXPECT_EQ(queue.getEvent().type, Event::None);
    EXPECT_FALSE(queue.next());

    queue.push(makeEvent(Event::KeyPressed));
    queue.push(makeEvent(Event::Closed));
    queue.push(cursorAt(10, 20));
    std::vector<std::int32_t> seen;
    bool closed = false;
    while (queue.next()) {
        seen.push_back(queue.getEvent().type);
        closed = closed || queue.isClosed();
        // An event pushed during the drain is still dispatched in it.
        if (seen.size() == 1) {
            queue.push(makeEvent(Event::Scrolled));
        }
    }
    EXPECT_EQ(seen, (std::vector<std::int32_t>{Event::KeyPressed, Event::Closed, Event::CursorMoved, Event::Scrolled}));
    EXPECT_TRUE(closed);
    EXPECT_EQ(queue.getPendingCount(), 0u);
    // Outside a drain the queries see the drain's last event.
    EXPECT_EQ(queue.getEvent().type, Event::Scrolled);

    // The next drain starts from the first event again.
    queue.push(makeEvent(Event::Character));
    ASSERT_TRUE(queue.next());
    EXPECT_EQ(queue.getEvent().type, Event::Character);
    EXPECT_FALSE(queue.next());
}

TEST(EventQueue, MouseFollowsCursorEventsOnly)
{
    ferun::test::TestCore core;
    ferun::input::Input input(core.get());
    ferun::input::EventQueue& queue = input.getEventQueue();
    ferun::input::Mouse& mouse = input.getMouse();

    Event scroll = makeEvent(Event::Scrolled);
    scroll.scroll = Vector(0, -1, 0, 1);
    queue.push(cursorAt(800, 600));
    queue.push(scroll);
    queue.push(cursorAt(810, 590));
    ASSERT_TRUE(queue.next());
    // The first movement is measured from the origin.
    EXPECT_TRUE(equal(mouse.getMovement(), Vector(800, 600, 0, 1)));
    ASSERT_TRUE(queue.next());
    EXPECT_TRUE(equal(mouse.getCursorPosition(), Vector(800, 600, 0, 1)));
    EXPECT_TRUE(equal(queue.getEvent().position, Vector(0, 0, 0, 1)));
    ASSERT_TRUE(queue.next());
    EXPECT_TRUE(equal(mouse.getMovement(), Vector(10, -10, 0, 1)));
    EXPECT_FALSE(queue.next());

    // A new scale applies at once, without waiting for the cursor to move.
    mouse.setScale(Vector(0.5f, 0.5f, 0, 1));
    EXPECT_TRUE(equal(mouse.getCursorPosition(), Vector(405, 295, 0, 1)));
    EXPECT_TRUE(equal(mouse.getRawPosition(), Vector(810, 590, 0, 1)));
}
