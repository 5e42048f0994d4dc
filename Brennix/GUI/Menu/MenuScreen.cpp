#include "Brennix/GUI/Menu/MenuScreen.h"

#include "Brennix/GUI/GUI.h"
#include "Brennix/GUI/LoadScreen.h"
#include "Brennix/World/Type/FactionManager.h"
#include "Brennix/World/Player.h"
#include "Brennix/World/PlayerManager.h"
#include "Brennix/World/World.h"
#include "Brennix/World/Parameter/WorldParameters.h"
#include "Ferun/Core/BlueprintManager.h"
#include "Ferun/GUI/Button.h"
#include "Ferun/GUI/Cinematic.h"
#include "Ferun/GUI/ComponentMessage.h"

#include <chrono>

namespace brennix::gui::menu {

MenuScreen::MenuScreen(GUI& gui) : Screen(gui)
{
    gui.assignRegisteredComponent(*this, "menuScreen");
    registerComponent("cinematic", cinematic);
    registerComponent("hudContainer", hudContainer);
    registerComponent("mainMenuHUD", mainMenuHUD);
    registerComponent("newGameButton", newGameButton);
    registerComponent("quitButton", quitButton);
    setBlueprint(&gui.getBlueprintManager().get("Menu/MenuScreen", true));
    setVisible(false, false, false);
}

MenuScreen::~MenuScreen() = default;

void MenuScreen::onBlueprintBuilt()
{
    Screen::onBlueprintBuilt();
    newGameButton->getListeners().add(*this);
    quitButton->getListeners().add(*this);
}

void MenuScreen::onMessage(const ferun::gui::ComponentClickedMessage& message)
{
    if (&message.component == newGameButton) {
        startNewGame();
    } else if (&message.component == quitButton) {
        getGameGUI().setQuit(true);
    }
}

void MenuScreen::showStartPage(bool withEffect)
{
    hideHUD();
    mainMenuHUD->setVisible(true, true, withEffect);
    getGameGUI().setMusic("Music/MenuTheme");
}

void MenuScreen::startNewGame()
{
    GUI& gui = getGameGUI();
    brennix::world::World& world = gui.getWorld();
    world.clear(true);
    brennix::world::parameter::WorldParameters& parameters = world.getWorldParameters();
    parameters.multiplayer = false;
    parameters.seed = static_cast<std::uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    parameters.getSizes().setActiveByID(0);
    const brennix::world::FactionManager& factions = world.getFactionManager();
    const char* const seats[] = {"Alpha", "Beta"};
    for (std::size_t index = 0; index < std::size(seats); ++index) {
        brennix::world::Player& player =
            *world.getPlayerManager().add(std::make_unique<brennix::world::Player>(world, &factions.get(seats[index])));
        player.setHuman(index == 0);
        player.setComputer(index != 0);
        player.setTeam(static_cast<std::int32_t>(index));
    }
    world.setAuthoritative(true);
    LoadScreen& loadScreen = *gui.getLoadScreen();
    world.getListeners().add(loadScreen);
    loadScreen.setCreateWorld(true);
    loadScreen.setVisible(true, true, true);
}

} // namespace brennix::gui::menu
