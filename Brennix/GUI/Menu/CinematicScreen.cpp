#include "Brennix/GUI/Menu/CinematicScreen.h"

#include "Brennix/GUI/GUI.h"
#include "Brennix/GUI/World/WorldHUD.h"
#include "Brennix/GUI/World/WorldScreen.h"
#include "Ferun/Core/BlueprintManager.h"
#include "Ferun/GUI/Cinematic.h"

namespace brennix::gui::menu {

CinematicScreen::CinematicScreen(GUI& gui) : Screen(gui)
{
    gui.assignRegisteredComponent(*this, "cinematicScreen");
    registerComponent("cinematic", cinematic);
    setBlueprint(&gui.getBlueprintManager().get("Menu/CinematicScreen", true));
    setVisible(false, false, false);
}

CinematicScreen::~CinematicScreen() = default;

void CinematicScreen::play(const std::string& clipName)
{
    getGameGUI().clearMusicPlaylist();
    cinematic->setVideo(clipName);
    cinematic->play();
    playing = true;
    setVisible(true, true, true);
    getGameGUI().addProgressiveComponent(*this);
}

void CinematicScreen::update(double seconds)
{
    Screen::update(seconds);
    if (!playing || cinematic->isPlaying()) {
        return;
    }
    playing = false;
    getGameGUI().removeProgressiveComponent(*this);
    if (world::WorldScreen* worldScreen = getGameGUI().getWorldScreen()) {
        worldScreen->setSceneReady(true);
        worldScreen->getWorldHUD()->setVisible(true, true, false);
        worldScreen->setVisible(true, true, true);
    }
    setVisible(false, true, true);
}

} // namespace brennix::gui::menu
