#include "Brennix/World/Type/Action.h"
#include "Brennix/World/Type/Actions.h"
#include "Brennix/World/Type/Attribute/Attribute.h"
#include "Brennix/World/Type/ModifierParameters.h"
#include "Brennix/World/Player.h"
#include "Brennix/World/PlayerManager.h"
#include "Brennix/World/Support/TestMap.h"
#include "Brennix/World/Support/TestWorld.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Type/Attribute/GenericAttribute.h"
#include "Brennix/World/Type/Trait/Trait.h"
#include "Brennix/World/Unit/TraitManager.h"
#include "Brennix/World/Type/Unit/TraitType.h"
#include "Brennix/World/Type/Unit/TraitTypeManager.h"
#include "Brennix/World/Type/Trait/Traits.h"
#include "Brennix/World/Unit/Unit.h"
#include "Brennix/World/Unit/UnitManager.h"
#include "Brennix/World/Type/Unit/Weapon.h"
#include "Brennix/World/Type/Unit/UnitType.h"
#include "Brennix/World/Type/Faction/Upgrade.h"
#include "Brennix/World/Type/Faction/UpgradeManager.h"
#include "Brennix/World/Type/Faction/Upgrades.h"
#include "Brennix/World/Parameter/WorldParameters.h"
#include "Ferun/Core/Packet.h"
#include "Ferun/Core/Version.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace brennix::world;
using brennix::test::DataDirectory;
using brennix::test::TestMap;
using brennix::test::TestWorld;

namespace {

// Hears the trait manager's messages.
class TraitLog : public TraitListener {
public:
    explicit TraitLog(World& world) { world.getTraitManager().getListeners().add(*this); }

    void onMessage(const TraitAddedMessage& message) override { lines.push_back("added " + describe(message.getEntity())); }
    void onMessage(const TraitUpdatedMessage& message) override { lines.push_back("updated " + describe(message.getEntity())); }
    void onMessage(const TraitRemovedMessage& message) override { lines.push_back("removed " + describe(message.getEntity())); }

    static std::string describe(const Trait& trait) { return trait.getType().ferun::core::XMLResource::getName(); }

    std::vector<std::string> lines;
};

// A name that shares the presence filter's bit with "Rallied".
std::string sharesRalliedsBit()
{
    for (int suffix = 0;; ++suffix) {
        std::string name = "Steeled" + std::to_string(suffix);
        if (Traits::getPresenceBit(name) == Traits::getPresenceBit("Rallied")) {
            return name;
        }
    }
}

// Every has-trait question about every trait type gets the answer a walk of the holder's
// entries gives: find the first entry of the name, get the first active one.
::testing::AssertionResult answersMatchEntries(const World& world, const Traitable& holder)
{
    for (const TraitType* type : world.getTraitTypeManager().getAll()) {
        const std::string& name = type->ferun::core::XMLResource::getName();
        Trait* first = nullptr;
        Trait* firstActive = nullptr;
        holder.getTraits().forEach([&](Trait& trait) {
            if (trait.getType().ferun::core::XMLResource::getName() != name) {
                return;
            }
            first = first == nullptr ? &trait : first;
            if (firstActive == nullptr && trait.isActive() && holder.isTraitActive(trait)) {
                firstActive = &trait;
            }
        });
        if (holder.getTraits().find(name) != first || holder.getTraits().get(name) != firstActive) {
            return ::testing::AssertionFailure() << "\"" << name << "\" is " << (first == nullptr ? "not " : "")
                                                 << "held, the container says otherwise";
        }
    }
    return ::testing::AssertionSuccess();
}

// A map world with three test trait types: "Drilled" (armour +1 a rank, up to rank 3),
// "Rallied" (stacking, armour +1) and "Hardened" (hitpoints +5), and a fourth, stacking, whose
// name shares Rallied's presence bit.
class TraitTest : public testing::Test {
protected:
    TraitTest()
        : world(makeWorld(data)), map(getWorld(), 6, 5), player(&map.addPlayer("Testers")), enemy(&map.addPlayer("Testers"))
    {
        enemy->setTeam(2);
        player->setTeam(1);
        map.finish();
        getWorld().getWorldParameters().setTurn(5);
        unit = &map.addUnit(1, 1, *player, "Trooper");
    }

    static std::unique_ptr<TestWorld> makeWorld(const DataDirectory& directory)
    {
        directory.write("Traits/Drilled.xml", R"(<trait category="Buff" rankMax="3">
	<modifiers><modifier><effects><armor addMin="1" addMax="4"/></effects></modifier></modifiers>
</trait>)");
        directory.write("Traits/Rallied.xml", R"(<trait category="Buff" stacking="1">
	<modifiers><modifier><effects><armor add="1"/></effects></modifier></modifiers>
</trait>)");
        directory.write("Traits/Hardened.xml", R"(<trait category="Buff">
	<modifiers><modifier><effects><hitpointsMax add="5"/></effects></modifier></modifiers>
</trait>)");
        directory.write("Traits/" + sharesRalliedsBit() + ".xml", R"(<trait category="Buff" stacking="1"/>)");
        return TestMap::makeWorld(directory);
    }

    World& getWorld() const { return world->get(); }
    const TraitType& type(const std::string& name) const { return getWorld().getTraitTypeManager().get(name); }
    Trait& add(Traitable& holder, const std::string& name, Player* source, double duration = 0.0, std::int32_t rank = 0) const
    {
        return holder.getTraits().add(std::make_unique<Trait>(getWorld(), type(name), source, duration, rank));
    }

    DataDirectory data;
    std::unique_ptr<TestWorld> world;
    TestMap map;
    Player* player;
    Player* enemy;
    Unit* unit = nullptr;
};

TEST_F(TraitTest, OnlyTheStrongestTraitOfANonStackingTypeCountsPerSide)
{
    struct Case {
        const char* name;
        // (rank, duration, enemy source) of each trait in the order added.
        std::vector<std::tuple<std::int32_t, double, bool>> traits;
        // Indices of the traits that count, in the order listed.
        std::vector<std::size_t> active;
    };
    const std::vector<Case> cases = {
        {"higher rank wins", {{0, 0.0, false}, {2, 3.0, false}, {1, 0.0, false}}, {1}},
        {"more turns left wins at equal rank", {{1, 2.0, false}, {1, 5.0, false}}, {1}},
        {"permanent beats timed at equal rank", {{1, 9.0, false}, {1, 0.0, false}}, {1}},
        {"first wins at equal strength", {{1, 0.0, false}, {1, 0.0, false}}, {0}},
        {"allied and enemy both count, allied first", {{0, 0.0, true}, {1, 0.0, false}}, {1, 0}},
    };
    for (const Case& test : cases) {
        Unit& holder = map.addUnit(3, 3, *player, "Trooper");
        std::vector<Trait*> traits;
        for (const auto& [rank, duration, fromEnemy] : test.traits) {
            traits.push_back(&add(holder, "Drilled", fromEnemy ? enemy : player, duration, rank));
        }
        std::vector<Trait*> expected;
        for (const std::size_t index : test.active) {
            expected.push_back(traits[index]);
        }
        EXPECT_EQ(holder.getTraits().getActiveTraits(player), expected) << test.name;
        // Without a player every trait is allied: one winner.
        EXPECT_EQ(holder.getTraits().getActiveTraits(nullptr).size(), 1u) << test.name;
        holder.getTraits().clear();
        map.tile(3, 3).setUnit(nullptr);
        getWorld().getUnitManager().take(holder.getID());
    }
}

TEST_F(TraitTest, StackingTraitsAllCountInTheAttributeRule)
{
    add(*unit, "Rallied", player);
    add(*unit, "Rallied", player);
    add(*unit, "Drilled", player, 0.0, 3);
    add(*unit, "Drilled", player, 0.0, 1);
    // 2 from the stacking type, 4 from the strongest drilled trait at its full rank.
    EXPECT_DOUBLE_EQ(unit->getAttributeValue<attribute::Armor>(0.0), 6.0);
    EXPECT_EQ(unit->getTraits().getActiveTraits(player).size(), 3u);
}

TEST_F(TraitTest, FoldsFindTheKindsOfEveryTraitHeldThroughRemovalsReadsAndJoins)
{
    Unit& holder = map.addUnit(3, 3, *player, "Trooper");
    add(holder, "Hardened", player);
    EXPECT_DOUBLE_EQ(holder.getAttributeValue<attribute::Armor>(0.0), 0.0);
    add(holder, "Rallied", player);
    EXPECT_DOUBLE_EQ(holder.getAttributeValue<attribute::Armor>(0.0), 1.0) << "a trait that joins brings its kinds";
    add(holder, "Drilled", player, 0.0, 3);
    holder.getTraits().remove("Rallied");
    EXPECT_DOUBLE_EQ(holder.getAttributeValue<attribute::Armor>(0.0), 4.0) << "one that leaves takes no other's";

    // Entries read into a unit that held no trait with armour.
    ferun::core::Packet packet;
    holder.getTraits().serialize(packet, 1);
    holder.getTraits().serialize(packet, 2);
    Unit& read = map.addUnit(2, 2, *player, "Trooper");
    EXPECT_DOUBLE_EQ(read.getAttributeValue<attribute::Armor>(0.0), 0.0);
    read.getTraits().deserialize(packet, 1);
    read.getTraits().deserialize(packet, 2);
    ASSERT_TRUE(packet.isValid());
    EXPECT_DOUBLE_EQ(read.getAttributeValue<attribute::Armor>(0.0), 4.0) << "the entries read count";
    add(read, "Hardened", player);
    EXPECT_DOUBLE_EQ(read.getAttributeValue<attribute::Armor>(0.0), 4.0)
        << "a trait that joins after a read keeps the read ones' kinds";
}

TEST_F(TraitTest, RequiredUpgradesDecideWhetherATraitWorks)
{
    const Upgrade& smelting = getWorld().getUpgradeManager().get("Alpha/Smelting");
    const Upgrade& ballistics = getWorld().getUpgradeManager().get("Alpha/Ballistics");
    Trait& trait = add(*unit, "Drilled", player);
    trait.setRequiredUpgrades({&smelting, &ballistics});
    EXPECT_FALSE(trait.isActive());
    EXPECT_EQ(unit->getTraits().get("Drilled"), nullptr);
    EXPECT_EQ(unit->getTraits().find("Drilled"), &trait);
    player->getUpgrades().add(ballistics);
    EXPECT_TRUE(trait.isActive()) << "either upgrade is enough";
    EXPECT_EQ(unit->getTraits().get("Drilled"), &trait);

    Trait& sourceless = add(*unit, "Rallied", nullptr);
    sourceless.setRequiredUpgrades({&smelting});
    EXPECT_TRUE(sourceless.isActive());
    Trait& fromAction = add(*unit, "Rallied", enemy);
    fromAction.setRequiredUpgrades({&smelting});
    EXPECT_FALSE(fromAction.isActive());
    unit->setTypeAndPlayer(unit->getType(), *player);
    fromAction.setSourceAction(unit->getActions().getIdle());
    EXPECT_TRUE(fromAction.isActive()) << "a trait of an action works without the upgrades";
    fromAction.setSourceAction(nullptr);
}

TEST_F(TraitTest, RemovingByNameTakesTheOlderTraitAndTheLastHolderQueuesIt)
{
    TraitLog log(getWorld());
    Trait& older = add(*unit, "Drilled", enemy);
    Trait& newer = add(*unit, "Drilled", player);
    unit->getTraits().remove("Drilled");
    EXPECT_EQ(unit->getTraits().find("Drilled"), &newer);
    EXPECT_TRUE(getWorld().getTraitManager().isQueuedForRemoval(older));

    // A shared trait stays while another holder keeps it.
    Unit& other = map.addUnit(2, 2, *player, "Trooper");
    other.getTraits().addShared(newer);
    unit->getTraits().remove(newer);
    EXPECT_FALSE(getWorld().getTraitManager().isQueuedForRemoval(newer));
    EXPECT_EQ(newer.getHolders(), std::vector<Traitable*>{&other});
    getWorld().updateManagers();
    EXPECT_EQ(log.lines, (std::vector<std::string>{"added Drilled", "added Drilled", "removed Drilled"}));
}

TEST_F(TraitTest, ATemporaryScopeRegistersAndRemovesNothing)
{
    TraitLog log(getWorld());
    const std::size_t before = getWorld().getTraitManager().getAllocatedSize();
    {
        World::TemporaryScope scope(getWorld());
        Trait& parked = add(*unit, "Rallied", player);
        EXPECT_EQ(parked.getID(), ferun::core::Entity::noID);
        EXPECT_EQ(unit->getTraits().get("Rallied"), &parked);
        unit->getTraits().remove(parked);
        EXPECT_FALSE(getWorld().getTraitManager().isQueuedForRemoval(parked));
    }
    EXPECT_EQ(getWorld().getTraitManager().getAllocatedSize(), before);
    EXPECT_TRUE(log.lines.empty());
}

TEST_F(TraitTest, TraitsCountDownInTheirSourcePlayersTurns)
{
    TraitLog log(getWorld());
    Trait& timed = add(*unit, "Drilled", player, 2.0);
    Trait& permanent = add(*unit, "Rallied", player);
    Trait& enemies = add(*unit, "Rallied", enemy, 1.0);
    getWorld().getTraitManager().processTurn(*player);
    EXPECT_EQ(timed.getElapsed(), 0u) << "not in the turn it was made";

    getWorld().getWorldParameters().setTurn(6);
    getWorld().getTraitManager().processTurn(*player);
    EXPECT_EQ(timed.getElapsed(), 1u);
    EXPECT_EQ(permanent.getElapsed(), 0u);
    EXPECT_EQ(enemies.getElapsed(), 0u) << "only the source player's turn counts";
    timed.update(0.0);

    getWorld().getWorldParameters().setTurn(7);
    getWorld().getTraitManager().processTurn(*player);
    EXPECT_EQ(unit->getTraits().find("Drilled"), nullptr);
    EXPECT_TRUE(timed.getHolders().empty());
    getWorld().updateManagers();
    EXPECT_EQ(log.lines, (std::vector<std::string>{"added Drilled", "added Rallied", "added Rallied", "updated Drilled",
                                                   "removed Drilled"}));
}

TEST_F(TraitTest, NamesShowTheRankAndTheTurnsLeft)
{
    const std::string drilled = static_cast<const Hintable&>(type("Drilled")).getName();
    const std::string rallied = static_cast<const Hintable&>(type("Rallied")).getName();
    Trait& ranked = add(*unit, "Drilled", player, 0.0, 0);
    EXPECT_EQ(ranked.getName(), drilled + " 1");
    EXPECT_DOUBLE_EQ(ranked.getRankFraction(), 0.0);
    Trait& timed = add(*unit, "Rallied", player, 1.5);
    EXPECT_EQ(timed.getName(), rallied + " (1.5 turns)");
    EXPECT_DOUBLE_EQ(timed.getRankFraction(), -1.0);
    Trait& last = add(*unit, "Rallied", player, 1.0);
    EXPECT_EQ(last.getName(), rallied + " (1 turn)");
    EXPECT_EQ(last.getStyleKey(*unit), "GUI/Buff") << "a buff that is not the unit's own shows coloured";
}

TEST_F(TraitTest, RecordsFollowTheirVersions)
{
    const Upgrade& smelting = getWorld().getUpgradeManager().get("Alpha/Smelting");
    Trait& trait = add(*unit, "Drilled", player, 4.0, 2);
    trait.setRequiredUpgrades({&smelting});
    trait.setSourceUnit(unit);
    trait.setRemoveOnSourceDeath(true);
    const auto write = [&](const std::string& version) {
        ferun::core::Packet packet;
        for (int pass = 1; pass <= 3; ++pass) {
            getWorld().setSerializerState(pass, ferun::core::Version(version));
            trait.serialize(packet);
        }
        return packet;
    };
    struct Case {
        const char* version;
        std::uint32_t creationTurn;
        Unit* sourceUnit;
    };
    for (const Case& test : {Case{"1.7.6", 5, unit}, Case{"1.5.0", 0, unit}, Case{"1.3.3", 0, nullptr}}) {
        ferun::core::Packet packet = write(test.version);
        Trait read(getWorld());
        for (int pass = 1; pass <= 3; ++pass) {
            getWorld().setSerializerState(pass, ferun::core::Version(test.version));
            read.deserialize(packet);
        }
        ASSERT_TRUE(packet.isValid()) << test.version;
        EXPECT_EQ(packet.getRemainingSize(), 0u) << test.version;
        EXPECT_EQ(&read.getType(), &trait.getType());
        EXPECT_EQ(read.getRank(), 2);
        EXPECT_EQ(read.getRankMax(), 3);
        EXPECT_EQ(read.getDuration(), 4.0);
        EXPECT_TRUE(read.isRemovedOnSourceDeath());
        EXPECT_EQ(read.getRequiredUpgrades(), std::vector<const Upgrade*>{&smelting});
        EXPECT_EQ(read.getSourcePlayer(), player);
        EXPECT_EQ(read.getCreationTurn(), test.creationTurn) << test.version;
        EXPECT_EQ(read.getSourceUnit(), test.sourceUnit) << test.version;
    }
    // A cut record leaves the trait as it was.
    ferun::core::Packet cut;
    const ferun::core::Packet whole = write("1.7.6");
    cut.encodeData(whole.getData().data(), 9);
    Trait read(getWorld());
    getWorld().setSerializerState(1, ferun::core::Version("1.7.6"));
    read.deserialize(cut);
    EXPECT_FALSE(cut.isValid());
    EXPECT_EQ(read.findType(), nullptr);
}

TEST_F(TraitTest, HasTraitAnswersFollowEveryWayATraitComesAndGoes)
{
    const std::string steeled = sharesRalliedsBit();
    Unit& holder = map.addUnit(3, 3, *player, "Trooper");
    Traits& traits = holder.getTraits();
    const auto check = [this](const Traitable& which, const char* step) {
        EXPECT_TRUE(answersMatchEntries(getWorld(), which)) << step;
    };
    check(holder, "the type's own traits");

    // Two of one name and one of another name with the same bit: each leaves in turn.
    add(holder, "Rallied", player);
    add(holder, "Rallied", player);
    Trait& steel = add(holder, steeled, player);
    check(holder, "added");
    traits.remove("Rallied");
    EXPECT_NE(traits.get("Rallied"), nullptr) << "the other trait of the name stays";
    traits.remove(steel);
    EXPECT_NE(traits.get("Rallied"), nullptr) << "a name that shares the bit of one that left stays";
    EXPECT_EQ(traits.find(steeled), nullptr);
    check(holder, "removed");
    Trait& kept = add(holder, steeled, player);
    traits.remove("Rallied");
    EXPECT_EQ(traits.find(steeled), &kept);
    check(holder, "removed by name");

    // Shared with another holder; an action's traits leave with the action.
    Unit& other = map.addUnit(2, 2, *player, "Trooper");
    other.getTraits().addShared(kept);
    check(other, "shared");
    auto fromAction = std::make_unique<Trait>(getWorld(), type("Drilled"), player);
    fromAction->setSourceAction(holder.getActions().getIdle());
    traits.add(std::move(fromAction));
    check(holder, "from an action");
    traits.removeBySourceAction(*holder.getActions().getIdle());
    EXPECT_EQ(traits.find("Drilled"), nullptr);
    check(holder, "the action's traits removed");

    // A timed trait expires in its source player's turns.
    add(holder, "Hardened", player, 1.0);
    getWorld().getWorldParameters().setTurn(6);
    getWorld().getTraitManager().processTurn(*player);
    getWorld().getWorldParameters().setTurn(7);
    getWorld().getTraitManager().processTurn(*player);
    EXPECT_EQ(traits.find("Hardened"), nullptr);
    check(holder, "expired");

    // A preview: copies of the unit and its weapons, and traits parked on the world that come
    // and go on the copy.
    {
        World::TemporaryScope scope(getWorld());
        Unit copy(getWorld(), nullptr, nullptr);
        copy.copyForPreview(holder, holder.getTile());
        check(copy, "a preview copy");
        EXPECT_EQ(copy.getTraits().find(steeled), nullptr);
        for (const Weapon* weapon : copy.getWeapons()) {
            check(*weapon, "a preview copy's weapon");
        }
        Trait& parked = add(copy, "Hardened", player);
        EXPECT_EQ(copy.getTraits().get("Hardened"), &parked);
        check(copy, "parked");
        copy.getTraits().remove(parked);
        check(copy, "parked and removed");
    }
    check(holder, "the scope ended");

    // The type's traits replace the others; a cleared container takes new ones.
    holder.setTypeAndPlayer(holder.getType(), *player);
    check(holder, "the type's traits again");
    traits.clear();
    check(holder, "cleared");
    add(holder, "Drilled", player);
    add(holder, "Rallied", player, 0.0);
    check(holder, "added after a clear");

    // Read back into another unit, which held other traits (a whole saved game loads each
    // holder's entries this way).
    ferun::core::Packet packet;
    traits.serialize(packet, 1);
    traits.serialize(packet, 2);
    Unit& read = map.addUnit(1, 3, *player, "Trooper");
    add(read, steeled, player);
    read.getTraits().deserialize(packet, 1);
    read.getTraits().deserialize(packet, 2);
    ASSERT_TRUE(packet.isValid());
    EXPECT_NE(read.getTraits().get("Rallied"), nullptr);
    EXPECT_EQ(read.getTraits().find(steeled), nullptr) << "the entries read replace those held";
    check(read, "read");
}

TEST_F(TraitTest, ContainerRecordsNameTheirTraitsAndRejectUnknownIds)
{
    Trait& drilled = add(*unit, "Drilled", player);
    Trait& rallied = add(*unit, "Rallied", player);
    ferun::core::Packet packet;
    unit->getTraits().serialize(packet, 1);
    unit->getTraits().serialize(packet, 2);
    Unit& other = map.addUnit(2, 2, *player, "Trooper");
    other.getTraits().deserialize(packet, 1);
    other.getTraits().deserialize(packet, 2);
    ASSERT_TRUE(packet.isValid());
    EXPECT_EQ(other.getTraits().find("Drilled"), &drilled);
    EXPECT_EQ(other.getTraits().find("Rallied"), &rallied);
    EXPECT_EQ(drilled.getHolders().size(), 2u);

    ferun::core::Packet bad;
    bad.encode(std::uint32_t{1});
    bad.encode(std::string("Drilled"));
    bad.encode(std::uint32_t{4000});
    other.getTraits().deserialize(bad, 2);
    EXPECT_FALSE(bad.isValid());
    ferun::core::Packet huge;
    huge.encode(std::uint32_t{0xFFFFFFF0u});
    other.getTraits().deserialize(huge, 2);
    EXPECT_FALSE(huge.isValid());
}

} // namespace
