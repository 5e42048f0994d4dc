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
