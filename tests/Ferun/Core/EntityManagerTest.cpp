#include "Ferun/Core/EntityManager.h"

#include "Ferun/Core/Limits.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using ferun::core::Entity;
using ferun::core::EntityManager;

namespace {

// Records its destruction, so a test can see who destroyed which entity and when.
struct Unit : Entity {
    Unit(std::vector<std::string>& log, std::string name) : log(log), name(std::move(name)) {}
    Unit(std::vector<std::string>& log, std::string name, std::uint32_t id)
        : Entity(id), log(log), name(std::move(name))
    {
    }
    ~Unit() override { log.push_back(name); }
    std::vector<std::string>& log;
    std::string name;
};

std::vector<std::uint32_t> ids(const EntityManager<Unit>& manager)
{
    std::vector<std::uint32_t> result;
    for (const Unit* unit : manager.getAll()) {
        result.push_back(unit ? unit->getID() : Entity::noID);
    }
    return result;
}

void expectThrows(const std::function<void()>& action, const std::string& text)
{
    try {
        action();
        ADD_FAILURE() << "no exception, expected " << text;
    } catch (const ferun::core::Exception& exception) {
        const std::string message = exception.what();
        EXPECT_EQ(message.substr(message.size() - std::min(message.size(), text.size() + 2)), ": " + text)
            << message;
    }
}

constexpr std::uint32_t none = Entity::noID;

} // namespace

TEST(EntityManager, IdsAreDenseAndFreedPositionsReused)
{
    std::vector<std::string> destroyed;
    EntityManager<Unit> manager;
    for (const char* name : {"a", "b", "c"}) {
        manager.add(std::make_unique<Unit>(destroyed, name));
    }
    EXPECT_EQ(ids(manager), (std::vector<std::uint32_t>{0, 1, 2}));
    EXPECT_EQ(manager.get(1).name, "b");

    std::unique_ptr<Unit> removed = manager.remove(1);
    ASSERT_TRUE(removed);
    EXPECT_EQ(removed->name, "b");
    EXPECT_TRUE(destroyed.empty()); // The caller owns it now.
    removed.reset();
    EXPECT_EQ(destroyed, (std::vector<std::string>{"b"}));
    expectThrows([&] { manager.get(1); }, "Entity does not exist.");
    EXPECT_EQ(ids(manager), (std::vector<std::uint32_t>{0, none, 2}));

    Unit* d = manager.add(std::make_unique<Unit>(destroyed, "d"));
    EXPECT_EQ(d->getID(), 1u);
    EXPECT_EQ(&manager.get(1), d);
}

TEST(EntityManager, BroughtIdsGrowTheVectorAndLeaveGaps)
{
    std::vector<std::string> destroyed;
    EntityManager<Unit> manager;
    for (const char* name : {"a", "b", "c"}) {
        manager.add(std::make_unique<Unit>(destroyed, name));
    }
    manager.add(std::make_unique<Unit>(destroyed, "far", 5));
    EXPECT_EQ(ids(manager), (std::vector<std::uint32_t>{0, 1, 2, none, none, 5}));
    EXPECT_EQ(manager.add(std::make_unique<Unit>(destroyed, "next"))->getID(), 3u);

    // A taken id: the entity passed in is destroyed, the manager keeps what it had.
    expectThrows([&] { manager.add(std::make_unique<Unit>(destroyed, "twin", 5)); }, "Entity already exists.");
    EXPECT_EQ(destroyed, (std::vector<std::string>{"twin"}));
    EXPECT_EQ(manager.get(5).name, "far");

    // The copy of an entity keeps its id, so it cannot join the same manager.
    Unit copy = manager.get(0);
    EXPECT_EQ(copy.getID(), 0u);
}

TEST(EntityManager, IdsFromOutsideAreCapped)
{
    std::vector<std::string> destroyed;
    EntityManager<Unit> manager;
    const std::uint32_t cap = ferun::core::limits::maxEntityID;
    expectThrows([&] { manager.add(std::make_unique<Unit>(destroyed, "huge", cap + 1)); },
                 "Entity ID " + std::to_string(cap + 1) + " exceeds the limit of " + std::to_string(cap) + ".");
    EXPECT_EQ(destroyed, (std::vector<std::string>{"huge"}));
    EXPECT_TRUE(manager.getAll().empty());

    manager.add(std::make_unique<Unit>(destroyed, "last", cap));
    EXPECT_EQ(manager.getEntities().size(), std::size_t(cap) + 1);
    EXPECT_EQ(manager.get(cap).name, "last");
}

TEST(EntityManager, MissingIdsAreRefusedQuietlyOrLoudly)
{
    std::vector<std::string> destroyed;
    EntityManager<Unit> manager;
    manager.add(std::make_unique<Unit>(destroyed, "a"));
    manager.add(std::make_unique<Unit>(destroyed, "b", 2));
    for (const std::uint32_t id : {1u, 3u, 1000u, none}) {
        expectThrows([&] { manager.get(id); }, "Entity does not exist.");
        EXPECT_EQ(manager.find(id), nullptr) << id;
        EXPECT_EQ(manager.remove(id), nullptr) << id;
    }
    EXPECT_EQ(ids(manager), (std::vector<std::uint32_t>{0, none, 2}));
    EXPECT_TRUE(destroyed.empty());
}

namespace {

// Logs what its owner is told: every way in and out, with the id as it is then.
class WatchedUnits : public EntityManager<Unit> {
public:
    std::vector<std::string> told;

protected:
    void onStored(Unit& unit) override { told.push_back("in " + unit.name + " " + std::to_string(unit.getID())); }
    void onLeft(Unit& unit) override { told.push_back("out " + unit.name + " " + std::to_string(unit.getID())); }
};

} // namespace

TEST(EntityManager, TellsItsOwnerOfEveryEntityStoredAndRemoved)
{
    std::vector<std::string> destroyed;
    WatchedUnits manager;
    manager.add(std::make_unique<Unit>(destroyed, "a"));
    manager.add(std::make_unique<Unit>(destroyed, "b", 3));
    manager.add(std::make_unique<Unit>(destroyed, "c"));
    manager.remove(0).reset();
    EXPECT_EQ(manager.remove(0), nullptr);
    manager.add(std::make_unique<Unit>(destroyed, "d"), 0);
    EXPECT_THROW(manager.add(std::make_unique<Unit>(destroyed, "e"), 3), ferun::core::Exception);
    EXPECT_EQ(manager.told, (std::vector<std::string>{"in a 0", "in b 3", "in c 1", "out a 0", "in d 0"}));
}

TEST(EntityManager, DestroysWhatItOwnsInPositionOrder)
{
    std::vector<std::string> destroyed;
    {
        EntityManager<Unit> manager;
        manager.add(std::make_unique<Unit>(destroyed, "c", 2));
        manager.add(std::make_unique<Unit>(destroyed, "a"));
        manager.add(std::make_unique<Unit>(destroyed, "b"));
    }
    EXPECT_EQ(destroyed, (std::vector<std::string>{"a", "b", "c"}));
}

TEST(EntityManager, LowestFreeIdComesFirstWhateverTheOrderOfRemoval)
{
    std::vector<std::string> destroyed;
    EntityManager<Unit> manager;
    for (int index = 0; index < 8; ++index) {
        manager.add(std::make_unique<Unit>(destroyed, "u" + std::to_string(index)));
    }
    for (const std::uint32_t id : {6u, 2u, 4u}) {
        manager.remove(id);
    }
    // An entity that brings a free id takes it; the heap must not hand it out again.
    manager.add(std::make_unique<Unit>(destroyed, "brought", 2));
    // Removing an empty or missing position changes nothing.
    EXPECT_EQ(manager.remove(2 + 100), nullptr);
    std::vector<std::uint32_t> given;
    for (int index = 0; index < 3; ++index) {
        given.push_back(manager.add(std::make_unique<Unit>(destroyed, "n"))->getID());
    }
    EXPECT_EQ(given, (std::vector<std::uint32_t>{4, 6, 8}));

    // Gaps left by a brought id are free positions too, lowest first.
    manager.add(std::make_unique<Unit>(destroyed, "far", 12));
    given.clear();
    for (int index = 0; index < 4; ++index) {
        given.push_back(manager.add(std::make_unique<Unit>(destroyed, "g"))->getID());
    }
    EXPECT_EQ(given, (std::vector<std::uint32_t>{9, 10, 11, 13}));

    // The same id freed and retaken many times is queued once at a time.
    for (int round = 0; round < 1000; ++round) {
        manager.remove(3);
        manager.add(std::make_unique<Unit>(destroyed, "churn", 3));
    }
    manager.remove(3);
    EXPECT_EQ(manager.add(std::make_unique<Unit>(destroyed, "last"))->getID(), 3u);
}
