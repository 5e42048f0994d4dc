#include "Brennix/GUI/World/MenuHUD.h"

#include "Brennix/GUI/GUI.h"
#include "Brennix/GUI/LoadGameHUD.h"
#include "Brennix/GUI/SaveGameHUD.h"
#include "Brennix/GUI/Texts.h"
#include "Brennix/GUI/World/WorldHUD.h"
#include "Brennix/GUI/World/WorldScreen.h"
#include "Brennix/World/Parameter/WorldParameters.h"
#include "Brennix/World/World.h"
#include "Ferun/Core/BlueprintManager.h"
#include "Ferun/Core/Core.h"
#include "Ferun/Core/Project.h"
#include "Ferun/Core/Timer.h"
#include "Ferun/Core/UTF32String.h"
#include "Ferun/Core/Version.h"
#include "Ferun/GUI/ComponentMessage.h"
#include "Ferun/GUI/Effect/EffectManager.h"
#include "Ferun/GUI/Label.h"
#include "Ferun/GUI/List.h"
#include "Ferun/GUI/ListItem.h"
#include "Ferun/Video/Display.h"
#include "Ferun/Video/Video.h"

#include <string>

namespace brennix::gui::world {

MenuHUD::MenuHUD(GUI& gui) : ferun::gui::Container(gui), gameGUI(gui), worldScreen(*gui.getWorldScreen())
{
    registerComponent("navigationList", navigationList);
    registerComponent("titleLabel", titleLabel);
    registerComponent("versionLabel", versionLabel);
    registerComponent("worldSeedLabel", worldSeedLabel);
    setBlueprint(&gui.getBlueprintManager().get("World/MenuHUD", true));
    setVisible(false, false, false);
    // The map behind the menu gets no input through it.
    setHandleSelf(true);
    getListeners().add(*this);
    gui.getWorld().getListeners().add(*this);
}

MenuHUD::~MenuHUD() { gameGUI.getWorld().getListeners().remove(*this); }

void MenuHUD::onBlueprintBuilt()
{
    ferun::gui::Container::onBlueprintBuilt();
    navigationList->getListListeners().add(*this);
    const ferun::core::Version& version = ferun::core::Version::getRunning();
    versionLabel->setCaption(
        ferun::core::UTF32String(getCore().getProject().getName() + " " + version.getString() + " " + version.getName()));
    versionLabel->setHint(version.getBranch() + " r" + version.getRevision() + " " + version.getBuild());
    worldSeedLabel->getListeners().add(*this);
}

bool MenuHUD::processInput()
{
    if (isVisible() && isControlPressed(*this, "Controls/Cancel")) {
        runCommand("continue");
        return true;
    }
    return ferun::gui::Container::processInput();
}

void MenuHUD::open()
{
    worldScreen.hideHUD();
    setShowEffect(gameGUI.getEffectManager().find("FadeInLeft"));
    setVisible(true, true, true);
}

void MenuHUD::onMessage(const ferun::gui::ComponentShownMessage& message)
{
    if (&message.component != this) {
        return;
    }
    brennix::world::World& world = gameGUI.getWorld();
    if (!world.getWorldParameters().multiplayer) {
        world.getTurnTimer().stop();
    }
    // A list does not report the entry that is selected already: every entry answers its
    // first press on each showing.
    navigationList->selectItem(static_cast<ferun::gui::ListItem*>(nullptr), false);
    if (ferun::gui::ListItem* load = navigationList->findItem("loadGame")) {
        load->setVisible(world.isAuthoritative(), false, false);
    }
    // The settings come with their own screen; until then the entry leads nowhere.
    if (ferun::gui::ListItem* settings = navigationList->findItem("settings")) {
        settings->setEnabled(false);
    }
    navigationList->setRearrangeRequired(true);
}

void MenuHUD::onMessage(const ferun::gui::ComponentClickedMessage& message)
{
    if (&message.component == worldSeedLabel) {
        getVideo().getDisplay().setClipboardString(std::to_string(gameGUI.getWorld().getWorldParameters().getSeed()));
    }
}

void MenuHUD::onMessage(const ferun::gui::ListItemSelectedMessage& message)
{
    if (&message.list == navigationList && message.item.isEnabled()) {
        runCommand(message.item.getName());
    }
}

void MenuHUD::onMessage(const brennix::world::WorldCreatedMessage&)
{
    if (!isOnMainThread(*this)) {
        return;
    }
    titleLabel->setCaption(ferun::core::UTF32String(getText(*this, "GUI/Menu")));
    worldSeedLabel->setCaption(
        ferun::core::UTF32String(std::to_string(gameGUI.getWorld().getWorldParameters().getSeed())));
}

void MenuHUD::closeWith(const char* hideEffect)
{
    setHideEffect(gameGUI.getEffectManager().find(hideEffect));
    setVisible(false, true, true);
}

void MenuHUD::showWorldHUD()
{
    if (WorldHUD* hud = worldScreen.getWorldHUD()) {
        hud->setVisible(true, true, true);
    }
}

void MenuHUD::runCommand(const std::string& name)
{
    brennix::world::World& world = gameGUI.getWorld();
    if (name == "continue") {
        closeWith("FadeOutRight");
        showWorldHUD();
        ferun::core::Timer& timer = world.getTurnTimer();
        if (!world.getWorldParameters().multiplayer && timer.getDuration() != 0.0) {
            timer.start();
        }
    } else if (name == "saveGame" || name == "loadGame") {
        SaveLoadHUD* screen = name == "saveGame" ? static_cast<SaveLoadHUD*>(worldScreen.getSaveGameHUD())
                                                 : static_cast<SaveLoadHUD*>(worldScreen.getLoadGameHUD());
        if (screen == nullptr) {
            return;
        }
        closeWith("FadeOutLeft");
        setShowEffect(gameGUI.getEffectManager().find("FadeInLeft"));
        screen->setPreviousComponent(this);
        screen->setVisible(true, true, true);
    } else if (name == "exitToMainMenu") {
        closeWith("FadeOutRight");
        worldScreen.returnToMenu();
    } else if (name == "exitToDesktop") {
        gameGUI.setQuit(true);
    }
}

} // namespace brennix::gui::world
