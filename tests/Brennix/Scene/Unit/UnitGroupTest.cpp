#include "Brennix/Scene/Unit/UnitGroup.h"
#include "Ferun/Scene/PresentationRandom.h"

#include "Brennix/World/Type/Action.h"
#include "Brennix/World/Model/UnitModel.h"
#include "Brennix/World/Model/UnitModelFactory.h"
#include "Brennix/World/Type/Unit/UnitType.h"
#include "Ferun/Core/Exception.h"
#include "Ferun/Core/Random.h"
#include "Ferun/Video/Animation.h"
#include "Ferun/Video/Mesh.h"

#include "Brennix/Scene/Unit/UnitSceneFixture.h"

#include "Support/LogCapture.h"

#include <gtest/gtest.h>

#include <boost/property_tree/ptree.hpp>

#include <algorithm>
#include <cmath>

using brennix::scene::unit::Unit;
using brennix::scene::unit::UnitGroup;
using brennix::test::getKind;
using brennix::test::getKinds;
using brennix::world::Order;
using std::string;
using std::vector;

namespace {

class UnitGroups : public testing::Test, public brennix::test::UnitSceneFixture {
protected:
    void SetUp() override
    {
        ferun::core::Random::seed(11);
        ferun::scene::PresentationRandom::getEngine().seed(11);
    }

    // Members laid out by the formation, sorted along x then y, rounded to a tenth.
    static vector<std::pair<float, float>> slots(const vector<ferun::core::Vector>& offsets)
    {
        vector<std::pair<float, float>> points;
        for (const ferun::core::Vector& offset : offsets) {
            points.emplace_back(std::round(offset.x * 10.0f) / 10.0f, std::round(offset.y * 10.0f) / 10.0f);
        }
        std::sort(points.begin(), points.end());
        return points;
    }
};

TEST_F(UnitGroups, AnAddedUnitShowsItsMembersInFormationOnItsTile)
{
    brennix::world::Unit& squad = addUnit("Testers/Squad", 2, 1, *player);
    brennix::world::Unit& tank = addUnit("Testers/Tank", 4, 2, *player);
    showUnits();
    announce(squad);
    announce(tank);
    const UnitGroup& group = getGroup(squad);
    ASSERT_EQ(group.getMembers().size(), 5u);
    EXPECT_EQ(group.getAliveCount(), 5);
    EXPECT_EQ(getGroup(tank).getMembers().size(), 1u);
    EXPECT_EQ(group.getTile(), &squad.getTile());
    EXPECT_EQ(getGroup(tank).getTile(), &tank.getTile());
    // Every member stands at its slot around the tile, turned to the unit's facing.
    const ferun::core::Vector centre = squad.getTile().getPosition();
    const ferun::core::Vector facing = squad.getFacingDirection();
    for (const auto& member : group.getMembers()) {
        EXPECT_TRUE(member->isVisible());
        const ferun::core::Vector expected = centre + member->rotateOffset(facing);
        EXPECT_NEAR(member->getPosition().x, expected.x, 0.01f);
        EXPECT_NEAR(member->getPosition().y, expected.y, 0.01f);
    }
}

TEST_F(UnitGroups, FormationsFollowRowsBowsAndJitter)
{
    brennix::world::Unit& squad = addUnit("Testers/Squad", 2, 1, *player);
    showUnits();
    announce(squad);
    const UnitGroup& group = getGroup(squad);
    // size 5, rowSize 3, deltas 48 (x) and 40 (y), no jitter: three members ahead in a bow of
    // 25, two behind.
    const float bowEnd = std::cos(1.5707964f) * 25.0f - 12.5f;
    EXPECT_EQ(slots(group.computeFormation(5)),
              slots({{24.0f + bowEnd, 40.0f, 0, 1}, {24.0f + 12.5f, 0.0f, 0, 1}, {24.0f + bowEnd, -40.0f, 0, 1},
                     {-24.0f + bowEnd, 20.0f, 0, 1}, {-24.0f + bowEnd, -20.0f, 0, 1}}));
    // Three members stand in one row of the row size.
    EXPECT_EQ(group.computeFormation(3).size(), 3u);
    EXPECT_EQ(slots(group.computeFormation(1)), slots({{0.0f, 0.0f, 0, 1}}));
    EXPECT_TRUE(group.computeFormation(0).empty());
}

TEST_F(UnitGroups, LosingMembersMarksThemDeadAndTheyDieWithinTheWindow)
{
    brennix::world::Unit& squad = addUnit("Testers/Squad", 2, 1, *player);
    showUnits();
    announce(squad);
    UnitGroup& group = getGroup(squad);
    // Two members' worth of hitpoints lost, then a timed order: the dead members start dying
    // between 1.5 s and 2.5 s of action time.
    squad.setHitpoints(squad.getHitpointsMax() * 3.0 / 5.0);
    brennix::world::action::Action& endure = *squad.getActions().find("Endure");
    squad.setOrder(Order(endure, nullptr));
    ASSERT_GT(endure.getDurationInSeconds(), 0.0);
    EXPECT_EQ(group.getAliveCount(), 3);
    vector<Unit*> dead;
    for (const auto& member : group.getMembers()) {
        if (!member->isAlive()) {
            dead.push_back(member.get());
            EXPECT_EQ(getKinds(member->getStateMachine()).front(), "Idle");
        }
    }
    ASSERT_EQ(dead.size(), 2u);
    double time = 0.0;
    while (time < 1.49) {
        step(group, 0.01);
        time += 0.01;
    }
    for (const Unit* member : dead) {
        EXPECT_FALSE(member->isDying());
    }
    while (time < 2.52) {
        step(group, 0.01);
        time += 0.01;
    }
    for (const Unit* member : dead) {
        EXPECT_TRUE(member->isDying());
    }
}

// Dead members of a type without a die action sink out of sight in the same window, with no clip
// to fall with, after one warning for the type however many members die.
TEST_F(UnitGroups, DeadMembersOfATypeWithoutDieActionSinkAfterOneWarning)
{
    brennix::world::Unit& first = addUnit("Testers/Deathless", 1, 1, *player);
    brennix::world::Unit& second = addUnit("Testers/Deathless", 4, 2, *player);
    ASSERT_EQ(first.getActions().getDie(), nullptr);
    showUnits();
    announce(first);
    announce(second);
    ferun::test::LogCapture log;
    vector<Unit*> dead;
    for (brennix::world::Unit* squad : {&first, &second}) {
        squad->setHitpoints(squad->getHitpointsMax() / 3.0);
        squad->setOrder(Order(*squad->getActions().find("Endure"), nullptr));
        for (const auto& member : getGroup(*squad).getMembers()) {
            if (!member->isAlive()) {
                dead.push_back(member.get());
                EXPECT_EQ(getKinds(member->getStateMachine()),
                          (vector<string>{"Idle", "RotateToFace", "Wait", "Disappear", "UpdateOverlay"}));
            }
        }
    }
    ASSERT_EQ(dead.size(), 4u);
    // What each dead member runs in the frame it starts dying, and when.
    vector<string> dying(dead.size());
    vector<double> dyingAt(dead.size(), 0.0);
    for (double time = 0.01; time < 4.0; time += 0.01) {
        step(getGroup(first), 0.01);
        step(getGroup(second), 0.01);
        for (std::size_t index = 0; index < dead.size(); ++index) {
            const auto* state = dead[index]->getStateMachine().getState();
            if (dying[index].empty() && dead[index]->isDying()) {
                dying[index] = state != nullptr ? getKind(*state) : "nothing";
                dyingAt[index] = time;
            }
        }
    }
    for (std::size_t index = 0; index < dead.size(); ++index) {
        SCOPED_TRACE(index);
        EXPECT_EQ(dying[index], "Disappear");
        EXPECT_GE(dyingAt[index], 1.5 - 1e-6);
        EXPECT_LE(dyingAt[index], 2.5 + 0.02);
        EXPECT_FALSE(dead[index]->isVisible());
        EXPECT_TRUE(dead[index]->isFinished());
    }
    const string text = log.getText();
    const string warning = "\"Testers/Deathless\" has no die action";
    ASSERT_NE(text.find(warning), string::npos) << text;
    EXPECT_EQ(text.find(warning, text.find(warning) + 1), string::npos) << text;
    EXPECT_EQ(text.find("dieAction"), string::npos) << text;
}

TEST_F(UnitGroups, TimedOrdersEndOnceEveryMemberFinishedOnAnAuthoritativeWorldOnly)
{
    brennix::world::Unit& host = addUnit("Testers/Squad", 1, 2, *player);
    brennix::world::Unit& replica = addUnit("Testers/Squad", 3, 2, *player);
    showUnits();
    announce(host);
    announce(replica);
    for (const bool authoritative : {true, false}) {
        SCOPED_TRACE(authoritative);
        brennix::world::Unit& squad = authoritative ? host : replica;
        getWorld().setAuthoritative(authoritative);
        UnitGroup& group = getGroup(squad);
        brennix::world::action::Action& endure = *squad.getActions().find("Endure");
        squad.setOrder(Order(endure, nullptr));
        EXPECT_EQ(group.isWaitingForAnimation(), authoritative);
        const double elapsed = squad.getOrderElapsed();
        // Idle (up to 0.25 s), the turn, the wait of 3 s, the regroup and the overlay's 1 s.
        for (int frame = 0; frame < 600; ++frame) {
            step(group, 0.01);
            group.update(0.01);
        }
        for (const auto& member : group.getMembers()) {
            EXPECT_TRUE(member->isFinished());
        }
        EXPECT_FALSE(group.isWaitingForAnimation());
        if (authoritative) {
            EXPECT_GE(squad.getOrderElapsed(), endure.getDurationInSeconds() - 0.25);
        } else {
            EXPECT_EQ(squad.getOrderElapsed(), elapsed);
        }
    }
    getWorld().setAuthoritative(true);
}

// A group whose tile is out of view is left out of the frame's update with its members, unless
// its unit shows a timed action: that one plays on, so that the world's wait for it ends.
TEST_F(UnitGroups, GroupsOutOfViewSkipTheFrameUnlessTheyShowATimedAction)
{
    brennix::world::Unit& resting = addUnit("Testers/Squad", 1, 1, *player);
    brennix::world::Unit& enduring = addUnit("Testers/Squad", 4, 2, *player);
    showUnits();
    announce(resting);
    announce(enduring);
    UnitGroup& idle = getGroup(resting);
    UnitGroup& timed = getGroup(enduring);
    enduring.setOrder(Order(*enduring.getActions().find("Endure"), nullptr));
    ASSERT_TRUE(timed.isWaitingForAnimation());
    unitScene->inView = false;
    // The group's own update would show it again: the player sees its tile.
    idle.setVisible(false);
    for (int frame = 0; frame < 120; ++frame) {
        componentScene.update(0.05);
    }
    EXPECT_FALSE(idle.isVisible());
    EXPECT_FALSE(timed.isWaitingForAnimation());
    unitScene->inView = true;
    componentScene.update(0.05);
    EXPECT_TRUE(idle.isVisible());
}

TEST_F(UnitGroups, OverlayRequestsAreSentOncePerOrderInQueueOrder)
{
    brennix::world::Unit& first = addUnit("Testers/Squad", 1, 1, *player);
    brennix::world::Unit& second = addUnit("Testers/Tank", 3, 1, *player);
    showUnits();
    announce(first);
    announce(second);
    struct Recorder : brennix::world::UnitListener {
        void onMessage(const brennix::world::UnitOverlayUpdatedMessage& message) override
        {
            ids.push_back(message.getEntity().getID());
        }
        vector<std::uint32_t> ids;
    } recorder;
    getWorld().getUnitManager().getListeners().add(recorder);
    // Five members ask for the squad, the tank asks, the squad's group asks again: one message
    // each, in the order asked.
    for (const auto& member : getGroup(first).getMembers()) {
        static_cast<void>(member);
        getGroup(first).requestOverlayUpdate();
    }
    getGroup(second).requestOverlayUpdate();
    unitScene->getUnitGroupManager().queueOverlayUpdate(first);
    unitScene->getUnitGroupManager().sendOverlayUpdates();
    EXPECT_EQ(recorder.ids, (vector<std::uint32_t>{first.getID(), second.getID(), first.getID()}));
    unitScene->getUnitGroupManager().sendOverlayUpdates();
    EXPECT_EQ(recorder.ids.size(), 3u);
    getWorld().getUnitManager().getListeners().remove(recorder);
}

TEST_F(UnitGroups, RemovalFreesTheMembersAndUnknownUnitsDoNotThrow)
{
    brennix::world::Unit& squad = addUnit("Testers/Squad", 1, 1, *player);
    brennix::world::Unit& stranger = addUnit("Testers/Tank", 4, 3, *player);
    showUnits();
    announce(squad);
    // Members in the middle of their states, and a pending overlay request of the unit.
    squad.setHitpoints(squad.getHitpointsMax() * 0.4);
    squad.setOrder(Order(*squad.getActions().find("Endure"), nullptr));
    step(getGroup(squad), 0.3, 3);
    getGroup(squad).requestOverlayUpdate();
    auto& listeners = getWorld().getUnitManager().getListeners();
    listeners.send(brennix::world::UnitRemovedMessage(squad, getWorld()));
    EXPECT_THROW(getGroup(squad), ferun::core::Exception);
    EXPECT_NO_THROW(listeners.send(brennix::world::UnitRemovedMessage(stranger, getWorld())));
    EXPECT_NO_THROW(listeners.send(brennix::world::UnitRemovedMessage(squad, getWorld())));
    EXPECT_THROW(listeners.send(brennix::world::UnitOrderBegunMessage(stranger, getWorld())), ferun::core::Exception);
    unitScene->getUnitGroupManager().sendOverlayUpdates();
}

// A group hidden from the controlled player shows while a movement holds its unit's tile, as one
// that moves itself does: to its allies wherever it stands, to others only where they see it.
TEST_F(UnitGroups, AMovementHoldingTheUnitsTileShowsTheGroupToItsAllies)
{
    brennix::world::Unit& own = addUnit("Testers/Squad", 1, 1, *player);
    brennix::world::Unit& foreign = addUnit("Testers/Squad", 4, 2, *enemy);
    showUnits();
    announce(own);
    announce(foreign);
    brennix::world::action::Action& move = *own.getActions().getMove();
    brennix::world::action::Action& endure = *own.getActions().find("Endure");
    ASSERT_TRUE(move.isMovement());
    ASSERT_FALSE(endure.isMovement());
    struct Case {
        brennix::world::Unit* unit;
        bool tileSeen;
        brennix::world::action::Action* held;
        bool shown;
    };
    const vector<Case> cases{
        {&own, true, nullptr, true},   {&own, false, nullptr, false},  {&own, false, &endure, false},
        {&own, false, &move, true},    {&foreign, false, &move, false}, {&foreign, true, &move, true},
    };
    for (std::size_t index = 0; index < cases.size(); ++index) {
        SCOPED_TRACE(index);
        const Case& test = cases[index];
        brennix::world::Tile& tile = test.unit->getTile();
        player->setVisible(tile, test.tileSeen);
        tile.setAffectingAction(test.held);
        UnitGroup& group = getGroup(*test.unit);
        group.update(0.01);
        EXPECT_EQ(group.isVisible(), test.shown);
        tile.setAffectingAction(nullptr);
        player->setVisible(tile, true);
    }
}

TEST_F(UnitGroups, AUnitTypeWithoutModelShowsTheDefaultModelAfterOneWarning)
{
    brennix::world::Unit& first = addUnit("Testers/Shapeless", 1, 1, *player);
    brennix::world::Unit& second = addUnit("Testers/Shapeless", 3, 1, *player);
    showUnits();
    ferun::test::LogCapture log;
    announce(first);
    announce(second);
    EXPECT_EQ(getGroup(first).getMembers().size(), getGroup(second).getMembers().size());
    const string text = log.getText();
    const string warning = "\"Testers/Shapeless\" has no model";
    ASSERT_NE(text.find(warning), string::npos) << text;
    EXPECT_EQ(text.find(warning, text.find(warning) + 1), string::npos);
    // The default model names no bone to centre effects on: only asking for it fails.
    try {
        getGroup(first).getMembers().front()->getCenterBoneID();
        ADD_FAILURE() << "no throw";
    } catch (const ferun::core::Exception& error) {
        EXPECT_NE(string(error.what()).find("id != "), string::npos) << error.what();
    }
}

// A model whose mesh is missing shows the mesh manager's fallback; one whose material is missing
// is not drawn, after one warning for the material however many units show it.
TEST_F(UnitGroups, AMissingMeshFallsBackAndAMissingMaterialLeavesTheMembersUndrawn)
{
    brennix::world::Unit& first = addUnit("Testers/Unpainted", 1, 1, *player);
    brennix::world::Unit& second = addUnit("Testers/Unpainted", 3, 1, *player);
    showUnits();
    ferun::test::LogCapture log;
    announce(first);
    announce(second);
    for (const brennix::world::Unit* unit : {&first, &second}) {
        for (const auto& member : getGroup(*unit).getMembers()) {
            ASSERT_NE(member->getMesh(), nullptr);
            EXPECT_EQ(member->getMesh()->getName(), "Units/Missing");
            EXPECT_EQ(member->getMaterial(), nullptr);
        }
    }
    const string text = log.getText();
    const string warning = "\"Units/Nowhere\" does not exist. Units of it are not drawn.";
    ASSERT_NE(text.find(warning), string::npos) << text;
    EXPECT_EQ(text.find(warning, text.find(warning) + 1), string::npos) << text;
    EXPECT_NE(text.find("\"Units/Nowhere\" does not exist. Using fallback \"Units/Missing\"."), string::npos) << text;
    // A frame of the members draws on: the fallback mesh takes the clips of the shared skeleton.
    step(getGroup(first), 0.05, 3);
}

// Data that would never end a row of the formation or a turn is refused as it loads, with a
// warning, and the default of 1 is kept: row and group sizes run from 1 to the most a squad may
// list, rotation speeds lie above 0.
TEST(UnitGroupData, SizesAndSpeedsThatWouldNeverEndAreRefusedAtLoad)
{
    struct Case {
        string key;
        string value;
        float loaded;
        bool refused;
    };
    const vector<Case> cases{
        {"rowSize", "0", 1.0f, true},        {"rowSize", "-3", 1.0f, true},      {"rowSize", "4", 4.0f, false},
        {"size", "0", 1.0f, true},           {"size", "65", 1.0f, true},         {"size", "64", 64.0f, false},
        {"rotationSpeed", "0", 1.0f, true},  {"rotationSpeed", "-1.5", 1.0f, true},
        {"rotationSpeed", "0.5", 0.5f, false},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.key + " " + entry.value);
        boost::property_tree::ptree tree;
        tree.put_value(entry.value);
        const ferun::core::Serializable::Node node(entry.key, tree);
        ferun::test::LogCapture log;
        float loaded = 0.0f;
        if (entry.key == "rotationSpeed") {
            const auto xml = brennix::test::parseXML(R"(<unit bloodBone="Chest" rotationSpeed=")" + entry.value + "\"/>");
            loaded = brennix::world::UnitModelFactory::create(*xml.begin())->getRotationSpeed();
        } else {
            brennix::world::UnitType::Group group;
            group.deserializeNode(node);
            loaded = static_cast<float>(entry.key == "size" ? group.getSize() : group.getRowSize());
        }
        EXPECT_EQ(loaded, entry.loaded);
        EXPECT_EQ(log.getText().find("1 is used") != string::npos, entry.refused) << log.getText();
    }
}

TEST_F(UnitGroups, AMoveWalksTheMembersAlongThePathWithinItsTime)
{
    brennix::world::Unit& squad = addUnit("Testers/Squad", 1, 1, *player);
    showUnits();
    announce(squad);
    UnitGroup& group = getGroup(squad);
    const ferun::core::Vector before = group.getCenter();
    // The world moves the unit two tiles east; the members follow in at most 3 s.
    brennix::world::Tile& goal = map.tile(3, 1);
    squad.setOrder(Order(*squad.getActions().getMove(), &goal));
    ASSERT_EQ(&squad.getTile(), &goal);
    for (const auto& member : group.getMembers()) {
        // A timed order: the short idle, the handler's turn and walk, the regroup, the overlay.
        EXPECT_EQ(getKinds(member->getStateMachine()),
                  (vector<string>{"Idle", "RotateToFullMove", "FullMove", "RotateToRegroup", "Regroup", "RotateToFace",
                                  "UpdateOverlay"}));
    }
    // The walk fits the move's clips to its time of at most 3 s: the first step, whole strides and
    // the last step, queued at one speed.
    const Unit& walker = *group.getMembers().front();
    const auto walking = [&walker] {
        const auto* state = walker.getStateMachine().getState();
        return state != nullptr && getKind(*state) == "FullMove";
    };
    for (int frame = 0; frame < 100 && !walking(); ++frame) {
        step(group, 0.01);
    }
    ASSERT_TRUE(walking());
    const double duration = walker.getStateMachine().getDuration();
    EXPECT_LE(duration, 3.0);
    const auto& clips = walker.getAnimationQueue();
    ASSERT_GE(clips.size(), 3u);
    double length = 0.0;
    for (std::size_t index = 0; index < clips.size(); ++index) {
        const string expected = index == 0 ? "Units/MoveBegin" : index + 1 == clips.size() ? "Units/MoveEnd" : "Units/Move";
        EXPECT_EQ(clips[index].animation->getName(), expected);
        EXPECT_DOUBLE_EQ(clips[index].speed, clips.front().speed);
        length += clips[index].animation->getDuration();
    }
    EXPECT_NEAR(length / clips.front().speed, duration, 1e-6);
    for (int frame = 0; frame < 400; ++frame) {
        step(group, 0.01);
    }
    const ferun::core::Vector after = group.getCenter();
    EXPECT_NEAR(after.x - before.x, goal.getPosition().x - map.tile(1, 1).getPosition().x, 30.0f);
    for (const auto& member : group.getMembers()) {
        EXPECT_TRUE(member->isFinished());
    }
    group.update(0.0);
    EXPECT_EQ(group.getTile(), &goal);

    // The move shown again with a path that lost its second tile reaches the members, not the
    // world's dispatch: they drop it, and the world's wait ends.
    squad.setPath({&goal});
    ferun::test::LogCapture log;
    EXPECT_NO_THROW(group.refreshOrder());
    ASSERT_TRUE(group.isWaitingForAnimation());
    step(group, 0.05, 100);
    EXPECT_NE(log.getText().find("dropped"), string::npos);
    group.update(0.0);
    EXPECT_FALSE(group.isWaitingForAnimation());
}

} // namespace
