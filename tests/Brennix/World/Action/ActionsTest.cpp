#include "Brennix/World/Type/Action.h"
#include "Brennix/World/Action/ActionFactory.h"
#include "Brennix/World/Action/ActionListener.h"
#include "Brennix/World/Action/ActionTypeManager.h"
#include "Brennix/World/Type/Actions.h"
#include "Brennix/World/Support/GeneratedWorld.h"
#include "Brennix/World/Support/TestWorld.h"
#include "Ferun/Core/Language.h"
#include "Support/ExceptionChain.h"

#include <boost/property_tree/ptree.hpp>

#include <gtest/gtest.h>

#include <cctype>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>


using brennix::world::action::Action;
using brennix::world::action::Actions;

namespace {

class ActionsTest : public testing::Test {
protected:
    ActionsTest() : world(options()) {}

    static brennix::test::TestWorld::Options options()
    {
        brennix::test::TestWorld::Options result;
        result.withBaseData = false;
        result.load = false;
        return result;
    }

    brennix::test::TestWorld world;
};

} // namespace

TEST_F(ActionsTest, PrototypesAreRegisteredUnderTheOwnersPrefix)
{
    Actions actions(world.get());
    const auto tree = brennix::test::parseXML("<actions><idle/><skip name=\"Wait\" visible=\"0\"/><sleep cooldown=\"2\"/></actions>");
    actions.loadFromNode(*tree.begin(), "Units/Neutral/Scout");

    ASSERT_EQ(actions.getActions().size(), 3u);
    EXPECT_EQ(actions.getActions()[0]->getRegisteredName(), "Units/Neutral/Scout/Idle");
    EXPECT_EQ(actions.getActions()[1]->getRegisteredName(), "Units/Neutral/Scout/Wait");
    EXPECT_EQ(actions.getActions()[2]->getRegisteredName(), "Units/Neutral/Scout/Sleep");
    EXPECT_EQ(actions.getIdle(), actions.getActions()[0]);
    EXPECT_EQ(actions.getSkip(), actions.getActions()[1]);
    EXPECT_FALSE(actions.getSkip()->isVisible());
    EXPECT_EQ(actions.getActions()[2]->getData().cooldown, 2);
    EXPECT_EQ(actions.find("Wait"), actions.getActions()[1]);
    EXPECT_EQ(actions.find("Move"), nullptr);
    // The template registry owns them, by their full names.
    EXPECT_EQ(world->getActionTypeManager().find("Units/Neutral/Scout/Sleep"), actions.getActions()[2]);
}

TEST_F(ActionsTest, ARegisteredNameFailsAndChangesNothing)
{
    Actions actions(world.get());
    const auto tree = brennix::test::parseXML("<actions><idle/><sleep/><idle/></actions>");
    const std::string message = ferun::test::messageOf([&] { actions.loadFromNode(*tree.begin(), "Cities/Town"); });
    EXPECT_TRUE(ferun::test::endsWith(
        message, "Assertion \"!world.getActionTypeManager().contains(name)\" failed: Cities/Town/Idle"))
        << message;
    // What came before the failure stays registered.
    EXPECT_EQ(actions.getActions().size(), 2u);
    EXPECT_EQ(world->getActionTypeManager().getAll().size(), 2u);
}

TEST_F(ActionsTest, AChildTheFactoryRefusesKeepsThoseBeforeIt)
{
    Actions actions(world.get());
    const auto tree = brennix::test::parseXML("<actions><idle/><sleep/><bogus/><skip/></actions>");
    const std::string message = ferun::test::messageOf([&] { actions.loadFromNode(*tree.begin(), "Cities/Town"); });
    EXPECT_TRUE(ferun::test::endsWith(message, "Invalid action: \"bogus\".")) << message;
    ASSERT_EQ(actions.getActions().size(), 2u);
    EXPECT_EQ(actions.getActions()[1]->getRegisteredName(), "Cities/Town/Sleep");
    EXPECT_EQ(world->getActionTypeManager().find("Cities/Town/Idle"), actions.getActions()[0]);
    EXPECT_EQ(world->getActionTypeManager().getAll().size(), 2u);
}

TEST_F(ActionsTest, TheFactoryKnowsItsKeysExactly)
{
    for (const std::string key : {"Idle", "heal", "overwatch"}) {
        const auto tree = brennix::test::parseXML("<" + key + "/>");
        EXPECT_TRUE(ferun::test::endsWith(
            ferun::test::messageOf([&] { world->getActionFactory().create(*tree.begin()); }),
            "Invalid action: \"" + key + "\"."))
            << key;
    }
    const auto bad = brennix::test::parseXML("<idle speed=\"2\"/>");
    EXPECT_TRUE(ferun::test::endsWith(ferun::test::messageOf([&] { world->getActionFactory().create(*bad.begin()); }),
                                      "Invalid node \"speed\"."));
    // A copy shares the definition and keeps its own state.
    const auto tree = brennix::test::parseXML("<sleep cooldownRemaining=\"3\" enabled=\"0\"/>");
    std::unique_ptr<Action> sleep = world->getActionFactory().create(*tree.begin());
    std::unique_ptr<Action> copy = sleep->clone();
    EXPECT_EQ(&copy->getData(), &sleep->getData());
    EXPECT_EQ(copy->getCooldownRemaining(), 3.0);
    EXPECT_FALSE(copy->isEnabled());
    copy->updateCooldown();
    EXPECT_EQ(copy->getCooldownRemaining(), 2.0);
    EXPECT_EQ(sleep->getCooldownRemaining(), 3.0);
    EXPECT_TRUE(copy->isUpdated());
}

TEST_F(ActionsTest, EveryKeyOfTheFactoryHasAnEnglishNameAndDescription)
{
    const ferun::core::Language& language = world->getLanguage();
    // The lookup has no fallback that would hide a missing text.
    ASSERT_EQ(language.find("Actions/NoSuchAction"), nullptr);
    const std::vector<std::string>& keys = world->getActionFactory().getKeys();
    ASSERT_GT(keys.size(), 300u);
    for (const std::string& key : keys) {
        const std::string base = static_cast<char>(std::toupper(static_cast<unsigned char>(key[0]))) + key.substr(1);
        for (const std::string& text : {"Actions/" + base, "Actions/" + base + "Description"}) {
            const std::string* value = language.find(text);
            EXPECT_TRUE(value != nullptr && !value->empty()) << text;
        }
    }
}

TEST_F(ActionsTest, TheFactoryRegistersEveryKeyOnceInAFixedOrder)
{
    const std::vector<std::string>& keys = world->getActionFactory().getKeys();
    ASSERT_EQ(keys.size(), 307u);
    EXPECT_EQ(std::set<std::string>(keys.begin(), keys.end()).size(), keys.size());
    // The first and last key of each family, where the order of registration places them.
    const struct {
        std::size_t index;
        const char* key;
    } places[] = {
        {0, "idle"},
        {2, "sleep"},
        {3, "auraOfDiscipline"},
        {69, "dogmaPravenos"},
        {70, "dominate"},
        {136, "powerOfTheMachineSpirit"},
        {137, "poweredBolas"},
        {203, "zivuduruve"},
        {204, "activate"},
        {239, "wireappendage"},
        {240, "foundCity"},
        {274, "deployOstrigMacroCannon"},
        {275, "genericPlayerAbility"},
        {306, "lumveyTravel"},
    };
    for (const auto& place : places) {
        EXPECT_EQ(keys[place.index], place.key) << place.index;
    }
    // Every key's place: the keys, each followed by a line feed, hash to this number only in this order.
    std::string list;
    for (const std::string& key : keys) {
        list += key + "\n";
    }
    EXPECT_EQ(brennix::test::fingerprint(list), std::uint64_t{0x5f98b8b2a121f2b0});
}

namespace {

// Has a handler for every kind of the tables, each noting its kind's name.
struct EveryKindListener : brennix::world::action::ActionListener {
#define BRENNIX_NOTE_ACTION_KIND(Class, ...)                                                                           \
    void animateAction(const brennix::world::action::Class&) override { heard.push_back(#Class); }
    BRENNIX_ALL_ACTION_KINDS(BRENNIX_NOTE_ACTION_KIND)
#undef BRENNIX_NOTE_ACTION_KIND
    std::vector<std::string> heard;
};

} // namespace

TEST_F(ActionsTest, EveryKeyMakesAnActionOnlyItsOwnKindsHandlerHears)
{
    // The kinds that read elements of their own or types of the base data, which this world has not
    // loaded; the tests of their families make them.
    const std::set<std::string> needsMore = {"cycleWeapon", "cycleWeaponOnUse", "riteOfBlood", "riteOfChange",
                                             "riteOfPestilence", "riteOfUnholyPleasure", "constructBuilding",
                                             "constructFeature", "constructFortification", "produceUnit"};
    for (const std::string& key : world->getActionFactory().getKeys()) {
        if (needsMore.contains(key)) {
            continue;
        }
        const auto tree = brennix::test::parseXML("<" + key + "/>");
        const std::unique_ptr<Action> action = world->getActionFactory().create(*tree.begin());
        EveryKindListener listener;
        action->accept(listener);
        // The key names the class, with a lower-case first letter; a kind derived from another
        // (a jet charge is a flight, a flight a move) reaches its own handler, not its base's.
        const std::string kind = static_cast<char>(std::toupper(static_cast<unsigned char>(key[0]))) + key.substr(1);
        EXPECT_EQ(listener.heard, std::vector<std::string>{kind}) << key;
    }
}
