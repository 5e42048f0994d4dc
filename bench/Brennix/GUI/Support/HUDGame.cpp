#include "Brennix/GUI/Support/HUDGame.h"

#include "Brennix/World/AI/AI.h"
#include "Brennix/World/City/City.h"
#include "Brennix/World/Notification/CityGrownNotification.h"
#include "Brennix/World/Notification/GenericNotification.h"
#include "Brennix/World/Notification/NotificationManager.h"
#include "Brennix/World/Player.h"
#include "Brennix/World/World.h"

#include <stdexcept>

namespace brennix::bench {

HUDGame& getHUDGame()
{
    static HUDGame started = [] {
        HUDGame made;
        brennix::test::GUIGame::Settings settings = {{"General/ShowCinematics", "0"}};
        const brennix::test::GUIGame::Settings& smallGame = brennix::test::GUIGame::smallGame();
        settings.insert(settings.end(), smallGame.begin(), smallGame.end());
        made.game = std::make_unique<brennix::test::GUIGame>(brennix::test::GUIGame::Options{.settings = settings});
        brennix::test::GUIGame& game = *made.game;
        brennix::world::World& world = game.getWorld();
        if (!game.reachMenu(600) || !game.startNewGame(brennix::test::GUIGame::Until::interactive) ||
            !game.frameUntil([&world] { return !world.getAI().isRunning(); }, 600)) {
            throw std::runtime_error("The game did not reach its world screen.");
        }
        brennix::world::Player& player = world.getControlledPlayer();
        if (player.getCities().empty()) {
            throw std::runtime_error("The controlled player has no city.");
        }
        brennix::world::City& city = *player.getCities().front();
        brennix::world::NotificationManager& notifications = world.getNotificationManager();
        for (int entry = 0; entry < hudNotificationCount; ++entry) {
            auto& grown = notifications.add(std::make_unique<brennix::world::GenericNotification<brennix::world::CityGrownNotification>>(
                city, std::to_string(entry) + " / " + std::to_string(hudNotificationCount)));
            made.summaries.push_back(grown.getSummary());
            made.icons.push_back(grown.getIcon());
        }
        return made;
    }();
    return started;
}

} // namespace brennix::bench
