#include "Brennix/GUI/LoadScreen.h"

#include "Brennix/Application.h"
#include "Brennix/GUI/GUI.h"
#include "Brennix/GUI/Menu/CinematicScreen.h"
#include "Brennix/GUI/Menu/LobbyHUD.h"
#include "Brennix/GUI/Menu/MenuScreen.h"
#include "Brennix/GUI/StatusPanel.h"
#include "Brennix/GUI/Texts.h"
#include "Brennix/GUI/World/WorldHUD.h"
#include "Brennix/GUI/World/WorldScreen.h"
#include "Brennix/Network/Network.h"
#include "Brennix/Network/StatsReporter.h"
#include "Brennix/Scene/Scene.h"
#include "Brennix/World/Type/Faction/Faction.h"
#include "Brennix/World/Player.h"
#include "Brennix/World/World.h"
#include "Brennix/World/Message/WorldMessage.h"
#include "Brennix/World/Parameter/WorldParameters.h"
#include "Ferun/Cinematics/ClipManager.h"
#include "Ferun/Cinematics/Cinematics.h"
#include "Ferun/Core/BlueprintManager.h"
#include "Ferun/Core/Configuration.h"
#include "Ferun/Core/Core.h"
#include "Ferun/Core/XMLParser.h"
#include "Ferun/GUI/ComponentMessage.h"
#include "Ferun/GUI/Image.h"
#include "Ferun/GUI/Label.h"
#include "Ferun/Network/Network.h"
#include "Ferun/Network/TCP/Client.h"
#include "Ferun/Video/MemoryBudget.h"
#include "Ferun/Video/Renderer.h"
#include "Ferun/Video/Video.h"

#include <cmath>
#include <system_error>
#include <typeinfo>

namespace brennix::gui {

LoadScreen::LoadScreen(GUI& gui) : ferun::gui::Container(gui), gameGUI(gui)
{
    registerComponent("backgroundImage", backgroundImage);
    registerComponent("legalLabel", legalLabel);
    registerComponent("ferunsoftLogoImage", ferunsoftLogoImage);
    registerComponent("quillmoorLogoImage", quillmoorLogoImage);
    registerComponent("spinnerImage", spinnerImage);
    registerComponent("dravmarkLogoImage", dravmarkLogoImage);
    // The load screen shows before the loading thread: data without its blueprint (a broken
    // installation, warned about already) leaves it a plain, empty screen.
    setBlueprint(gui.getBlueprintManager().find("LoadScreen"));
    getListeners().add(*this);
}

LoadScreen::~LoadScreen()
{
    if (brennix::world::World* world = gameGUI.getApplication().getWorld()) {
        world->getListeners().remove(*this);
    }
}

void LoadScreen::setLogosVisible(bool visible)
{
    for (ferun::gui::Component* component :
         {static_cast<ferun::gui::Component*>(dravmarkLogoImage), static_cast<ferun::gui::Component*>(ferunsoftLogoImage),
          static_cast<ferun::gui::Component*>(quillmoorLogoImage), static_cast<ferun::gui::Component*>(legalLabel)}) {
        if (component != nullptr) {
            component->setVisible(visible, true, true);
        }
    }
    setRearrangeRequired(true);
}

void LoadScreen::setVisible(bool value, bool notify, bool withEffects)
{
    if (value) {
        if (menu::MenuScreen* menu = gameGUI.getMenuScreen()) {
            menu->setInteractive(false);
        }
        if (world::WorldScreen* worldScreen = gameGUI.getWorldScreen()) {
            worldScreen->setInteractive(false);
        }
        gameGUI.removeProgressiveComponent(*this);
        if (!isVisible() && spinnerImage != nullptr) {
            spinnerImage->setRotation(0.0f);
        }
    }
    ferun::gui::Container::setVisible(value, notify, withEffects);
}

void LoadScreen::onMessage(const ferun::gui::ComponentEffectEndedMessage& message)
{
    if (&message.component != this) {
        return;
    }
    if (&message.effect == getHideEffect()) {
        if (menu::MenuScreen* menu = gameGUI.getMenuScreen()) {
            menu->setInteractive(true);
        }
        if (world::WorldScreen* worldScreen = gameGUI.getWorldScreen()) {
            worldScreen->setInteractive(true);
        }
    }
    if (&message.effect == getShowEffect()) {
        gameGUI.addProgressiveComponent(*this);
        if (createWorld) {
            createWorld = false;
            reportCreation = true;
            const std::string refusal = gameGUI.getWorld().create();
            if (!refusal.empty()) {
                refuseNewGame(refusal);
                return;
            }
            // Reported already unless the creation's message missed this screen.
            reportGameStarted();
        } else {
            startSceneBuild();
        }
    }
}

void LoadScreen::onMessage(const brennix::world::WorldCreatedMessage&)
{
    // The creation's last word: a game this machine made is reported here, before the scene's
    // build reads the world on its own thread, so the report's copy is taken alone.
    reportGameStarted();
    setClientDispatching(false);
    worldCreated = true;
    if (getEffect() == nullptr) {
        startSceneBuild();
    }
}

void LoadScreen::reportGameStarted()
{
    if (!reportCreation) {
        return;
    }
    reportCreation = false;
    if (network::Network* network = gameGUI.getApplication().getNetwork()) {
        network->getStatsReporter().reportGameStarted();
    }
}

void LoadScreen::setClientDispatching(bool dispatching)
{
    if (ferun::network::Network* network = getNetwork()) {
        ferun::network::tcp::Client& client = network->getClient();
        ferun::network::tcp::Communicator::Lock lock = client.lock();
        client.setDispatching(lock, dispatching);
    }
}

void LoadScreen::startSceneBuild()
{
    if (!worldCreated) {
        return;
    }
    worldCreated = false;
    sceneBuilding = true;
    gameGUI.getWorld().getListeners().remove(*this);
    if (menu::MenuScreen* menu = gameGUI.getMenuScreen()) {
        menu->setVisible(false, true, true);
    }
    ferun::video::Video& video = getVideo();
    if (video.getRenderer().getDevice() != nullptr) {
        video.getRenderer().waitForDeviceToIdle();
    }
    video.getMemoryBudget().setEnabled(false);
    gameGUI.setLayoutEnabled(false);
    if (scene::Scene* scene = gameGUI.getApplication().getScene()) {
        scene->buildAsync();
    }
}

void LoadScreen::update(double seconds)
{
    ferun::gui::Container::update(seconds);
    if (spinnerImage == nullptr) {
        return;
    }
    spinnerImage->setRotation(static_cast<float>(std::fmod(spinnerImage->getRotation() + seconds * 100.0, 360.0)));
    if (!sceneBuilding) {
        return;
    }
    scene::Scene* scene = gameGUI.getApplication().getScene();
    if (scene != nullptr && !scene->isBuilt()) {
        return;
    }
    if (scene != nullptr) {
        if (!scene->isBuilding()) {
            throw std::system_error(std::make_error_code(std::errc::invalid_argument), "thread::join failed");
        }
        scene->joinBuild();
    }
    sceneBuilding = false;
    getVideo().getMemoryBudget().setEnabled(true);
    gameGUI.setLayoutEnabled(true);
    setClientDispatching(true);
    if (world::WorldScreen* worldScreen = gameGUI.getWorldScreen()) {
        worldScreen->onSceneBuilt();
    }
    handOver();
}

void LoadScreen::refuseNewGame(const std::string& reason)
{
    reportCreation = false;
    worldCreated = false;
    gameGUI.getWorld().getListeners().remove(*this);
    setVisible(false, true, true);
    if (menu::MenuScreen* menu = gameGUI.getMenuScreen()) {
        // Shown, the menu screen offers its entry page: the lobby takes its place.
        menu->setVisible(true, true, false);
        menu->hideHUD();
        if (menu::LobbyHUD* lobby = menu->getLobbyHUD()) {
            menu->showWith(*lobby, "FadeInLeft");
        }
    }
    if (StatusPanel* panel = gameGUI.getStatusPanel()) {
        panel->showError(getText(*this, "Messages/Error"), ferun::core::XMLParser::escape(reason));
    }
}

void LoadScreen::handOver()
{
    brennix::world::World& world = gameGUI.getWorld();
    const brennix::world::parameter::WorldParameters& parameters = world.getWorldParameters();
    brennix::world::Player& player = world.getControlledPlayer();
    const std::string intro = "Intros/" + player.getFaction().ferun::core::XMLResource::getName();
    ferun::cinematics::Cinematics* cinematics = gameGUI.getCinematics();
    menu::CinematicScreen* cinematicScreen = gameGUI.getCinematicScreen();
    world::WorldScreen* worldScreen = gameGUI.getWorldScreen();
    if (cinematics != nullptr && cinematicScreen != nullptr && cinematics->getClipManager().find(intro) != nullptr &&
        !parameters.multiplayer && !parameters.isHotseat() && getCore().getConfiguration().getBool("General/ShowCinematics") &&
        parameters.getTurn() == 1) {
        setVisible(false, true, true);
        cinematicScreen->play(intro);
        return;
    }
    if (parameters.isHotseat()) {
        worldScreen->getWorldHUD()->setVisible(false, true, false);
        world.getListeners().send(brennix::world::ShowHotseatMenuMessage(world, player));
        worldScreen->setVisible(true, true, true);
        setVisible(false, true, true);
        return;
    }
    worldScreen->setSceneReady(true);
    worldScreen->getWorldHUD()->setVisible(true, true, false);
    worldScreen->setVisible(true, true, true);
    setVisible(false, true, true);
}

bool LoadScreen::describeDrawing(ferun::gui::DrawingSurvey& survey) const
{
    return typeid(*this) == typeid(LoadScreen) && describeContainerDrawing(survey);
}

void LoadScreen::onRepositioned()
{
    if (spinnerImage == nullptr) {
        return;
    }
    const ferun::core::Vector size = getSize();
    spinnerImage->alignInParent(ferun::core::Alignment::MiddleCenter);
    legalLabel->alignInParent(ferun::core::Alignment::BottomCenter);
    legalLabel->move(ferun::core::Vector(0, -8, 0, 0));
    const float a = std::round(0.5f * ferunsoftLogoImage->getSize().x + 0.5f * size.x) + 192.0f;
    const float y = std::round(0.5f * size.y) - legalLabel->getSize().y - 32.0f - 50.0f;
    dravmarkLogoImage->alignInParent(ferun::core::Alignment::MiddleRight);
    dravmarkLogoImage->move(ferun::core::Vector(-a, y, 0, 0));
    ferunsoftLogoImage->alignInParent(ferun::core::Alignment::MiddleCenter);
    ferunsoftLogoImage->move(ferun::core::Vector(0, y, 0, 0));
    quillmoorLogoImage->alignInParent(ferun::core::Alignment::MiddleLeft);
    quillmoorLogoImage->move(ferun::core::Vector(a, y, 0, 0));
}

} // namespace brennix::gui
