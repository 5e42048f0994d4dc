#include "Brennix/World/Type/Faction/Faction.h"
#include "Brennix/World/Type/Faction/FactionManager.h"
#include "Brennix/World/Player.h"
#include "Brennix/World/PlayerManager.h"
#include "Brennix/World/Support/TestWorld.h"
#include "Brennix/World/Map/TileManager.h"
#include "Brennix/World/Message/WorldListener.h"
#include "Brennix/World/Parameter/WorldParameters.h"
#include "Ferun/Core/Exception.h"
#include "Ferun/Core/Language.h"
#include "Support/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

using namespace brennix::world;
using brennix::test::TestWorld;

namespace {

class CreationAnnouncements : public WorldListener {
public:
    using WorldListener::onMessage;
    void onMessage(const TurnStartedMessage&) override { log.push_back("TurnStarted"); }
    void onMessage(const TurnTimerUpdatedMessage&) override { log.push_back("TurnTimerUpdated"); }
    void onMessage(const WorldCreatedMessage&) override { log.push_back("WorldCreated"); }
    void onMessage(const WorldDestroyedMessage&) override { log.push_back("WorldDestroyed"); }
    void onMessage(const WorldParametersUpdatedMessage&) override { log.push_back("ParametersUpdated"); }
    std::vector<std::string> log;
};

// The lobby's seats over the project's data: a human of the Compact with a chosen colour and two computer seats still called by the generic name.
class WorldCreationTest : public testing::Test {
protected:
    WorldCreationTest()
    {
        world = std::make_unique<TestWorld>();
        parameter::WorldParameters& parameters = getWorld().getWorldParameters();
        parameters.seed = 11;
        parameters.getSizes().setActiveByID(0);
        // No turn timer: resetting it announces nothing.
        parameters.getModifierOptions("turnTimers").setActiveByID(0);
        const FactionManager& factions = getWorld().getFactionManager();
        human = &addSeat(&factions.get("Alpha"), false);
        human->setName("Ada");
        human->setColor(factions.getColors()[1].color);
        human->setColorName(factions.getColors()[1].name);
        first = &addSeat(&factions.get("Random"), true);
        second = &addSeat(&factions.get("Random"), true);
        getWorld().getListeners().add(announcements);
    }
    ~WorldCreationTest() override { getWorld().getListeners().remove(announcements); }

    World& getWorld() const { return world->get(); }

    Player& addSeat(const Faction* faction, bool computer) const
    {
        Player& player = *getWorld().getPlayerManager().add(std::make_unique<Player>(getWorld(), faction));
        player.setComputer(computer);
        player.setHuman(!computer);
        player.setName(getWorld().getLanguage().get("GUI/AI", true));
        return player;
    }

    std::unique_ptr<TestWorld> world;
    CreationAnnouncements announcements;
    Player* human = nullptr;
    Player* first = nullptr;
    Player* second = nullptr;
};

} // namespace

TEST_F(WorldCreationTest, ANewGameResolvesTheSeatsMakesTheMapAndBeginsAtTurnOne)
{
    ferun::test::LogCapture log;
    getWorld().create();

    // The free faction goes first to a random seat: the Compact is taken by Ada.
    EXPECT_EQ(first->getFaction().getName(), "Beta");
    EXPECT_TRUE(second->getFaction().isPlayable());
    // Computer names from their faction's list, never twice; colours nobody else uses.
    const std::string prefix = getWorld().getLanguage().get("GUI/AI", true) + " ";
    for (const Player* seat : {first, second}) {
        EXPECT_EQ(seat->getName().rfind(prefix, 0), 0u) << seat->getName();
        EXPECT_GT(seat->getName().size(), prefix.size()) << seat->getName();
        EXPECT_FALSE(seat->getColorName().empty());
    }
    EXPECT_NE(first->getName(), second->getName());
    EXPECT_EQ(human->getName(), "Ada");
    EXPECT_EQ(human->getColorName(), getWorld().getFactionManager().getColors()[1].name);
    std::vector<std::string> colors;
    getWorld().getPlayerManager().forEach([&colors](const Player& player) {
        if (!player.getColorName().empty()) {
            colors.push_back(player.getColorName());
        }
    });
    std::sort(colors.begin(), colors.end());
    EXPECT_EQ(std::adjacent_find(colors.begin(), colors.end()), colors.end()) << testing::PrintToString(colors);

    // The map, its neutral player, and the game under way.
    EXPECT_FALSE(getWorld().getTileManager().getAll().empty());
    EXPECT_NO_THROW(getWorld().getPlayerManager().getNeutral());
    EXPECT_NE(human->getStartTile(), nullptr);
    EXPECT_TRUE(getWorld().isGameLoaded());
    EXPECT_EQ(&getWorld().getControlledPlayer(), human);
    EXPECT_EQ(getWorld().getWorldParameters().getTurn(), 1u);
    EXPECT_EQ(getWorld().getPlayerManager().getCurrentTurnGroup(), 0);
    EXPECT_FALSE(human->isTurnEnded());
    EXPECT_TRUE(first->isTurnEnded()) << "computer players wait for their group";
    EXPECT_EQ(announcements.log,
              (std::vector<std::string>{"WorldDestroyed", "ParametersUpdated", "WorldCreated", "TurnTimerUpdated"}));

    const std::vector<std::string> lines = log.getLines();
    const auto at = [&lines](const std::string& text) {
        return std::find_if(lines.begin(), lines.end(),
                            [&text](const std::string& line) { return line.find(text) != std::string::npos; }) -
               lines.begin();
    };
    EXPECT_LT(at("Creating world ..."), at("Seed: 11"));
    EXPECT_LT(at("Seed: 11"), at("World created."));
    EXPECT_LT(at("World created."), static_cast<std::ptrdiff_t>(lines.size()));
}

TEST_F(WorldCreationTest, NoColourLeftFailsTheCreation)
{
    // Every colour is taken by seats that already chose theirs.
    for (const FactionManager::Color& color : getWorld().getFactionManager().getColors()) {
        Player& seat = addSeat(&getWorld().getFactionManager().get("Beta"), false);
        seat.setColor(color.color);
        seat.setColorName(color.name);
    }
    try {
        getWorld().create();
        ADD_FAILURE() << "no colour for the random seats";
    } catch (const ferun::core::Exception& exception) {
        EXPECT_NE(std::string(exception.what()).find("Assertion \"!availableColors.empty()\" failed."), std::string::npos) << exception.what();
    }
    EXPECT_FALSE(getWorld().isGameLoaded());
}

namespace {

// A lobby of two seats: the faction under test at this machine, a computer player of the Compact.
std::vector<Player*> seatTwo(World& world, const Faction& faction)
{
    world.clear(true);
    const FactionManager& factions = world.getFactionManager();
    std::vector<Player*> seats;
    for (const Faction* each : {&faction, static_cast<const Faction*>(&factions.get("Alpha"))}) {
        Player& player = *world.getPlayerManager().add(std::make_unique<Player>(world, each));
        player.setComputer(!seats.empty());
        player.setHuman(seats.empty());
        player.setName(seats.empty() ? "Ada" : world.getLanguage().get("GUI/AI", true));
        seats.push_back(&player);
    }
    return seats;
}

} // namespace

// Every faction the lobby offers a seat starts a game: a playable one on a start tile of its own
// with its city or its units, the draw by lot as a playable faction, and the seats that take no
// part (a spectator, an empty seat) on the map's centre without anything. The neutral player's
// faction and one nobody may play are not offered.
TEST(WorldCreationSeats, EverySeatTheLobbyOffersStartsAGame)
{
    TestWorld world;
    world->getWorldParameters().seed = 5;
    world->getWorldParameters().getSizes().setActiveByID(0);
    std::vector<std::string> offered;
    for (const Faction* faction : world->getFactionManager().getAll()) {
        if (!faction->isSeatChoice()) {
            continue;
        }
        offered.push_back(faction->getName());
        SCOPED_TRACE(faction->getName());
        const std::vector<Player*> seats = seatTwo(world.get(), *faction);
        ASSERT_EQ(world->create(), "");
        ASSERT_TRUE(world->isGameLoaded());
        const Player& seat = *seats[0];
        ASSERT_NE(seat.getStartTile(), nullptr);
        const bool plays = seat.getFaction().isPlayable() && !seat.getFaction().isAuxiliary();
        EXPECT_EQ(plays, faction->getName() != "None" && faction->getName() != "Spectator");
        EXPECT_EQ(!seat.getUnits().empty() || !seat.getCities().empty(), plays);
        EXPECT_EQ(seats[1]->getCities().size(), 1u) << "the other seat plays on";
    }
    EXPECT_EQ(offered, (std::vector<std::string>{"Alpha", "Beta", "Zubs", "None", "Random", "Spectator"}));
}

// A seat the map has no start for (here a faction whose cities can stand nowhere, as a mod may
// define one) does not end the program: the game is refused with the reason the lobby shows, the
// world holds no map and no neutral player, and every seat is as the lobby left it.
TEST(WorldCreationSeats, ASeatWithoutAStartIsRefusedAndTheSeatsStayAsTheyWere)
{
    brennix::test::DataDirectory data;
    data.write("Factions/Drifters.xml", R"(<faction playable="1"/>)");
    TestWorld::Options options;
    options.mods = {data.getPath()};
    TestWorld world(options);
    world->getWorldParameters().seed = 5;
    world->getWorldParameters().getSizes().setActiveByID(0);
    const std::vector<Player*> seats = seatTwo(world.get(), world->getFactionManager().get("Drifters"));
    Player& random = *world->getPlayerManager().add(std::make_unique<Player>(world.get(), &world->getFactionManager().get("Random")));
    random.setHuman(true);
    random.setName("Bo");
    random.setColor(ferun::core::Vector(-1.0f, -1.0f, -1.0f, -1.0f));

    ferun::test::LogCapture log;
    const std::string refusal = world->create();
    EXPECT_EQ(refusal, "The map has no room left for Ada to start: choose a larger world size or fewer players.");
    EXPECT_TRUE(log.contains("World not created: no start tile for player 0 \"Ada\"."));
    EXPECT_FALSE(log.contains("World created."));
    EXPECT_FALSE(world->isGameLoaded());
    EXPECT_TRUE(world->getTileManager().getAll().empty());
    EXPECT_EQ(world->getPlayerManager().findNeutral(), nullptr);
    std::size_t players = 0;
    world->getPlayerManager().forEach([&players](const Player&) { ++players; });
    EXPECT_EQ(players, 3u);
    EXPECT_EQ(random.getFaction().getName(), "Random");
    EXPECT_EQ(random.getName(), "Bo");
    EXPECT_TRUE(random.getColorName().empty());
    EXPECT_EQ(seats[1]->getName(), world->getLanguage().get("GUI/AI", true));
    for (const Player* seat : {seats[0], seats[1], &random}) {
        EXPECT_EQ(seat->getStartTile(), nullptr);
        EXPECT_TRUE(seat->getUnits().empty());
    }

    // The seats changed in the lobby (the draw by lot may give the faction that has no room
    // too), the same world starts.
    seats[0]->setFaction(&world->getFactionManager().get("Zubs"));
    random.setFaction(&world->getFactionManager().get("Beta"));
    EXPECT_EQ(world->create(), "");
    EXPECT_TRUE(world->isGameLoaded());
    std::size_t neutral = 0;
    world->getPlayerManager().forEach([&neutral](const Player& player) { neutral += player.isNeutral() ? 1 : 0; });
    EXPECT_EQ(neutral, 1u);
}
