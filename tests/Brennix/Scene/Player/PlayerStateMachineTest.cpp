#include "Brennix/Scene/Player/State/StateMachine.h"

#include "Brennix/Scene/Effect/Cast.h"
#include "Brennix/Scene/Effect/DropPodLanding.h"
#include "Brennix/Scene/Effect/GroundExplosions.h"
#include "Brennix/Scene/Player/Player.h"
#include "Brennix/Scene/Player/PlayerManager.h"
#include "Brennix/Scene/Player/State/Cast.h"
#include "Brennix/Scene/Player/State/OrbitalBombardment.h"
#include "Brennix/Scene/Player/State/OrbitalScan.h"
#include "Brennix/World/Action/ActionManager.h"
#include "Brennix/World/PlayerManager.h"
#include "Ferun/Core/Blueprint.h"
#include "Ferun/Core/BlueprintManager.h"
#include "Ferun/Core/Random.h"
#include "Ferun/Scene/PresentationRandom.h"
#include "Ferun/Scene/SimpleParticleSystem.h"

#include "Brennix/Scene/Unit/UnitSceneFixture.h"

#include "Support/LogCapture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

using ScenePlayer = brennix::scene::player::Player;
using ScenePlayerManager = brennix::scene::player::PlayerManager;
using PlayerMachine = brennix::scene::player::state::StateMachine;
using brennix::test::getKind;
using brennix::world::Order;
using std::string;
using std::vector;

namespace {

class PlayerStateMachines : public testing::Test, public brennix::test::UnitSceneFixture {
protected:
    void SetUp() override
    {
        ferun::core::Random::seed(7);
        ferun::scene::PresentationRandom::getEngine().seed(7);
        squad = &addUnit("Testers/Squad", 1, 1, *player);
        showUnits();
        announce(*squad);
        players = std::make_unique<ScenePlayerManager>(*unitScene);
        for (brennix::world::Player* each : {player, enemy}) {
            getWorld().getPlayerManager().getListeners().send(brennix::world::PlayerAddedMessage(*each, getWorld()));
        }
        getWorld().getWorldParameters().animationSpeed = 1.0f;
    }

    void TearDown() override { players.reset(); }

    // Particle systems of the names, empty, in the scene's blueprints.
    void addBlueprints(const std::set<string>& names)
    {
        for (const string& name : names) {
            const std::filesystem::path file = blueprintFolder.getPath() / (name + ".xml");
            std::filesystem::create_directories(file.parent_path());
            std::ofstream(file) << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<simpleParticleSystem/>\n";
        }
        ferun::core::BlueprintManager& blueprints = componentScene.getBlueprintManager();
        blueprints.addDirectory(blueprintFolder.getPath());
        blueprints.loadUnloaded(1);
    }

    // An action of the factory's element that the player owns.
    brennix::world::action::Action& givePlayer(const string& xml)
    {
        const auto tree = brennix::test::parseXML(xml);
        std::unique_ptr<brennix::world::action::Action> made = getWorld().getActionFactory().create(*tree.begin());
        made->setActor(player);
        brennix::world::action::Action& added = *getWorld().getActionManager().add(std::move(made));
        player->getActions().insert(added);
        return added;
    }

    ScenePlayer& scenePlayer() const { return players->get(player->getID()); }
    PlayerMachine& machine() const { return scenePlayer().getStateMachine(); }

    vector<string> getKinds() const
    {
        vector<string> kinds;
        for (const auto& state : machine().getQueue()) {
            kinds.push_back(getKind(*state));
        }
        return kinds;
    }

    // Updates the scene player until its machine runs empty; the scaled seconds it took.
    double runOut(double frameTime = 0.01)
    {
        double time = 0.0;
        for (int frame = 0; frame < 100000 && !machine().isIdle(); ++frame) {
            scenePlayer().update(frameTime);
            time += frameTime;
        }
        return time;
    }

    // The components put on the tiles whose class is T.
    template <typename T>
    vector<T*> placed() const
    {
        vector<T*> found;
        for (const auto& placement : unitScene->placed) {
            if (auto* component = dynamic_cast<T*>(placement.component)) {
                found.push_back(component);
            }
        }
        return found;
    }

    // A scan aimed at the tile, untimed or timed, with a sound of three variants.
    brennix::world::action::Action& giveScan(bool timed)
    {
        return givePlayer(string("<orbitalScan") + (timed ? " durationInSeconds=\"3\"" : " durationInSeconds=\"0\"")
                          + "><beginTargets><target/></beginTargets><model><action sound=\"Actions/Scan\" "
                            "soundCount=\"3\"/></model></orbitalScan>");
    }

    ferun::test::TempDirectory blueprintFolder;
    std::unique_ptr<ScenePlayerManager> players;
    brennix::world::Unit* squad = nullptr;
};

TEST_F(PlayerStateMachines, EveryHandlerQueuesItsStateWithItsBlueprints)
{
    struct Case {
        string key;
        string state;
        // A cast's system, emitter and second pair; the blueprint of a scan or surge.
        vector<string> blueprints;
    };
    const auto cast = [](const string& key, const string& system, const string& emitter) {
        return Case{key, "Cast", {system, emitter, "", ""}};
    };
    const vector<Case> cases{
        cast("activateLumveyGate", "Effects/TranscendentBliss", "Effects/TranscendentBlissEmitter"),
        {"zevurovInspection", "PowerSurge", {"Effects/ZevurovInspection"}},
        cast("convertWildlife", "Effects/ConvertWildlife", "Effects/ConvertWildlifeEmitter"),
        {"deployOstrigMacroCannon", "Deploy", {}},
        {"deployCity", "Deploy", {}},
        {"deployFortress", "Deploy", {}},
        cast("forTheKethravelon", "Effects/ForTheKethravelon", "Effects/ConvertWildlifeEmitter"),
        cast("iconOfDespair", "Effects/IconOfDespair", "Effects/IconEmitter"),
        cast("iconOfExcess", "Effects/IconOfExcess", "Effects/IconEmitter"),
        cast("iconOfFlame", "Effects/IconOfFlame", "Effects/IconEmitter"),
        cast("iconOfVengeance", "Effects/IconOfVengeance", "Effects/IconEmitter"),
        cast("iconOfWrath", "Effects/IconOfWrath", "Effects/IconEmitter"),
        {"installSupportSystem",
         "Cast",
         {"Effects/InstallSupportSystem0", "Effects/InstallSupportSystem0Emitter", "Effects/InstallSupportSystem1",
          "Effects/InstallSupportSystem0Emitter"}},
        cast("litanyOfTheDizivuzuvaviv", "Effects/LitanyOfTheDizivuzuvaviv", "Effects/LitanyOfTheDizivuzuvavivEmitter"),
        cast("markOfOskrel", "Effects/MarkOfOskrel", "Effects/MarkEmitter"),
        cast("markOfGlaust", "Effects/MarkOfGlaust", "Effects/MarkEmitter"),
        cast("markOfYsmereth", "Effects/MarkOfYsmereth", "Effects/MarkEmitter"),
        cast("markOfQuoravex", "Effects/MarkOfQuoravex", "Effects/MarkEmitter"),
        {"orbitalBombardment", "OrbitalBombardment", {"Effects/OrbitalBombardment"}},
        {"orbitalScan", "OrbitalScan", {"Effects/Scout"}},
        {"powerSurge", "PowerSurge", {"Effects/PowerSurge"}},
        cast("purchasePopulation", "Effects/PurchasePopulation", "Effects/PurchasePopulationEmitter"),
        cast("subvertCity", "Effects/SubvertCity", "Effects/ConvertWildlifeEmitter"),
        {"lumveyArtillery", "LumveyArtillery", {"Effects/LumveyArtillery"}},
        cast("lumveyRedoubt", "Effects/TranscendentBliss", "Effects/TranscendentBlissEmitter"),
    };
    std::set<string> names;
    for (const Case& entry : cases) {
        for (const string& name : entry.blueprints) {
            if (!name.empty()) {
                names.insert(name);
            }
        }
    }
    addBlueprints(names);
    const auto nameOf = [](const ferun::core::Blueprint* blueprint) {
        return blueprint != nullptr ? blueprint->getName() : string();
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.key);
        brennix::world::action::Action& action = givePlayer("<" + entry.key + "/>");
        machine().reset();
        action.accept(machine());
        ASSERT_EQ(getKinds(), vector<string>{entry.state});
        const ferun::core::State& state = *machine().getQueue().front();
        EXPECT_EQ(&static_cast<const brennix::scene::player::state::State&>(state).getAction(), &action);
        vector<string> shown;
        if (const auto* cast = dynamic_cast<const brennix::scene::player::state::Cast*>(&state)) {
            shown = {nameOf(cast->getSystemBlueprint()), nameOf(cast->getEmitterBlueprint()),
                     nameOf(cast->getSecondSystemBlueprint()), nameOf(cast->getSecondEmitterBlueprint())};
        } else if (const auto* scan = dynamic_cast<const brennix::scene::player::state::OrbitalScan*>(&state)) {
            shown = {scan->getBlueprintName()};
        } else if (const auto* strike = dynamic_cast<const brennix::scene::player::state::OrbitalBombardment*>(&state)) {
            shown = {strike->getBlueprintName()};
        }
        EXPECT_EQ(shown, entry.blueprints);
    }
    // The abilities without a visual of their own, and the unit's actions, queue nothing.
    for (const string key : {"genericPlayerAbility", "skip", "teleport"}) {
        SCOPED_TRACE(key);
        machine().reset();
        givePlayer("<" + key + "/>").accept(machine());
        EXPECT_TRUE(machine().getQueue().empty());
    }
}

// The road of a begun order: the world player's order message reaches its scene player, which
// shows the action's state for 2 s and the pause for 1 s, both at the animation speed while the
// order is timed, with the action's sounds and effects on the target tile.
TEST_F(PlayerStateMachines, BegunOrdersShowTheirStateAndTheDelayAtTheAnimationSpeed)
{
    addBlueprints({"Effects/Scout"});
    brennix::world::Tile& target = map.tile(2, 1);
    unitScene->slope = 0.25f;
    struct Case {
        bool timed;
        float speed;
        double seconds;
    };
    for (const Case& entry : vector<Case>{{true, 1.0f, 3.0}, {true, 4.0f, 0.75}, {true, 0.25f, 12.0}, {false, 4.0f, 3.0}}) {
        SCOPED_TRACE(testing::Message() << entry.timed << " at " << entry.speed);
        getWorld().getWorldParameters().animationSpeed = entry.speed;
        unitScene->sounds.clear();
        unitScene->placed.clear();
        player->setOrder(Order(giveScan(entry.timed), &target));
        EXPECT_EQ(getKinds(), (vector<string>{"OrbitalScan", "CompletionDelay"}));
        scenePlayer().update(0.0);
        ASSERT_NE(machine().getCurrentState(), nullptr);
        EXPECT_EQ(getKind(*machine().getCurrentState()), "OrbitalScan");
        EXPECT_EQ(machine().getDuration(), 2.0);
        // Two of the state's seconds later, the pause.
        for (int frame = 0; frame < 201; ++frame) {
            scenePlayer().update(0.01 * entry.seconds / 3.0);
        }
        ASSERT_NE(machine().getCurrentState(), nullptr);
        EXPECT_EQ(getKind(*machine().getCurrentState()), "CompletionDelay");
        EXPECT_EQ(machine().getDuration(), 1.0);
        EXPECT_NEAR(runOut(0.001 * entry.seconds / 3.0), entry.seconds / 3.0, entry.seconds / 100.0);

        // One sound with a drawn variant on the target; the scan on the ground under the tile.
        ASSERT_EQ(unitScene->sounds.size(), 1u);
        const string& sound = unitScene->sounds.front().name;
        EXPECT_TRUE(sound == "Actions/Scan0" || sound == "Actions/Scan1" || sound == "Actions/Scan2") << sound;
        EXPECT_EQ(unitScene->sounds.front().tile, target.getID());
        const vector<ferun::scene::SimpleParticleSystem*> systems = placed<ferun::scene::SimpleParticleSystem>();
        ASSERT_EQ(systems.size(), 1u);
        EXPECT_EQ(systems.front()->getBlueprint()->getName(), "Effects/Scout");
        EXPECT_EQ(unitScene->placed.front().tile, target.getID());
        EXPECT_EQ(unitScene->placed.front().layer, 3);
        EXPECT_FLOAT_EQ(systems.front()->getPosition().z, 0.25f * target.getPosition().x);
    }
}

TEST_F(PlayerStateMachines, TimedOrdersAreFinishedEarlyOnTheHostAndNeverOnAReplica)
{
    const auto timedSkip = [this]() -> brennix::world::action::Action& {
        return givePlayer("<skip durationInSeconds=\"10\"/>");
    };
    for (const bool authoritative : {true, false}) {
        SCOPED_TRACE(authoritative);
        getWorld().setAuthoritative(authoritative);
        // An action without a visual of its own shows the pause alone.
        player->setOrder(Order(timedSkip(), &map.tile(2, 1)));
        EXPECT_EQ(getKinds(), vector<string>{"CompletionDelay"});
        EXPECT_EQ(scenePlayer().isAwaitingCompletion(), authoritative);
        const double elapsed = player->getOrderElapsed();
        scenePlayer().update(0.5);
        EXPECT_EQ(player->getOrderElapsed(), elapsed);
        EXPECT_NEAR(runOut(), 0.5, 0.02);
        EXPECT_FALSE(scenePlayer().isAwaitingCompletion());
        if (authoritative) {
            EXPECT_GE(player->getOrderElapsed(), 10.0 - 0.25);
        } else {
            EXPECT_EQ(player->getOrderElapsed(), elapsed);
        }
    }
    getWorld().setAuthoritative(true);
    // An untimed order is never reported.
    player->setOrder(Order(givePlayer("<skip/>"), &map.tile(2, 1)));
    EXPECT_FALSE(scenePlayer().isAwaitingCompletion());
    // A visual that cannot be shown (a deployment of an order without a target tile) is dropped
    // with a warning, and the world's wait still ends.
    ferun::test::LogCapture log;
    player->setOrder(Order(timedSkip(), nullptr));
    machine().reset();
    givePlayer("<deployCity/>").accept(machine());
    machine().pushCompletionDelay();
    EXPECT_LT(runOut(), 0.02);
    EXPECT_NE(log.getText().find("targetTile"), string::npos) << log.getText();
    EXPECT_GE(player->getOrderElapsed(), 10.0 - 0.25);
}

TEST_F(PlayerStateMachines, StatesPlaceTheirEffectsAndANewOrderEndsTheLastOnesVisuals)
{
    addBlueprints({"Effects/OrbitalBombardment", "Effects/CircularDust", "Effects/InstallSupportSystem0",
                   "Effects/InstallSupportSystem0Emitter", "Effects/InstallSupportSystem1"});
    brennix::world::Tile& empty = map.tile(2, 1);
    brennix::world::Tile& occupied = squad->getTile();

    // A support system on a tile with a squad and on one without: two systems on every member of
    // the squad, nothing for the empty tile.
    player->setOrder(Order(givePlayer("<installSupportSystem><beginTargets><target/></beginTargets>"
                                      "<model><action/></model></installSupportSystem>"),
                           &occupied));
    brennix::world::action::Action& install = player->getCurrentOrder().getAction();
    install.addAffectedTile(empty);
    install.addAffectedTile(occupied);
    scenePlayer().update(0.1);
    const vector<brennix::scene::effect::Cast*> casts = placed<brennix::scene::effect::Cast>();
    ASSERT_EQ(casts.size(), 1u);
    casts.front()->update(0.0);
    EXPECT_EQ(casts.front()->getSystemCount(), 2 * getGroup(*squad).getMembers().size());

    // A strike from orbit: its beam high above the tile, its weapon's explosions on it.
    unitScene->placed.clear();
    player->setOrder(Order(givePlayer("<orbitalBombardment><beginTargets><target/></beginTargets>"
                                      "<model><action/></model></orbitalBombardment>"),
                           &empty));
    scenePlayer().update(0.1);
    const vector<ferun::scene::SimpleParticleSystem*> beams = placed<ferun::scene::SimpleParticleSystem>();
    ASSERT_EQ(beams.size(), 1u);
    EXPECT_EQ(beams.front()->getBlueprint()->getName(), "Effects/OrbitalBombardment");
    EXPECT_FLOAT_EQ(beams.front()->getPosition().z, empty.getPosition().z + 1024.0f);
    const vector<brennix::scene::effect::GroundExplosions*> explosions = placed<brennix::scene::effect::GroundExplosions>();
    ASSERT_EQ(explosions.size(), 1u);
    EXPECT_EQ(&explosions.front()->getTile(), &empty);

    // A deployment cut short by the next order still raises its dust where the pod came down.
    unitScene->placed.clear();
    machine().reset();
    givePlayer("<deployCity/>").accept(machine());
    machine().pushCompletionDelay();
    scenePlayer().update(0.1);
    ASSERT_EQ(placed<brennix::scene::effect::DropPodLanding>().size(), 1u);
    EXPECT_EQ(unitScene->placed.front().tile, empty.getID());
    player->setOrder(Order(giveScan(false), &occupied));
    EXPECT_EQ(getKinds(), (vector<string>{"OrbitalScan", "CompletionDelay"}));
    const vector<ferun::scene::SimpleParticleSystem*> dust = placed<ferun::scene::SimpleParticleSystem>();
    ASSERT_EQ(dust.size(), 1u);
    EXPECT_EQ(dust.front()->getBlueprint()->getName(), "Effects/CircularDust");
    EXPECT_EQ(unitScene->placed.back().tile, empty.getID());
}

TEST_F(PlayerStateMachines, TheManagerKeepsScenePlayersInStepWithTheWorldsPlayers)
{
    ScenePlayerManager& manager = *players;
    brennix::world::PlayerManager& worldPlayers = getWorld().getPlayerManager();
    ScenePlayer* shown = manager.find(player->getID());
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(&shown->getPlayer(), player);
    ASSERT_NE(manager.find(enemy->getID()), nullptr);
    // A player announced again (a new build of the scene) keeps its scene player.
    worldPlayers.getListeners().send(brennix::world::PlayerAddedMessage(*player, getWorld()));
    EXPECT_EQ(manager.find(player->getID()), shown);
    // The scene player is updated with the scene on its queue.
    EXPECT_EQ(shown->getParent(), &componentScene);
    player->setOrder(Order(givePlayer("<skip/>"), &map.tile(2, 1)));
    componentScene.update(0.5);
    ASSERT_NE(machine().getCurrentState(), nullptr);
    EXPECT_DOUBLE_EQ(machine().getElapsedTime(), 0.5);
    // A removed player's scene player goes; its orders are not shown any more.
    worldPlayers.getListeners().send(brennix::world::PlayerRemovedMessage(*enemy, getWorld()));
    EXPECT_EQ(manager.find(enemy->getID()), nullptr);
    EXPECT_NO_THROW(worldPlayers.getListeners().send(brennix::world::PlayerOrderBegunMessage(*enemy, getWorld())));
    worldPlayers.getListeners().send(brennix::world::PlayerRemovedMessage(*enemy, getWorld()));
    EXPECT_NE(manager.find(player->getID()), nullptr);
    // The world's visuals go with its map, without their ends.
    manager.clearVisuals();
    EXPECT_TRUE(machine().isIdle());
}

} // namespace
