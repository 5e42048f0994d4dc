#include "Brennix/GUI/World/ResearchingTechnologyContainer.h"

#include "Brennix/GUI/GUI.h"
#include "Brennix/GUI/Texts.h"
#include "Brennix/GUI/World/WorldHUD.h"
#include "Brennix/GUI/World/WorldScreen.h"
#include "Brennix/World/City/Research.h"
#include "Brennix/World/City/Technology.h"
#include "Brennix/World/Player.h"
#include "Brennix/World/PlayerManager.h"
#include "Brennix/World/Type/Hint/HintParameters.h"
#include "Brennix/World/Type/Faction/Upgrade.h"
#include "Brennix/World/World.h"
#include "Ferun/Core/BlueprintManager.h"
#include "Ferun/Core/UTF32String.h"
#include "Ferun/GUI/Image.h"
#include "Ferun/GUI/Label.h"

namespace brennix::gui::world {

ResearchingTechnologyContainer::ResearchingTechnologyContainer(GUI& gui)
    : ferun::gui::ContentContainer(gui, WithoutBlueprint{}), worldHUD(*gui.getWorldScreen()->getWorldHUD())
{
    registerComponent("image", image);
    registerComponent("label", label);
    applyOwnBlueprint(&gui.getBlueprintManager().get("World/ResearchingTechnologyContainer", true));
    worldHUD.getWorld().getPlayerManager().getListeners().add(*this);
}

ResearchingTechnologyContainer::~ResearchingTechnologyContainer()
{
    worldHUD.getWorld().getPlayerManager().getListeners().remove(*this);
}

void ResearchingTechnologyContainer::onBlueprintBuilt()
{
    ferun::gui::ContentContainer::onBlueprintBuilt();
    // The pointer and the clicks reach the box itself.
    image->setInteractive(false);
    label->setInteractive(false);
}

void ResearchingTechnologyContainer::refresh(brennix::world::Player& player)
{
    const brennix::world::Technology* current = player.getResearch().getCurrent();
    image->setVisible(current != nullptr, true, true);
    if (current != nullptr) {
        const brennix::world::Upgrade& upgrade = current->getUpgrade();
        image->setTexture(upgrade.getIcon());
        label->setCaption(ferun::core::UTF32String("<style name='ShadowedHeading'/>" + upgrade.getLocalizedName() +
                                                   "<br/><style name='Shadowed'/>" + current->getCost()));
        hintText = current->getHint(brennix::world::HintParameters("GUI/Hint"));
    } else {
        label->setCaption(
            ferun::core::UTF32String("<style name='ShadowedHeading'/>" + getText(*this, "GUI/NoResearchSelected")));
        hintText.clear();
    }
    setHint(hintText);
}

void ResearchingTechnologyContainer::onMessage(const brennix::world::PlayerUpdatedMessage& message)
{
    if (!isOnMainThread(*this)) {
        return;
    }
    brennix::world::Player* player = message.findEntity();
    if (player != nullptr && player->isControlledPlayer()) {
        refresh(*player);
    }
}

} // namespace brennix::gui::world
