#include "Brennix/GUI/World/LevelingActionButton.h"

#include "Brennix/Application.h"
#include "Brennix/GUI/GUI.h"
#include "Brennix/GUI/Texts.h"
#include "Brennix/GUI/World/SelectionController.h"
#include "Brennix/GUI/World/SelectionControllerMessage.h"
#include "Brennix/GUI/World/WorldHUD.h"
#include "Brennix/GUI/World/WorldScreen.h"
#include "Brennix/Network/LevelUpActionMessage.h"
#include "Brennix/Network/Network.h"
#include "Brennix/World/Type/Action.h"
#include "Brennix/World/Player.h"
#include "Brennix/World/Type/Hint/HintParameters.h"
#include "Brennix/World/Type/Hint/LanguageText.h"
#include "Brennix/World/Unit/Actor.h"
#include "Brennix/World/Unit/Unit.h"
#include "Brennix/World/World.h"
#include "Ferun/Core/LexicalCast.h"
#include "Ferun/GUI/ComponentMessage.h"
#include "Ferun/GUI/Image.h"

#include <cstdint>

namespace brennix::gui::world {

namespace bw = brennix::world;

bool LevelingActionButton::isBackButton() const
{
    return getAction() != nullptr && getAction()->getData().getName() == levelUpName;
}

void LevelingActionButton::refresh()
{
    if (getAction() == nullptr) {
        ActionButton::refresh();
    } else if (isBackButton()) {
        refreshBack();
    } else {
        refreshRank();
    }
}

void LevelingActionButton::refreshBack()
{
    if (image != nullptr) {
        image->setTexture("Icons/Actions/Back");
    }
    setHint("<style name='Title'/>" + getText(*this, "GUI/Back"));
}

void LevelingActionButton::refreshRank()
{
    bw::action::Action& action = *getAction();
    bw::World& world = action.getWorld();
    // The next rank is shown by raising the rank for the hint's sake: what a raised rank makes waits for the
    // scope's end, and the rank goes back before anything else sees it.
    const bw::World::TemporaryScope scope(world);
    refreshIcon();
    const std::int32_t rank = action.getRank();
    const std::int32_t rankMax = action.getData().rankMax;
    std::string requiredLevel;
    const auto* unit = dynamic_cast<const bw::Unit*>(action.findActor());
    if (unit != nullptr && rank < rankMax &&
        static_cast<unsigned>(unit->getLevel()) < static_cast<unsigned>(action.getRequiredUnitLevel())) {
        // Levels are shown counted from 1. A translation whose placeholder does not fit the level shows as
        // written, after one warning.
        requiredLevel = bw::formatLanguageText(world.getLanguage(), "GUI/RequiredLevel",
                                               {ferun::core::toString(action.getRequiredUnitLevel() + 1)});
    }
    if (rank < rankMax) {
        action.setRank(rank + 1);
    }
    bw::HintParameters parameters("GUI/Hint");
    parameters.reason = requiredLevel;
    try {
        setHint(action.getHint(parameters));
    } catch (...) {
        action.setRank(rank);
        throw;
    }
    action.setRank(rank);
    setEnabled(action.canIncreaseRank());
}

void LevelingActionButton::onMessage(const ferun::gui::ComponentClickedMessage& message)
{
    bw::action::Action* action = getAction();
    if (&message.component != this || action == nullptr) {
        return;
    }
    WorldHUD& worldHUD = getWorldHUD();
    if (isBackButton()) {
        SelectionController& controller = worldHUD.getWorldScreen().getSelectionController();
        controller.setMode(SelectionController::SelectionMode::None);
        controller.getSelectionListeners().send(LevelingUpModeDeselectedMessage(controller));
        return;
    }
    // Only the owner spends a unit's level-ups, in its turn; the host checks a joined machine's
    // claim again, with the same rules.
    const bw::Player& owner = action->getActor().getPlayer();
    if (!action->canIncreaseRank() || !owner.isCommandable() || !owner.canAct()) {
        return;
    }
    bw::World& world = worldHUD.getWorld();
    if (world.isAuthoritative()) {
        action->levelUp();
        return;
    }
    if (network::Network* network = worldHUD.getGameGUI().getApplication().getNetwork()) {
        network->getClientListeners().send(network::LevelUpActionMessage(0, action));
    }
}

} // namespace brennix::gui::world
