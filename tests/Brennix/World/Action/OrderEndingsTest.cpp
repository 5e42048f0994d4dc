#include "Brennix/World/Action/ActionFactory.h"
#include "Brennix/World/Type/Action.h"
#include "Brennix/World/Type/Actions.h"
#include "Brennix/World/Type/ActorType.h"
#include "Brennix/World/Type/City/BuildingTypeManager.h"
#include "Brennix/World/Type/City/CityTypeManager.h"
#include "Brennix/World/Type/Faction/FactionManager.h"
#include "Brennix/World/Type/Unit/UnitTypeManager.h"
#include "Brennix/World/Support/TestMap.h"
#include "Brennix/World/Support/TestWorld.h"
#include "Brennix/World/Unit/Order.h"

#include <boost/property_tree/ptree.hpp>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

using namespace brennix::world;
using brennix::test::DataDirectory;
using brennix::test::TestWorld;

namespace {

// How an order of the action stops being its actor's current one; empty when nothing would end
// it. The actor's queue ends a timed order once its time is up, a production order once its
// production is gathered; a standing order stays until the next order replaces it; an action
// that is never an order (passive, executed at once, a mode of the screen) is refused by the
// queue.
std::string endingOf(const action::Action& action)
{
    if (action.isIdle()) {
        return "idle";
    }
    if (action.isProduction()) {
        return "production";
    }
    if (action.getDurationInSeconds() > 0.0) {
        return "time";
    }
    if (action.isHidden()) {
        return "standing";
    }
    if (action.refusesQueue()) {
        return "never an order";
    }
    return {};
}

// The definition of each kind that cannot be made without one; the others are made bare.
const std::map<std::string, std::string>& definitions()
{
    static const std::map<std::string, std::string> made{
        {"constructBuilding", "<constructBuilding building=\"Alpha/Chapel\"/>"},
        {"constructFeature", "<constructFeature feature=\"ZuboidFungus\"/>"},
        {"constructFortification", "<constructFortification unit=\"Alpha/Bastion\"/>"},
        {"cycleWeapon", "<cycleWeapon weaponSlotNames=\"Rifle Flamer\"/>"},
        {"cycleWeaponOnUse", "<cycleWeaponOnUse weaponSlotNames=\"Rifle Flamer\"/>"},
        {"produceUnit", "<produceUnit unit=\"Alpha/Trooper\"/>"},
    };
    return made;
}

// The project's data, and the building types the rites count that no shipped faction has.
std::unique_ptr<TestWorld> makeWorld(const DataDirectory& directory)
{
    directory.write("Factions/EclipseHalvorenites.xml", "<faction auxiliary=\"1\" walls=\"0\"/>");
    for (const char* type : {"Aircraft", "Construction", "Cult", "Food", "Headquarters", "Heroes", "Infantry", "Influence",
                             "Loyalty", "Research", "Vehicles"}) {
        directory.write(std::string("Buildings/EclipseHalvorenites/") + type + ".xml", "<building/>");
    }
    TestWorld::Options options;
    options.mods = {directory.getPath()};
    return std::make_unique<TestWorld>(options);
}

} // namespace

// Every kind the factory makes, and every action the shipped types give their actors (the built-in
// ones of units and buildings among them), ends in one of the ways the queue knows: a begun order
// that nothing ends would keep its actor from every later order and could hold the turn's end.
TEST(OrderEndings, EveryActionAnActorCanBeOrderedEnds)
{
    DataDirectory data;
    const std::unique_ptr<TestWorld> test = makeWorld(data);
    World& world = test->get();
    const action::ActionFactory& factory = world.getActionFactory();
    ASSERT_GT(factory.getKeys().size(), 300u);
    for (const std::string& key : factory.getKeys()) {
        const auto defined = definitions().find(key);
        std::string definition = defined != definitions().end() ? defined->second : "<" + key + "/>";
        boost::property_tree::ptree tree = brennix::test::parseXML(definition);
        std::unique_ptr<action::Action> action;
        try {
            action = factory.create(*tree.begin());
        } catch (const std::exception& exception) {
            ADD_FAILURE() << key << " cannot be made from " << definition << ": " << exception.what();
            continue;
        }
        EXPECT_NE(endingOf(*action), "") << "nothing ends an order of the kind \"" << key << "\"";
    }

    std::size_t walked = 0;
    const auto walk = [&](const ActorType& type) {
        for (const action::Action* action : type.getActions().getActions()) {
            ++walked;
            EXPECT_NE(endingOf(*action), "")
                << "nothing ends an order of " << action->getData().getName() << " of " << type.getName();
        }
    };
    for (const Faction* faction : world.getFactionManager().getAll()) {
        walk(*faction);
    }
    for (const UnitType* type : world.getUnitTypeManager().getAll()) {
        walk(*type);
    }
    for (const BuildingType* type : world.getBuildingTypeManager().getAll()) {
        walk(*type);
    }
    for (const CityType* type : world.getCityTypeManager().getAll()) {
        walk(*type);
    }
    EXPECT_GT(walked, 100u);
}

// What is never an order stays out of the queue, whoever asks (a client's request reaches the
// same queue): a unit given one would keep it current, and every later order behind it.
TEST(OrderEndings, TheQueueRefusesWhatIsNeverAnOrder)
{
    DataDirectory data;
    const std::unique_ptr<TestWorld> test = brennix::test::TestMap::makeWorld(data);
    brennix::test::TestMap map(test->get(), 8, 8);
    Player& player = map.addPlayer("Alpha");
    Unit& trooper = map.addUnit(3, 3, player, "Alpha/Trooper");
    trooper.setTypeAndPlayer(test->get().getUnitTypeManager().get("Alpha/Trooper"), player);
    map.finish();
    for (const char* name : {"Shop", "Overwatch", "HoldFire", "CycleWeapon"}) {
        action::Action* action = trooper.getActions().find(name);
        ASSERT_NE(action, nullptr) << name;
        trooper.enqueueOrder(Order(*action, &map.tile(3, 4)));
        EXPECT_TRUE(trooper.getOrders().empty()) << name << " was queued";
    }
    trooper.enqueueOrder(Order(*trooper.getActions().getMove(), &map.tile(3, 4)));
    EXPECT_EQ(trooper.getOrders().size(), 1u);
}
