#include "Brennix/GUI/World/ForceEndTurnButton.h"

#include "Brennix/GUI/GUI.h"
#include "Brennix/GUI/Texts.h"
#include "Brennix/GUI/World/EndTurnButton.h"
#include "Brennix/GUI/World/WorldHUD.h"
#include "Brennix/GUI/World/WorldScreen.h"
#include "Brennix/World/Player.h"
#include "Brennix/World/PlayerManager.h"
#include "Brennix/World/World.h"
#include "Brennix/World/WorldMessage.h"
#include "Ferun/Core/BlueprintManager.h"
#include "Ferun/Core/Core.h"
#include "Ferun/Core/Language.h"
#include "Ferun/GUI/ComponentMessage.h"

namespace brennix::gui::world {

ForceEndTurnButton::ForceEndTurnButton(GUI& gui)
    : ferun::gui::ImageButton(gui, nullptr), world(gui.getWorld()), worldHUD(*gui.getWorldScreen()->getWorldHUD())
{
    setBlueprint(&gui.getBlueprintManager().get("World/ForceEndTurnButton", true));
    ferun::gui::ImageButton::getListeners().add(*this);
    world.getListeners().add(*this);
    world.getPlayerManager().getListeners().add(*this);
}

ForceEndTurnButton::~ForceEndTurnButton()
{
    world.getPlayerManager().getListeners().remove(*this);
    world.getListeners().remove(*this);
}

void ForceEndTurnButton::refresh()
{
    brennix::world::Player* player = world.findControlledPlayer();
    if (player == nullptr) {
        return;
    }
    const std::string key = player->isTurnEnded() ? "GUI/PleaseWaitHint" : "GUI/ForceEndTurnHint";
    const std::string* hint = getCore().getLanguage().find(key);
    setHint(hint != nullptr ? *hint : key);
    setEnabled(!player->isTurnEnded());
}

void ForceEndTurnButton::onMessage(const ferun::gui::ComponentClickedMessage& message)
{
    if (&message.component == this && isEnabled()) {
        if (EndTurnButton* button = worldHUD.getEndTurnButton()) {
            button->endTurn();
        }
    }
}

void ForceEndTurnButton::onMessage(const brennix::world::PlayerUpdatedMessage& message)
{
    if (!isOnMainThread(*this)) {
        return;
    }
    if (message.findEntity() != nullptr && message.findEntity() == world.findControlledPlayer()) {
        refresh();
    }
}

void ForceEndTurnButton::onMessage(const brennix::world::WorldCreatedMessage&)
{
    if (!isOnMainThread(*this)) {
        return;
    }
    refresh();
}
void ForceEndTurnButton::onMessage(const brennix::world::TurnStartedMessage&)
{
    if (!isOnMainThread(*this)) {
        return;
    }
    refresh();
}
void ForceEndTurnButton::onMessage(const brennix::world::TurnEndedMessage&)
{
    if (!isOnMainThread(*this)) {
        return;
    }
    refresh();
}

} // namespace brennix::gui::world
