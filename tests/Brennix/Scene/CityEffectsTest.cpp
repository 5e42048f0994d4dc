#include "Brennix/Scene/CityEffects.h"

#include "Brennix/Scene/Effect/Cast.h"
#include "Brennix/World/Action/ActionManager.h"
#include "Brennix/World/Action/City/RiteOfBlood.h"
#include "Brennix/World/Action/City/RiteOfChange.h"
#include "Brennix/World/Action/City/RiteOfPestilence.h"
#include "Brennix/World/Action/City/RiteOfUnholyPleasure.h"
#include "Brennix/World/City/CityManager.h"
#include "Brennix/World/Type/Faction/FactionManager.h"
#include "Ferun/Core/BlueprintManager.h"

#include "Brennix/Scene/Unit/UnitSceneFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <utility>
#include <vector>

namespace {

class CityEffectCasts : public testing::Test, public brennix::test::UnitSceneFixture {
protected:
    // The named rites weigh the buildings of a faction the project's data does not bring: the
    // test's data defines it and them.
    CityEffectCasts() : UnitSceneFixture(writeRiteBuildings) {}

    static void writeRiteBuildings(const brennix::test::DataDirectory& data)
    {
        data.write("Factions/EclipseHalvorenites.xml", "<faction/>");
        for (const char* name : {"Aircraft", "Construction", "Cult", "Food", "Headquarters", "Heroes", "Infantry",
                                 "Influence", "Loyalty", "Research", "Vehicles"}) {
            data.write(std::string("Buildings/EclipseHalvorenites/") + name + ".xml", "<building/>");
        }
    }

    void SetUp() override
    {
        garrison = &addUnit("Testers/Squad", 1, 1, *player);
        // A city of the project's own faction: the test faction has no city type.
        city = getWorld().getCityManager().add(std::make_unique<brennix::world::City>(
            *player, map.tile(1, 1), &getWorld().getFactionManager().get("Alpha")));
        showUnits();
        announce(*garrison);
        effects = std::make_unique<brennix::scene::CityEffects>(*unitScene);
    }

    void TearDown() override { effects.reset(); }

    brennix::world::action::Action& giveCity(const std::string& xml)
    {
        const auto tree = brennix::test::parseXML(xml);
        std::unique_ptr<brennix::world::action::Action> made = getWorld().getActionFactory().create(*tree.begin());
        made->setActor(city);
        brennix::world::action::Action& added = *getWorld().getActionManager().add(std::move(made));
        city->getActions().insert(added);
        return added;
    }

    void addBlueprints(std::initializer_list<const char*> names) const
    {
        for (const std::string name : names) {
            const std::filesystem::path file = blueprintFolder.getPath() / (name + ".xml");
            std::filesystem::create_directories(file.parent_path());
            std::ofstream(file) << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<simpleParticleSystem/>\n";
        }
        componentScene.getBlueprintManager().addDirectory(blueprintFolder.getPath());
        componentScene.getBlueprintManager().loadUnloaded(1);
    }

    // The systems of each cast put on a tile since the last call, once it did its work.
    std::vector<std::uint32_t> takeCasts() const
    {
        std::vector<std::uint32_t> systems;
        for (const auto& placement : unitScene->placed) {
            if (auto* cast = dynamic_cast<brennix::scene::effect::Cast*>(placement.component)) {
                EXPECT_EQ(placement.tile, city->getTile().getID());
                cast->update(0.0);
                systems.push_back(cast->getSystemCount());
            }
        }
        unitScene->placed.clear();
        return systems;
    }

    ferun::test::TempDirectory blueprintFolder;
    std::unique_ptr<brennix::scene::CityEffects> effects;
    brennix::world::Unit* garrison = nullptr;
    brennix::world::City* city = nullptr;
};

TEST_F(CityEffectCasts, RitesAndBlessingsCastOnTheUnitOfTheCitysTile)
{
    using brennix::world::Order;
    const std::uint32_t members = static_cast<std::uint32_t>(getGroup(*garrison).getMembers().size());
    // With the rite's blueprints alone, the rite shows them on each member of the garrison and the
    // blessings, whose blueprints the data lacks, show nothing on them; then the blessings' too.
    addBlueprints({"Effects/InfernalPower", "Effects/InfernalPowerEmitter"});
    for (const bool blessed : {false, true}) {
        if (blessed) {
            addBlueprints({"Effects/TranscendentBliss", "Effects/TranscendentBlissEmitter"});
        }
        for (const auto& [key, shown] : std::vector<std::pair<std::string, bool>>{
                 {"rite", true}, {"ithmereiArrivals", blessed}, {"transcendentBliss", blessed}}) {
            SCOPED_TRACE(key);
            city->setOrder(Order(giveCity("<" + key + "/>"), nullptr));
            EXPECT_EQ(takeCasts(), std::vector<std::uint32_t>{shown ? members : 0u});
        }
    }
    // Any other order of the city shows nothing.
    city->setOrder(Order(giveCity("<tactic/>"), nullptr));
    EXPECT_TRUE(takeCasts().empty());
    // Nor does a rite of a city whose tile holds no unit.
    map.tile(1, 1).setUnit(nullptr);
    EXPECT_NO_THROW(city->setOrder(Order(giveCity("<rite/>"), nullptr)));
    EXPECT_TRUE(takeCasts().empty());
    map.tile(1, 1).setUnit(garrison);
}

template <typename T>
bool isOfClass(const brennix::world::action::Action& action)
{
    return dynamic_cast<const T*>(&action) != nullptr;
}

// Each named rite is an action of its own class and shows what the plain rite shows: with only the
// rite's blueprints at hand, its cast on every member of the garrison.
TEST_F(CityEffectCasts, NamedRitesShowThePlainRite)
{
    using brennix::world::action::Action;
    namespace action = brennix::world::action;
    const std::uint32_t members = static_cast<std::uint32_t>(getGroup(*garrison).getMembers().size());
    addBlueprints({"Effects/InfernalPower", "Effects/InfernalPowerEmitter"});
    for (const auto& [key, kind] : std::vector<std::pair<std::string, bool (*)(const Action&)>>{
             {"riteOfBlood", &isOfClass<action::RiteOfBlood>},
             {"riteOfChange", &isOfClass<action::RiteOfChange>},
             {"riteOfPestilence", &isOfClass<action::RiteOfPestilence>},
             {"riteOfUnholyPleasure", &isOfClass<action::RiteOfUnholyPleasure>}}) {
        SCOPED_TRACE(key);
        Action& rite = giveCity("<" + key + "/>");
        EXPECT_TRUE(kind(rite));
        city->setOrder(brennix::world::Order(rite, nullptr));
        EXPECT_EQ(takeCasts(), std::vector<std::uint32_t>{members});
    }
}

} // namespace
