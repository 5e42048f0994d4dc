#include "Ferun/Core/Listenable.h"
#include "Ferun/Core/Listener.h"
#include "Ferun/Core/Listeners.h"
#include "Ferun/Core/Message.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <functional>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

// Counts every allocation of this program, so that a test can show that a send allocates
// nothing. All forms that pair with each other are replaced together, so the sanitizers
// see matching allocation and release calls.
namespace {
std::atomic<long> allocationCount{0};
}

void* operator new(std::size_t size)
{
    ++allocationCount;
    if (void* memory = std::malloc(size == 0 ? 1 : size)) {
        return memory;
    }
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return ::operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    ++allocationCount;
    return std::malloc(size == 0 ? 1 : size);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return ::operator new(size, tag); }
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete[](void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete(void* memory, const std::nothrow_t&) noexcept { std::free(memory); }
void operator delete[](void* memory, const std::nothrow_t&) noexcept { std::free(memory); }

namespace {

using ferun::core::Listenable;
using ferun::core::Listener;
using ferun::core::Listeners;
using ferun::core::Message;

class PingListener;

struct PingMessage : Message<PingListener> {
    int number = 0;
};
struct PongMessage : Message<PingListener> {};
// Reaches the PingMessage overload through its base.
struct LoudPingMessage : PingMessage {};

class PingListener : public Listener {
public:
    virtual void onMessage(const PongMessage&) {}
    virtual void onMessage(const PingMessage&) {}
};

class OtherListener;
struct OtherMessage : Message<OtherListener> {};
class OtherListener : public Listener {
public:
    virtual void onMessage(const OtherMessage&) {}
};

using Journal = std::vector<std::string>;

// Writes "<name>:<message>" for every call and then runs its optional action.
class Recorder : public PingListener {
public:
    Recorder(Journal& journal, std::string name) : journal(&journal), name(std::move(name)) {}

    void onMessage(const PingMessage& message) override
    {
        journal->push_back(name + ":" + std::to_string(message.number));
        if (onPing) {
            onPing(message);
        }
    }
    void onMessage(const PongMessage&) override { journal->push_back(name + ":pong"); }

    Journal* journal;
    std::string name;
    std::function<void(const PingMessage&)> onPing;
};

class Publisher : public Listenable<PingListener> {
public:
    void ping(int number)
    {
        PingMessage message;
        message.number = number;
        getListeners().send(message);
    }
};

class ListenerTest : public testing::Test {
protected:
    Recorder& make(const std::string& name)
    {
        owned.push_back(std::make_unique<Recorder>(journal, name));
        return *owned.back();
    }

    // Who hears a send now, in order.
    Journal heard(int number = 9)
    {
        journal.clear();
        publisher.ping(number);
        Journal result;
        result.swap(journal);
        return result;
    }

    Journal journal;
    Publisher publisher;
    std::vector<std::unique_ptr<Recorder>> owned;
};

TEST_F(ListenerTest, SendReachesTheOverloadOfEachMessageInRegistrationOrder)
{
    EXPECT_EQ(heard(), Journal{}); // no listeners: nothing happens
    Recorder& a = make("A");
    Recorder& b = make("B");
    publisher.getListeners().add(b);
    publisher.getListeners().add(a);
    publisher.getListeners().add(b); // a second add neither moves nor duplicates it
    publisher.ping(1);
    publisher.getListeners().send(PongMessage{});
    LoudPingMessage loud;
    loud.number = 2;
    publisher.getListeners().send(loud);
    EXPECT_EQ(journal, (Journal{"B:1", "A:1", "B:pong", "A:pong", "B:2", "A:2"}));

    publisher.getListeners().remove(b);
    publisher.getListeners().remove(b); // not registered any more: ignored
    EXPECT_EQ(heard(), Journal{"A:9"});
}

// Changes made by handlers, checked by the rest of the send, a nested send, and the next send.
TEST_F(ListenerTest, ChangesDuringASendWaitForTheOutermostSend)
{
    struct Case {
        const char* what;
        std::function<void(ListenerTest&, Recorder& a, Recorder& b, Recorder& c, Recorder& d)> whenBHearsOne;
        Journal during;
        Journal after;
    };
    auto& listeners = publisher.getListeners();
    const std::vector<Case> cases = {
        {"B removes C and adds D",
         [&](ListenerTest&, Recorder&, Recorder&, Recorder& c, Recorder& d) {
             listeners.remove(c);
             listeners.add(d);
         },
         {"A:1", "B:1"}, {"A:9", "B:9", "D:9"}},
        {"B removes itself", [&](ListenerTest&, Recorder&, Recorder& b, Recorder&, Recorder&) { listeners.remove(b); },
         {"A:1", "B:1", "C:1"}, {"A:9", "C:9"}},
        {"B removes and re-adds C, which keeps its place and is still called",
         [&](ListenerTest&, Recorder&, Recorder&, Recorder& c, Recorder&) {
             listeners.remove(c);
             listeners.add(c);
         },
         {"A:1", "B:1", "C:1"}, {"A:9", "B:9", "C:9"}},
        {"B removes and re-adds A, which is not called twice",
         [&](ListenerTest&, Recorder& a, Recorder&, Recorder&, Recorder&) {
             listeners.remove(a);
             listeners.add(a);
         },
         {"A:1", "B:1", "C:1"}, {"A:9", "B:9", "C:9"}},
        {"B adds and removes D, which leaves no trace",
         [&](ListenerTest&, Recorder&, Recorder&, Recorder&, Recorder& d) {
             listeners.add(d);
             listeners.remove(d);
         },
         {"A:1", "B:1", "C:1"}, {"A:9", "B:9", "C:9"}},
        {"B adds registered C and removes unregistered D: nothing changes",
         [&](ListenerTest&, Recorder&, Recorder&, Recorder& c, Recorder& d) {
             listeners.add(c);
             listeners.remove(d);
         },
         {"A:1", "B:1", "C:1"}, {"A:9", "B:9", "C:9"}},
        {"B destroys C, whose entry is skipped without being read",
         [&](ListenerTest&, Recorder&, Recorder&, Recorder&, Recorder&) { owned[2].reset(); },
         {"A:1", "B:1"}, {"A:9", "B:9"}},
        {"B adds D and destroys it in the same send",
         [&](ListenerTest&, Recorder&, Recorder&, Recorder&, Recorder& d) {
             listeners.add(d);
             owned[3].reset();
         },
         {"A:1", "B:1", "C:1"}, {"A:9", "B:9", "C:9"}},
        {"B sends again after removing C and adding D: the inner send changes nothing",
         [&](ListenerTest&, Recorder&, Recorder&, Recorder& c, Recorder& d) {
             listeners.remove(c);
             listeners.add(d);
             publisher.ping(2);
         },
         {"A:1", "B:1", "A:2", "B:2"}, {"A:9", "B:9", "D:9"}},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.what);
        owned.clear();
        journal.clear();
        Recorder& a = make("A");
        Recorder& b = make("B");
        Recorder& c = make("C");
        Recorder& d = make("D");
        for (Recorder* recorder : {&a, &b, &c}) {
            listeners.add(*recorder);
        }
        b.onPing = [&, this](const PingMessage& message) {
            if (message.number == 1) {
                testCase.whenBHearsOne(*this, a, b, c, d);
            }
        };
        publisher.ping(1);
        EXPECT_EQ(journal, testCase.during);
        EXPECT_EQ(heard(), testCase.after);
        // The list is idle again: a change now takes effect at once.
        for (const auto& recorder : owned) {
            if (recorder) {
                listeners.remove(*recorder);
            }
        }
        EXPECT_EQ(heard(), Journal{});
    }
}

TEST_F(ListenerTest, NestedSendsAreDepthFirst)
{
    Recorder& a = make("A");
    Recorder& b = make("B");
    Recorder& c = make("C");
    Recorder& late = make("Late");
    for (Recorder* recorder : {&a, &b, &c}) {
        publisher.getListeners().add(*recorder);
    }
    a.onPing = [&](const PingMessage& message) {
        if (message.number == 1) {
            publisher.getListeners().add(late);
            publisher.ping(2);
        }
    };
    publisher.ping(1);
    // The listener added by the outer send is not called by the nested one either.
    EXPECT_EQ(journal, (Journal{"A:1", "A:2", "B:2", "C:2", "B:1", "C:1"}));
    EXPECT_EQ(heard(), (Journal{"A:9", "B:9", "C:9", "Late:9"}));
}

TEST_F(ListenerTest, SeveralAdditionsDuringASendFollowTheExistingListenersInTheirOrder)
{
    // Enough listeners that a hash of their addresses would scramble them; the order of the
    // add calls is what every later send must keep (it reaches the world's checksum).
    Recorder& a = make("A");
    publisher.getListeners().add(a);
    std::vector<Recorder*> added;
    Journal expected{"A:9"};
    for (int index = 0; index < 40; ++index) {
        added.push_back(&make("L" + std::to_string(index)));
        expected.push_back("L" + std::to_string(index) + ":9");
    }
    a.onPing = [&](const PingMessage&) {
        for (Recorder* recorder : added) {
            publisher.getListeners().add(*recorder);
        }
        // Added and removed again within the send: no trace.
        publisher.getListeners().remove(*added[7]);
        a.onPing = nullptr;
    };
    publisher.ping(1);
    expected.erase(expected.begin() + 8);
    EXPECT_EQ(heard(), expected);
}

TEST_F(ListenerTest, AThrowingHandlerLeavesTheListIdle)
{
    Recorder& a = make("A");
    Recorder& b = make("B");
    Recorder& c = make("C");
    Recorder& d = make("D");
    publisher.getListeners().add(a);
    publisher.getListeners().add(b);
    publisher.getListeners().add(c);
    b.onPing = [&](const PingMessage& message) {
        if (message.number == 1) {
            publisher.getListeners().remove(a);
            publisher.getListeners().add(d);
            publisher.ping(2); // the exception passes through the nested send too
        } else if (message.number == 2) {
            throw std::runtime_error("handler failed");
        }
    };
    EXPECT_THROW(publisher.ping(1), std::runtime_error);
    EXPECT_EQ(journal, (Journal{"A:1", "B:1", "B:2"}));
    b.onPing = nullptr;
    // The deferred changes were applied on the way out, and a change made now is immediate.
    publisher.getListeners().remove(c);
    EXPECT_EQ(heard(), (Journal{"B:9", "D:9"}));
}

TEST_F(ListenerTest, DestroyedListSetsItsListenersFree)
{
    Recorder& a = make("A");
    Publisher other;
    {
        Publisher doomed;
        doomed.getListeners().add(a);
        other.getListeners().add(a);
    }
    journal.clear();
    other.ping(3);
    EXPECT_EQ(journal, Journal{"A:3"});
    other.getListeners().remove(a);
    other.getListeners().add(a);
    owned.clear(); // its destruction touches only the list still alive
    journal.clear();
    other.ping(4);
    EXPECT_EQ(journal, Journal{});
}

TEST_F(ListenerTest, CopiesHearTheSamePublishers)
{
    Recorder& a = make("A");
    Recorder& b = make("B");
    Publisher second;
    publisher.getListeners().add(a);
    second.getListeners().add(b);

    Recorder copy(a);
    copy.name = "Copy";
    EXPECT_EQ(heard(), (Journal{"A:9", "Copy:9"}));

    // Assignment moves the listener from its own lists to those of the other, at their ends.
    Recorder& c = make("C");
    second.getListeners().add(c);
    static_cast<Listener&>(copy) = b;
    EXPECT_EQ(heard(), (Journal{"A:9"}));
    second.ping(5);
    EXPECT_EQ(journal, (Journal{"B:5", "C:5", "Copy:5"}));

    // A copy made during a send joins the list when the send ends.
    std::unique_ptr<Recorder> copiedDuringSend;
    a.onPing = [&](const PingMessage&) {
        if (!copiedDuringSend) {
            copiedDuringSend = std::make_unique<Recorder>(a);
            copiedDuringSend->name = "Copy2";
            copiedDuringSend->onPing = nullptr;
        }
    };
    EXPECT_EQ(heard(), (Journal{"A:9"}));
    EXPECT_EQ(heard(), (Journal{"A:9", "Copy2:9"}));
}

class TwoWayListener : public PingListener, public OtherListener {
public:
    using OtherListener::onMessage;
    using PingListener::onMessage;
    void onMessage(const PingMessage&) override { ++pings; }
    void onMessage(const OtherMessage&) override { ++others; }
    int pings = 0;
    int others = 0;
};

TEST_F(ListenerTest, EachInterfaceOfAListenerRegistersOnItsOwn)
{
    Listenable<OtherListener> otherPublisher;
    {
        TwoWayListener both;
        publisher.getListeners().add(both);
        otherPublisher.getListeners().add(both);
        publisher.getListeners().remove(both);
        publisher.ping(1);
        otherPublisher.getListeners().send(OtherMessage{});
        EXPECT_EQ(both.pings, 0);
        EXPECT_EQ(both.others, 1);
        publisher.getListeners().add(both);
    }
    // Its destruction left both lists; ASan would report a read of the dead listener.
    publisher.ping(2);
    otherPublisher.getListeners().send(OtherMessage{});
}

TEST_F(ListenerTest, SendAllocatesNothing)
{
    // A handler that only counts, so the journal's strings do not allocate.
    class Counter : public PingListener {
    public:
        void onMessage(const PingMessage&) override { ++calls; }
        int calls = 0;
    };
    std::vector<Counter> counters(100);
    for (Counter& counter : counters) {
        publisher.getListeners().add(counter);
    }
    PingMessage message;
    const long before = allocationCount.load();
    for (int round = 0; round < 10; ++round) {
        publisher.getListeners().send(message);
    }
    EXPECT_EQ(allocationCount.load(), before);
    EXPECT_EQ(counters.front().calls, 10);
    EXPECT_EQ(counters.back().calls, 10);
}

} // namespace
