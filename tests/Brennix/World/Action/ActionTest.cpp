#include "Brennix/World/Type/Action.h"
#include "Brennix/World/Action/ActionListener.h"
#include "Brennix/World/Action/ActionManager.h"
#include "Brennix/World/Action/ActionModel.h"
#include "Brennix/World/Action/ActionTypeManager.h"
#include "Brennix/World/Type/Actions.h"
#include "Brennix/World/Action/GenericAction.h"
#include "Brennix/World/Action/Player/MarkTile.h"
#include "Brennix/World/Action/Skip.h"
#include "Brennix/World/Unit/Item.h"
#include "Brennix/World/Unit/ItemManager.h"
#include "Brennix/World/Type/Unit/ItemType.h"
#include "Brennix/World/Type/Unit/ItemTypeManager.h"
#include "Brennix/World/Unit/Items.h"
#include "Brennix/World/Type/ModifierParameters.h"
#include "Brennix/World/Type/Modifiers.h"
#include "Brennix/World/Player.h"
#include "Brennix/World/Unit/PlayerResources.h"
#include "Brennix/World/Support/TestMap.h"
#include "Brennix/World/Support/TestWorld.h"
#include "Brennix/World/Type/Unit/Target.h"
#include "Brennix/World/Type/Unit/Weapon.h"
#include "Brennix/World/Type/Unit/WeaponType.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Type/Trait/Trait.h"
#include "Brennix/World/Unit/TraitManager.h"
#include "Brennix/World/Unit/Unit.h"
#include "Brennix/World/Type/Unit/UnitType.h"
#include "Brennix/World/Type/Unit/UnitTypeManager.h"
#include "Brennix/World/Parameter/WorldParameters.h"
#include "Ferun/Core/Language.h"
#include "Ferun/Core/Packet.h"
#include "Support/ExceptionChain.h"

#include <boost/property_tree/ptree.hpp>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace brennix::world;
using brennix::test::DataDirectory;
using brennix::test::TestMap;
using brennix::test::TestWorld;
using action::Action;
using action::Actions;

namespace {

// An action kind of the tests: the plain action, read from any element name.
class Ability : public Action {
public:
    using Action::Action;
    Ability(const Ability&) = default;

    void accept(action::ActionListener&) override {}
    std::unique_ptr<Action> clone() const override { return std::make_unique<Ability>(*this); }
};

// A second kind, to tell most-derived classes apart.
class Rally final : public Ability {
public:
    using Ability::Ability;
    Rally(const Rally&) = default;
    std::unique_ptr<Action> clone() const override { return std::make_unique<Rally>(*this); }
};

template <typename Kind = Ability>
std::unique_ptr<Action> define(World& world, const std::string& xml)
{
    auto action = std::make_unique<Kind>(world);
    const auto tree = brennix::test::parseXML(xml);
    action->deserialize(*tree.begin());
    return action;
}

// Counts the action manager's messages.
class Recorder : public action::ActionManagerListener {
public:
    void onMessage(const action::ActionAddedMessage&) override { ++added; }
    void onMessage(const action::ActionUpdatedMessage&) override { ++updated; }
    int added = 0;
    int updated = 0;
};

void setPace(World& world, std::uint32_t pace, std::uint32_t resourceCost = 2)
{
    world.getWorldParameters().getModifierOptions("paces").setActiveByID(pace);
    world.getWorldParameters().getModifierOptions("resourceCosts").setActiveByID(resourceCost);
}

// A world over the project's data and the map types, without a map: definitions only.
class ActionDefinitionTest : public testing::Test {
protected:
    ActionDefinitionTest() : world(makeWorld(data)) { setPace(get(), 2); }

    // The map types and a tonic whose one drink uses it up.
    static std::unique_ptr<TestWorld> makeWorld(const DataDirectory& directory)
    {
        directory.write("Items/Tonic.xml", R"(<item><actions><sleep name="Drink" charges="1"/></actions></item>)");
        directory.write("Units/Bearer.xml", R"(<unit faction="Testers">
	<modifiers><modifier><effects><hitpointsMax add="9"/><itemSlots add="1"/></effects></modifier></modifiers>
</unit>)");
        return TestMap::makeWorld(directory);
    }

    World& get() const { return world->get(); }

    DataDirectory data;
    std::unique_ptr<TestWorld> world;
};

// A unit of the Trooper type whose type carries the actions the test defined first.
class ActionUseTest : public ActionDefinitionTest {
protected:
    ActionUseTest() : map(get(), 5, 4) {}

    void define(const std::string& xml) const
    {
        const UnitType& type = get().getUnitTypeManager().get("Trooper");
        type.getActions().add(::define(get(), xml), type.getActionPrefix());
    }

    template <typename Kind>
    void defineKind(const std::string& xml) const
    {
        const UnitType& type = get().getUnitTypeManager().get("Trooper");
        type.getActions().add(::define<Kind>(get(), xml), type.getActionPrefix());
    }

    Unit& addUnit(const std::string& type = "Trooper")
    {
        if (player == nullptr) {
            player = &map.addPlayer("Testers");
            map.finish();
        }
        Unit& unit = map.addUnit(1, 1, *player, type);
        unit.setTypeAndPlayer(get().getUnitTypeManager().get(type), *player);
        return unit;
    }

    Action& action(const Unit& unit, const std::string& name) const
    {
        Action* found = unit.getActions().find(name);
        EXPECT_NE(found, nullptr) << name;
        return *found;
    }

    TestMap map;
    Player* player = nullptr;
};

} // namespace

// -- Definition --

TEST_F(ActionDefinitionTest, NamesComeFromTheTagTheVariantAndTheNameKey)
{
    auto plain = define(get(), "<foundCity/>");
    EXPECT_EQ(plain->getData().baseName, "FoundCity");
    EXPECT_EQ(plain->getData().getName(), "FoundCity");

    auto variant = std::make_unique<Ability>(get());
    variant->getData().variantName = "Scout";
    const auto tree = brennix::test::parseXML("<addUnit/>");
    variant->deserialize(*tree.begin());
    EXPECT_EQ(variant->getData().getName(), "AddUnit/Scout");
    EXPECT_EQ(variant->getDefaultIcon(), "Icons/Actions/AddUnit/Scout");

    auto named = std::make_unique<Ability>(get());
    named->getData().variantName = "Scout";
    const auto namedTree = brennix::test::parseXML("<addUnit name=\"Drop\"/>");
    named->deserialize(*namedTree.begin());
    EXPECT_EQ(named->getData().baseName, "Drop");
    EXPECT_EQ(named->getData().getName(), "Drop");
}

TEST_F(ActionDefinitionTest, EveryKeyHasItsDefault)
{
    auto action = define(get(), "<plain/>");
    const Action::Data& data = action->getData();
    EXPECT_EQ(data.charges, -1);
    EXPECT_EQ(action->getCharges(), -1);
    EXPECT_EQ(action->getChargesMax(), -1);
    EXPECT_EQ(data.cooldown, 0);
    EXPECT_TRUE(data.costScalesWithPace);
    EXPECT_FALSE(data.costScalesWithCities);
    EXPECT_TRUE(data.selectableActor);
    EXPECT_FALSE(data.selectableTarget);
    EXPECT_TRUE(data.visible);
    EXPECT_EQ(data.interfaceSoundCount, 1u);
    EXPECT_EQ(data.rankMax, -1);
    EXPECT_EQ(data.requiredUpgrade, nullptr);
    EXPECT_EQ(data.beginTargets, nullptr);
    EXPECT_EQ(action->getModel().endFire, 10.0);
    EXPECT_EQ(action->getModel().animationCount, 1u);
    EXPECT_EQ(action->getRank(), 0);
    EXPECT_TRUE(action->isEnabled());
    EXPECT_EQ(action->getCooldown(), 0.0);
    EXPECT_EQ(action->getRankFraction(), -1.0);
}

TEST_F(ActionDefinitionTest, AttributesComeBeforeChildren)
{
    auto targeted = define(get(), "<a selectableTarget=\"0\"><beginTargets><target rangeMax=\"2\"/></beginTargets></a>");
    EXPECT_TRUE(targeted->getData().selectableTarget);
    EXPECT_EQ(targeted->getBeginTarget(0).getRangeMax(), 2u);
    auto self = define(get(), "<a selectableTarget=\"1\"><beginTargets><selfTarget/></beginTargets></a>");
    EXPECT_FALSE(self->getData().selectableTarget);
    // Only the begin targets decide the flag.
    auto ending = define(get(), "<a><endTargets><target/></endTargets></a>");
    EXPECT_FALSE(ending->getData().selectableTarget);
    EXPECT_TRUE(ferun::test::endsWith(ferun::test::messageOf([&] { self->getBeginTarget(1); }),
                                      "Assertion \"data->beginTargets && data->beginTargets->getAll().size() > i\" "
                                      "failed."));
}

TEST_F(ActionDefinitionTest, ChargesAndCooldownFollowTheRank)
{
    struct Case {
        std::string xml;
        int rank;
        int charges;
    };
    for (const Case& entry : std::vector<Case>{
             {"<a chargesMin=\"1\" chargesMax=\"3\" rankMax=\"2\"/>", 0, 1},
             {"<a chargesMin=\"1\" chargesMax=\"3\" rankMax=\"2\"/>", 1, 2},
             {"<a chargesMin=\"1\" chargesMax=\"3\" rankMax=\"2\"/>", 2, 3},
             // Without a rank maximum of at least 1 t is -1: 2 x min - max.
             {"<a chargesMin=\"1\" chargesMax=\"3\"/>", 0, -1},
             {"<a chargesMin=\"1\" chargesMax=\"3\" rankMax=\"0\"/>", 0, -1},
             {"<a chargesMin=\"2\" chargesMax=\"3\" rankMax=\"0\"/>", 0, 1},
             // Only one of the pair: the plain value.
             {"<a charges=\"4\" chargesMax=\"9\"/>", 0, 4},
             // A far rank from hostile data stays within 32 bits.
             {"<a chargesMin=\"0\" chargesMax=\"2000000000\" rankMax=\"1\"/>", 2000000000, 2147483647},
         }) {
        std::string xml = entry.xml;
        xml.insert(xml.size() - 2, " rank=\"" + std::to_string(entry.rank) + "\"");
        auto action = define(get(), xml);
        EXPECT_EQ(action->getChargesMax(), entry.charges) << xml;
        EXPECT_EQ(action->getCharges(), entry.charges) << xml;
    }

    auto cooling = define(get(), "<a rankMax=\"3\" rank=\"1\" cooldownMin=\"1\" cooldownMax=\"4\"/>");
    EXPECT_EQ(cooling->getCooldown(), 2.0);
    auto paced = define(get(), "<a rankMax=\"3\" rank=\"1\" cooldownMin=\"1\" cooldownMax=\"4\" "
                               "cooldownScalesWithPace=\"1\" cooldownRemaining=\"3\"/>");
    setPace(get(), 1); // 0.75: 2 x 0.75 = 1.5, halves round away from zero
    EXPECT_EQ(paced->getCooldown(), 2.0);
    setPace(get(), 0); // 0.5
    EXPECT_EQ(paced->getCooldown(), 1.0);
    // The preset remaining cooldown was scaled by the pace active when it was read.
    EXPECT_EQ(paced->getCooldownRemaining(), 3.0);
    auto preset = define(get(), "<a cooldownScalesWithPace=\"1\" cooldownRemaining=\"3\"/>");
    EXPECT_EQ(preset->getCooldownRemaining(), 1.5);
    // The action's own modifiers change the cooldown.
    auto modified = define(
        get(), "<a cooldown=\"2\"><modifiers><modifier><effects><cooldown add=\"3\"/></effects></modifier></modifiers></a>");
    EXPECT_EQ(modified->getCooldown(), 5.0);
}

TEST_F(ActionDefinitionTest, ModelsSharedCooldownsAndRepeatedKeys)
{
    auto action = define(get(), R"(<a>
        <model><action animation="First" endFire="2"/><action animation="Second" soundCount="0"/></model>
        <sharedCooldowns><action name="Heal"/><action name="Repair"/></sharedCooldowns>
        <modifiers><modifier><effects><oreCost base="1"/></effects></modifier></modifiers>
        <modifiers><modifier><effects><foodCost base="2"/></effects></modifier></modifiers>
        <requiredUpgrade></requiredUpgrade>
    </a>)");
    EXPECT_EQ(action->getModel().animation, "Second");
    EXPECT_EQ(action->getModel().endFire, 10.0);
    EXPECT_EQ(action->getModel().soundCount, 0u);
    EXPECT_EQ(action->getData().sharedCooldowns, (std::vector<std::string>{"Heal", "Repair"}));
    EXPECT_EQ(action->getData().modifiers->getModifiers().size(), 2u);
    EXPECT_EQ(action->getData().requiredUpgrade, nullptr);
    auto empty = define(get(), "<a><model/></a>");
    EXPECT_EQ(empty->getModel().animationSpeed, 1.0);
}

TEST_F(ActionDefinitionTest, BadDefinitionsFailWithTheirMessages)
{
    struct Case {
        std::string xml;
        std::string message;
    };
    for (const Case& entry : std::vector<Case>{
             {"<a useConditionsForVisibility=\"1\"/>", "Invalid node \"useConditionsForVisibility\"."},
             {"<a><model><weapon/></model></a>", "Invalid model type \"weapon\"."},
             {"<a><model><action speed=\"2\"/></model></a>", "Invalid node \"speed\"."},
             {"<a><sharedCooldowns><unit name=\"Heal\"/></sharedCooldowns></a>", "Invalid node \"unit\"."},
             {"<a><beginTargets><area/></beginTargets></a>", "Invalid element \"area\"."},
         }) {
        const std::string message = ferun::test::messageOf([&] { define(get(), entry.xml); });
        EXPECT_TRUE(ferun::test::endsWith(message, entry.message)) << entry.xml << ": " << message;
    }
    auto spelled = define(get(), "<a useConditionsForVisiblity=\"1\"/>");
    EXPECT_TRUE(spelled->getData().useConditionsForVisiblity);
    EXPECT_THROW(define(get(), "<a charges=\"many\"/>"), boost::property_tree::ptree_bad_data);
    EXPECT_THROW(define(get(), "<a><sharedCooldowns><action/></sharedCooldowns></a>"),
                 boost::property_tree::ptree_bad_path);
}

// -- Presentation --

TEST_F(ActionDefinitionTest, NamesShowTheRankAndTheEliteColour)
{
    auto ranked = define(get(), "<sleep rankMax=\"2\" rank=\"1\"/>");
    EXPECT_EQ(ranked->getName(), "Sleep 2/3");
    EXPECT_EQ(ranked->getRankFraction(), 0.5);
    auto elite = define(get(), "<sleep rankMax=\"3\" elite=\"1\"/>");
    EXPECT_EQ(elite->getName(), "<style color='GUI/Elite'/>Sleep 1/4<style color='Default'/>");
    auto unlearned = define(get(), "<sleep rankMax=\"2\" rank=\"-1\"/>");
    EXPECT_EQ(unlearned->getName(), "Sleep");
    EXPECT_EQ(unlearned->getRankFraction(), -0.5);
    auto flat = define(get(), "<sleep rankMax=\"0\"/>");
    EXPECT_EQ(flat->getName(), "Sleep");
    EXPECT_EQ(flat->getRankFraction(), -1.0);

    EXPECT_EQ(flat->getFlavor(), "Even the forges fall silent at times.");
    // A text with a literal percent sign is shown as written.
    EXPECT_EQ(flat->getDescription(), "Rests until woken; the building spends 100% of its time idle.");
    EXPECT_EQ(flat->getProperties(), "Wakes when an enemy comes into view.");
    EXPECT_EQ(flat->getLevelHintKey(), "GUI/LevelableAction");
    EXPECT_EQ(flat->getIcon(), "Icons/Actions/Sleep");
    auto iconic = define(get(), "<unknownKind icon=\"Actions/Star\"/>");
    EXPECT_EQ(iconic->getIcon(), "Icons/Actions/Star");
    EXPECT_EQ(iconic->getFlavor(), "");
    EXPECT_EQ(iconic->getProperties(), "");
    EXPECT_EQ(iconic->getUpkeep(), "");
    EXPECT_EQ(iconic->getLevelHintKey(), "");
    EXPECT_TRUE(iconic->createAreaWeapons().empty());
}

// -- Lists and copies --

TEST_F(ActionDefinitionTest, ACopySharesTheDefinitionAndKeepsItsOwnState)
{
    auto prototype = define(get(), "<a charges=\"2\" cooldownRemaining=\"1\" rank=\"3\" enabled=\"0\"/>");
    std::unique_ptr<Action> copy = prototype->clone();
    EXPECT_EQ(&copy->getData(), &prototype->getData());
    EXPECT_EQ(copy->getID(), ferun::core::Entity::noID);
    EXPECT_EQ(copy->getCharges(), 2);
    EXPECT_EQ(copy->getCooldownRemaining(), 1.0);
    EXPECT_EQ(copy->getRank(), 3);
    EXPECT_FALSE(copy->isEnabled());
    copy->updateCooldown();
    EXPECT_EQ(prototype->getCooldownRemaining(), 1.0);
}

TEST_F(ActionDefinitionTest, TheVisitorReachesTheHandlerOfTheKind)
{
    struct MoveOnly : action::ActionListener {
        void animateAction(const action::Skip&) override { ++skips; }
        int skips = 0;
    } listener;
    action::GenericAction<action::MarkTile> mark(get());
    action::GenericAction<action::Skip> skip(get());
    mark.accept(listener);
    EXPECT_EQ(listener.skips, 0);
    skip.accept(listener);
    EXPECT_EQ(listener.skips, 1);
}

TEST_F(ActionDefinitionTest, PrototypesRegisterOnceUnderTheLock)
{
    Actions actions(get());
    actions.add(define(get(), "<move/>"), "Units/Probe");
    const std::string message =
        ferun::test::messageOf([&] { actions.add(define(get(), "<move/>"), "Units/Probe"); });
    EXPECT_TRUE(ferun::test::endsWith(
        message, "Assertion \"!world.getActionTypeManager().contains(name)\" failed: Units/Probe/Move"))
        << message;
    EXPECT_EQ(actions.getActions().size(), 1u);
    EXPECT_EQ(get().getActionTypeManager().find("Units/Probe/Move"), actions.getActions()[0]);
}

TEST_F(ActionUseTest, ListsAnnounceTheirActionsUnlessInAPreview)
{
    Recorder recorder;
    get().getActionManager().getListeners().add(recorder);
    Unit& unit = addUnit();
    Actions& actions = unit.getActions();
    const int announced = recorder.added;
    EXPECT_EQ(announced, static_cast<int>(actions.getActions().size()));

    auto first = std::make_unique<action::GenericAction<action::Skip>>(get());
    Action* firstSkip = first.get();
    actions.add(std::move(first));
    EXPECT_EQ(actions.getSkip(), firstSkip);
    EXPECT_EQ(get().getActionManager().find(firstSkip->getID()), firstSkip);
    EXPECT_EQ(recorder.added, announced + 1);
    {
        World::TemporaryScope preview(get());
        auto second = std::make_unique<action::GenericAction<action::Skip>>(get());
        Action* secondSkip = second.get();
        actions.add(std::move(second));
        EXPECT_EQ(actions.getSkip(), secondSkip);
        EXPECT_EQ(secondSkip->getID(), ferun::core::Entity::noID);
        EXPECT_EQ(recorder.added, announced + 1);
        // The preview's action dies with the scope: the list lets go of it first.
        std::vector<Action*> kept = actions.release();
        kept.pop_back();
        for (Action* action : kept) {
            actions.insert(*action);
        }
        EXPECT_EQ(actions.getSkip(), firstSkip);
    }
    get().getActionManager().getListeners().remove(recorder);
}

TEST_F(ActionUseTest, AListTravelsInPassTwoAndReadingResetsItsEntries)
{
    Unit& unit = addUnit();
    Actions& actions = unit.getActions();
    ASSERT_NE(actions.getSkip(), nullptr);
    Action* skip = actions.getSkip();

    get().setSerializerState(1, get().getSerializerVersion());
    ferun::core::Packet first;
    actions.serialize(first);
    EXPECT_EQ(first.getSize(), 0u);

    get().setSerializerState(2, get().getSerializerVersion());
    ferun::core::Packet packet;
    packet.encode(std::uint32_t{3});
    packet.encode(static_cast<std::int32_t>(skip->getID()));
    packet.encode(std::int32_t{-1});
    packet.encode(std::int32_t{4000000});
    Actions read(get());
    read.setSkip(unit.getActions().getIdle());
    read.setMove(unit.getActions().getIdle());
    read.deserialize(packet);
    ASSERT_TRUE(packet.isValid());
    EXPECT_EQ(read.getActions(), std::vector<Action*>{skip});
    EXPECT_EQ(read.getSkip(), skip);
    EXPECT_EQ(read.getMove(), nullptr);
    read.release();

    // A count beyond the bytes left is a read error, and the list stays as it was.
    ferun::core::Packet hostile;
    hostile.encode(std::uint32_t{1000000});
    Actions bad(get());
    bad.insert(*skip);
    bad.deserialize(hostile);
    EXPECT_FALSE(hostile.isValid());
    EXPECT_EQ(bad.getActions(), std::vector<Action*>{skip});
    EXPECT_EQ(bad.getSkip(), skip);
    bad.release();
    get().setSerializerState(1, get().getSerializerVersion());
}

// -- Use, charges and cooldowns --

TEST_F(ActionUseTest, ChargesComeBackOneCooldownAtATime)
{
    define("<twice charges=\"2\" cooldown=\"3\"/>");
    define("<once charges=\"1\" cooldown=\"3\"/>");
    define("<often cooldown=\"2\"/>");
    Unit& unit = addUnit();
    Action& twice = action(unit, "Twice");
    twice.processUse();
    EXPECT_EQ(twice.getCharges(), 1);
    EXPECT_EQ(twice.getCooldownRemaining(), 3.0);
    EXPECT_TRUE(twice.isExhausted());
    EXPECT_FALSE(twice.isUsable());
    // The cooldown row needs unlimited charges; nothing else stands in the way.
    EXPECT_EQ(twice.getUnusableReason(), "");
    for (int turn = 0; turn < 3; ++turn) {
        twice.updateCooldown();
    }
    EXPECT_EQ(twice.getCharges(), 2);
    EXPECT_EQ(twice.getCooldownRemaining(), 3.0);
    for (int turn = 0; turn < 3; ++turn) {
        twice.updateCooldown();
    }
    EXPECT_EQ(twice.getCharges(), 2);
    EXPECT_EQ(twice.getCooldownRemaining(), 0.0);
    EXPECT_TRUE(twice.isUsable());

    Action& once = action(unit, "Once");
    once.processUse();
    for (int turn = 1; turn <= 6; ++turn) {
        EXPECT_TRUE(once.isExhausted()) << turn;
        once.updateCooldown();
    }
    EXPECT_FALSE(once.isExhausted());
    EXPECT_EQ(once.getCharges(), 1);

    Action& often = action(unit, "Often");
    often.processUse();
    EXPECT_EQ(often.getCharges(), -1);
    EXPECT_EQ(often.getCooldownRemaining(), 2.0);
    EXPECT_EQ(often.getUnusableReason(), "On cooldown.");
    // A use while the cooldown runs neither restarts it.
    often.updateCooldown();
    often.processUse();
    EXPECT_EQ(often.getCooldownRemaining(), 1.0);
    often.setCooldownRemaining(0.5);
    often.updateCooldown();
    EXPECT_EQ(often.getCooldownRemaining(), 0.0);

    twice.setCharges(0);
    EXPECT_EQ(twice.getUnusableReason(), "No charges remaining.");
    twice.updateCooldown();
    EXPECT_EQ(twice.getCharges(), 0);
    twice.restoreCharges();
    EXPECT_EQ(twice.getCharges(), 2);
}

TEST_F(ActionUseTest, SharedCooldownsStartTogetherAndAMissingSiblingIsSkipped)
{
    define(R"(<volley cooldown="2"><sharedCooldowns><action name="Missing"/><action name="Barrage"/></sharedCooldowns></volley>)");
    define("<barrage charges=\"3\"/>");
    Unit& unit = addUnit();
    Action& volley = action(unit, "Volley");
    Action& barrage = action(unit, "Barrage");
    barrage.onUpdated();
    volley.processUse();
    EXPECT_EQ(volley.getCooldownRemaining(), 2.0);
    EXPECT_EQ(barrage.getCooldownRemaining(), 2.0);
    EXPECT_EQ(barrage.getCharges(), 3);
    EXPECT_TRUE(barrage.isUpdated());
    // The sibling's use during the shared cooldown takes a charge and passes nothing on.
    volley.setCooldownRemaining(0.0);
    barrage.processUse();
    EXPECT_EQ(barrage.getCharges(), 2);
    EXPECT_EQ(volley.getCooldownRemaining(), 0.0);
}

TEST_F(ActionUseTest, RanksUnlockAndChangesAreAnnouncedOnce)
{
    define("<learn rankMax=\"0\" rank=\"-1\"/>");
    define("<hidden visible=\"0\"/>");
    define("<quiet passive=\"1\"/>");
    Unit& unit = addUnit();
    Recorder recorder;
    get().getActionManager().getListeners().add(recorder);

    Action& learn = action(unit, "Learn");
    EXPECT_FALSE(learn.isUnlocked());
    EXPECT_TRUE(learn.canIncreaseRank());
    learn.onUpdated();
    recorder.updated = 0;
    learn.setRank(-1);
    EXPECT_FALSE(learn.isUpdated());
    learn.setRank(0);
    EXPECT_TRUE(learn.isUnlocked());
    EXPECT_FALSE(learn.canIncreaseRank());
    EXPECT_TRUE(learn.isUpdated());
    learn.update(0.0);
    learn.update(0.0);
    EXPECT_EQ(recorder.updated, 1);
    EXPECT_FALSE(learn.isUpdated());

    // A copy outside the manager keeps its flag and sends nothing.
    std::unique_ptr<Action> copy = learn.clone();
    copy->setUpdated();
    {
        World::TemporaryScope preview(get());
        learn.setUpdated();
        learn.update(0.0);
        EXPECT_TRUE(learn.isUpdated());
        learn.setRank(5);
        EXPECT_EQ(learn.getRank(), 5);
    }
    EXPECT_EQ(recorder.updated, 1);
    get().getActionManager().getListeners().remove(recorder);

    EXPECT_FALSE(action(unit, "Hidden").isAvailable());
    EXPECT_FALSE(action(unit, "Quiet").isAvailable());
    EXPECT_FALSE(action(unit, "Skip").isAvailable());
    EXPECT_TRUE(action(unit, "Learn").isAvailable());
}

// -- Costs --

TEST_F(ActionUseTest, CostsScaleByPaceResourceCostAndCities)
{
    define(R"(<build><modifiers><modifier><effects><productionCost base="30"/><oreCost base="10"/></effects></modifier></modifiers></build>)");
    define(R"(<flat costScalesWithPace="0"><modifiers><modifier><effects><productionCost base="30"/></effects></modifier></modifiers></flat>)");
    defineKind<Rally>(R"(<rally costScalesWithPace="0" costScalesWithCities="1"><modifiers><modifier><effects><oreCost base="10"/></effects></modifier></modifiers></rally>)");
    Unit& unit = addUnit();
    setPace(get(), 1, 3); // 0.75 and 1.5
    Action& build = action(unit, "Build");
    const ModifierParameters parameters(build);
    EXPECT_DOUBLE_EQ(build.getProductionCost(parameters), 33.75);
    EXPECT_DOUBLE_EQ(build.getOreCost(parameters), 11.25);
    EXPECT_EQ(build.getFoodCost(parameters), 0.0);
    EXPECT_EQ(action(unit, "Flat").getProductionCost(parameters), 30.0);

    resource::PlayerResources& stock = unit.getPlayer().getResources();
    stock.setOre(20.0, false);
    EXPECT_TRUE(build.isAffordable());
    build.payCost();
    EXPECT_DOUBLE_EQ(stock.getOre(), 8.75);
    EXPECT_FALSE(build.isAffordable());
    EXPECT_EQ(build.getUnusableReason(), "Not enough resources.");
    build.refundCost();
    EXPECT_EQ(stock.getOre(), 20.0);
    EXPECT_EQ(build.getPaymentDepth(), 0);

    // No city and no order of the kind: the count is 0, and paying for the first order keeps it
    // there; once queued the order counts.
    Action& rally = action(unit, "Rally");
    EXPECT_EQ(rally.getCityScaleCount(), 0u);
    unit.enqueueOrderByActionName("Rally", nullptr);
    EXPECT_EQ(stock.getOre(), 20.0);
    EXPECT_EQ(rally.getCityScaleCount(), 1u);
    EXPECT_EQ(rally.getOreCost(ModifierParameters(rally)), 10.0);
    // Orders of another class do not count.
    unit.enqueueOrderByActionName("Flat", nullptr);
    EXPECT_EQ(rally.getCityScaleCount(), 1u);
}

TEST_F(ActionUseTest, TheSummaryListsCooldownAndCharges)
{
    define("<twice charges=\"2\" cooldown=\"3\"/>");
    define("<plain/>");
    define("<waiting cooldownRemaining=\"2\" passive=\"1\"/>");
    Unit& unit = addUnit();
    EXPECT_EQ(action(unit, "Plain").getSummary(), "");
    Action& twice = action(unit, "Twice");
    twice.processUse();
    EXPECT_EQ(twice.getSummary(), "<icon height='20' texture='Icons/Attributes/Cooldown'/> Cooldown: 3/3 turns<br/>"
                                  "<icon height='20' texture='Icons/Attributes/Uses'/> Charges: 1/2");
    EXPECT_EQ(action(unit, "Waiting").getSummary(),
              "<icon height='20' texture='Icons/Attributes/Cooldown'/> Cooldown: 2 turns<br/>"
              "<icon height='20' texture='Icons/Attributes/Actions'/> Passive: always in effect");
    // A translation that is no valid format shows as written.
    get().getLanguage().set("GUI/XTurns", "%1% turns (%");
    EXPECT_EQ(twice.getSummary(), "<icon height='20' texture='Icons/Attributes/Cooldown'/> Cooldown: %1% turns (%<br/>"
                                  "<icon height='20' texture='Icons/Attributes/Uses'/> Charges: 1/2");
}

// -- Object --

TEST_F(ActionUseTest, OccupiedTilesBlockTheBeginAndAreReleased)
{
    define("<charge charges=\"1\"/>");
    define("<hold/>");
    Unit& unit = addUnit();
    Action& idle = action(unit, "Idle");
    Action& charge = action(unit, "Charge");
    Action& hold = action(unit, "Hold");
    Tile& target = map.tile(2, 1);
    // Only the current order occupies tiles.
    charge.addAffectedTile(target);
    EXPECT_EQ(target.getAffectingAction(), nullptr);
    ASSERT_EQ(unit.getCurrentOrder().action, &idle);
    idle.addAffectedTile(target);
    idle.addAffectedTile(target);
    EXPECT_EQ(target.getAffectingAction(), &idle);
    EXPECT_EQ(idle.getAffectedTiles().size(), 1u);
    EXPECT_FALSE(charge.canBegin(&target));
    EXPECT_TRUE(charge.canBegin(&map.tile(3, 1)));
    EXPECT_TRUE(charge.canBegin(nullptr));
    // The next order made current lets go of what the previous one held.
    unit.setOrder(Order(hold, nullptr));
    EXPECT_EQ(target.getAffectingAction(), nullptr);
    EXPECT_TRUE(idle.getAffectedTiles().empty());
    EXPECT_TRUE(charge.canBegin(&target));
    // What that order holds goes in its turn when the unit idles again.
    hold.addAffectedTile(target);
    EXPECT_EQ(target.getAffectingAction(), &hold);
    EXPECT_FALSE(charge.canBegin(&target));
    unit.setOrder(Order(idle, nullptr));
    EXPECT_EQ(target.getAffectingAction(), nullptr);
    EXPECT_TRUE(hold.getAffectedTiles().empty());
    EXPECT_TRUE(charge.canBegin(&target));
    charge.processUse();
    EXPECT_FALSE(charge.canBegin(nullptr));
}

TEST_F(ActionUseTest, AnOccupiedTileInTheTargetsAreasBlocksTheBegin)
{
    define(R"(<burst><beginTargets><target rangeMax="3"><areas><area affects="Tile" radius="1"/></areas></target></beginTargets></burst>)");
    define(R"(<land><endTargets><selfTarget><areas><area affects="Unit" radiusMin="0" radiusMax="2"/></areas></selfTarget></endTargets></land>)");
    Unit& unit = addUnit();
    Action& idle = action(unit, "Idle");
    idle.addAffectedTile(map.tile(2, 1));
    struct Case {
        const char* action;
        int x;
        int y;
        bool expected;
    };
    // The held tile itself, a neighbour of it and a tile two steps away; the end targets' area
    // is ranked (no rank: 2 x 0 - 2, so only its centre).
    for (const Case& c : {Case{"Burst", 2, 1, false}, Case{"Burst", 3, 1, false}, Case{"Burst", 4, 1, true},
                          Case{"Land", 3, 1, true}, Case{"Land", 2, 1, false}}) {
        EXPECT_EQ(action(unit, c.action).canBegin(&map.tile(c.x, c.y)), c.expected) << c.action << " " << c.x;
    }
    EXPECT_TRUE(action(unit, "Burst").canBegin(nullptr));
    idle.clearAffectedTiles();
    EXPECT_TRUE(action(unit, "Burst").canBegin(&map.tile(3, 1)));
}

TEST_F(ActionUseTest, AreaWeaponsComeFromTheBeginTargetsWeaponDamage)
{
    Unit& unit = addUnit("Alpha/Trooper");
    const std::vector<std::unique_ptr<Weapon>> weapons = action(unit, "Shockwave").createAreaWeapons();
    // Only the begin targets count: the end targets' trait makes no weapon.
    ASSERT_EQ(weapons.size(), 1u);
    EXPECT_TRUE(ferun::test::endsWith(weapons.front()->getType().getName(), "FragGrenade"));
    EXPECT_EQ(weapons.front()->getAction(), &action(unit, "Shockwave"));
    EXPECT_TRUE(action(unit, "AuraOfDiscipline").createAreaWeapons().empty());
}

TEST_F(ActionUseTest, ThePacketHoldsStateInPassOneAndReferencesInPassTwo)
{
    define("<twice charges=\"2\" cooldown=\"3\" rankMax=\"2\"/>");
    Unit& unit = addUnit();
    Action& twice = action(unit, "Twice");
    twice.processUse();
    twice.setEnabled(false);
    twice.setRank(2);

    get().setSerializerState(1, get().getSerializerVersion());
    ferun::core::Packet state;
    twice.serialize(state);
    EXPECT_EQ(state.getSize(), 21u);
    std::unique_ptr<Action> copy = std::make_unique<Ability>(get());
    copy->deserialize(state);
    ASSERT_TRUE(state.isValid());
    EXPECT_EQ(copy->getCooldownRemaining(), 3.0);
    EXPECT_FALSE(copy->isEnabled());
    EXPECT_EQ(copy->getRank(), 2);
    EXPECT_EQ(copy->getCharges(), 1);

    get().setSerializerState(2, get().getSerializerVersion());
    ferun::core::Packet references;
    twice.serialize(references);
    EXPECT_EQ(references.getSize(), 12u);
    copy->deserialize(references);
    EXPECT_TRUE(references.isValid());
    EXPECT_EQ(copy->getItem(), nullptr);

    // An item id the manager does not hold gives no item.
    ferun::core::Packet items;
    items.encode(std::uint32_t{0});
    items.encode(std::uint32_t{0});
    items.encode(std::int32_t{7});
    copy->deserialize(items);
    EXPECT_TRUE(items.isValid());
    EXPECT_EQ(copy->getItem(), nullptr);

    get().setSerializerState(1, get().getSerializerVersion());
    for (const std::int32_t id : {-2, 5000000}) {
        ferun::core::Packet bad;
        bad.encode(id);
        bad.encode(0.0);
        bad.encode(std::uint8_t{1});
        bad.encode(std::int32_t{0});
        bad.encode(std::int32_t{4});
        copy->deserialize(bad);
        EXPECT_FALSE(bad.isValid()) << id;
        EXPECT_EQ(copy->getCharges(), 1) << id;
    }
    ferun::core::Packet shortPacket;
    shortPacket.encode(std::int32_t{1});
    copy->deserialize(shortPacket);
    EXPECT_FALSE(shortPacket.isValid());
    EXPECT_EQ(copy->getRank(), 2);
}

TEST_F(ActionUseTest, TheLastChargeOfAnItemUsesTheItemUp)
{
    Unit& unit = addUnit("Bearer");
    Item& tonic = *get().getItemManager().add(std::make_unique<Item>(get().getItemTypeManager().get("Tonic")));
    unit.getItems().add(tonic);
    ASSERT_TRUE(unit.getItems().contains(tonic));
    Action* drink = tonic.getActions().find("Drink");
    ASSERT_NE(drink, nullptr);
    EXPECT_EQ(drink->findActor(), &unit);
    EXPECT_EQ(&drink->getActor(), &unit);
    EXPECT_EQ(drink->getIcon(), tonic.getType().getIcon());
    drink->setCooldownRemaining(0.0);
    drink->processUse();
    EXPECT_EQ(drink->getCharges(), 0);
    EXPECT_FALSE(unit.getItems().contains(tonic));
    get().getItemManager().update(0.0);
}
