#include "Brennix/GUI/Menu/ExtraHUD.h"

#include "Brennix/GUI/GUI.h"
#include "Brennix/GUI/Menu/CreditsHUD.h"
#include "Brennix/GUI/Menu/MainMenuHUD.h"
#include "Brennix/GUI/Menu/MenuScreen.h"
#include "Brennix/GUI/Menu/ModsHUD.h"
#include "Ferun/Core/BlueprintManager.h"
#include "Ferun/Core/Core.h"
#include "Ferun/Core/Exception.h"
#include "Ferun/Core/Process.h"
#include "Ferun/Core/Project.h"
#include "Ferun/GUI/ComponentMessage.h"
#include "Ferun/GUI/List.h"

namespace brennix::gui::menu {

ExtraHUD::ExtraHUD(GUI& gui) : ferun::gui::Container(gui), menuScreen(gui.getMenuScreen())
{
    FERUN_ASSERT(menuScreen);
    menuScreen->assignRegisteredComponent(*this, "extraHUD");
    registerComponent("navigationList", navigationList);
    setBlueprint(&gui.getBlueprintManager().get("Menu/ExtraHUD", true));
    setVisible(false, false, false);
    getListeners().add(*this);
}

ExtraHUD::~ExtraHUD() = default;

void ExtraHUD::onBlueprintBuilt()
{
    ferun::gui::Container::onBlueprintBuilt();
    navigationList->getListListeners().add(*this);
}

void ExtraHUD::onMessage(const ferun::gui::ComponentShownMessage& message)
{
    if (&message.component == this) {
        navigationList->selectItem(static_cast<ferun::gui::ListItem*>(nullptr), false);
    }
}

void ExtraHUD::onMessage(const ferun::gui::ListItemSelectedMessage& message)
{
    if (&message.list != navigationList) {
        return;
    }
    const std::string name = message.item.getName();
    // The desktop's opener gets the target as its one argument: no shell reads it, so the path
    // is passed bare. A refusal is a warning and the menu stays.
    if (name == "back") {
        setVisible(false, true, true);
        menuScreen->getMainMenuHUD()->setVisible(true, true, true);
    } else if (name == "credits") {
        setVisible(false, true, true);
        menuScreen->getCreditsHUD()->setVisible(true, true, true);
    } else if (name == "mods") {
        setVisible(false, true, true);
        menuScreen->getModsHUD()->setVisible(true, true, true);
    } else if (name == "userData") {
        ferun::core::Process::open(getCore().getProject().getUserDataPath().string());
    } else if (name == "community") {
        ferun::core::Process::open(communityAddress);
    } else if (name == "more") {
        ferun::core::Process::open(moreAddress);
    } else if (name == "social") {
        ferun::core::Process::open(socialAddress);
    }
}

} // namespace brennix::gui::menu
