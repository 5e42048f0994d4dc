#include "Brennix/GUI/World/UnclaimedItemsPanel.h"

#include "Brennix/Application.h"
#include "Brennix/GUI/GUI.h"
#include "Brennix/GUI/Texts.h"
#include "Brennix/GUI/World/SelectionController.h"
#include "Brennix/GUI/World/SelectionControllerMessage.h"
#include "Brennix/GUI/World/WorldHUD.h"
#include "Brennix/GUI/World/WorldScreen.h"
#include "Brennix/Network/ClaimItemMessage.h"
#include "Brennix/Network/Network.h"
#include "Brennix/World/Player.h"
#include "Brennix/World/PlayerManager.h"
#include "Brennix/World/Type/Hint/HintParameters.h"
#include "Brennix/World/Type/Unit/ItemType.h"
#include "Brennix/World/Unit/Item.h"
#include "Brennix/World/Unit/Items.h"
#include "Brennix/World/Unit/Unit.h"
#include "Brennix/World/World.h"
#include "Ferun/Core/BlueprintManager.h"
#include "Ferun/Core/Exception.h"
#include "Ferun/GUI/ComponentMessage.h"
#include "Ferun/GUI/Container.h"
#include "Ferun/GUI/GUI.h"
#include "Ferun/GUI/Image.h"
#include "Ferun/GUI/ImageButton.h"

#include <algorithm>

namespace brennix::gui::world {

namespace bw = brennix::world;

UnclaimedItemsPanel::UnclaimedItemsPanel(GUI& gui)
    : ferun::gui::Panel(gui, nullptr), worldHUD(*gui.getWorldScreen()->getWorldHUD())
{
    worldHUD.assignRegisteredComponent(*this, "unclaimedItemsPanel");
    registerComponent("contentContainer", contentContainer);
    applyOwnBlueprint(&gui.getBlueprintManager().get("World/UnclaimedItemsPanel", true));
    setVisible(false, false, false);
    getSelectionController().getSelectionListeners().add(*this);
    getWorld().getPlayerManager().getListeners().add(*this);
}

UnclaimedItemsPanel::~UnclaimedItemsPanel()
{
    getWorld().getPlayerManager().getListeners().remove(*this);
    getSelectionController().getSelectionListeners().remove(*this);
}

bw::World& UnclaimedItemsPanel::getWorld() const { return worldHUD.getWorld(); }

SelectionController& UnclaimedItemsPanel::getSelectionController() const
{
    return worldHUD.getWorldScreen().getSelectionController();
}

void UnclaimedItemsPanel::clearEntries()
{
    // The clicked button may be among them: each leaves the tree now and goes after the frame.
    for (Entry& entry : entries) {
        entry.first->getListeners().remove(*this);
        entry.first->removeFromParent();
        gui.addToDeletionQueue(std::move(entry.first));
    }
    entries.clear();
}

void UnclaimedItemsPanel::refresh(bw::Player& shown)
{
    SelectionController& controller = getSelectionController();
    if (controller.getSelectedCity() != nullptr) {
        setVisible(false);
        return;
    }
    clearEntries();
    const bw::Unit* unit = controller.getSelectedUnit();
    const bw::Player* player = unit != nullptr ? unit->findPlayer() : nullptr;
    if (unit != nullptr) {
        FERUN_ASSERT(player);
    }
    const bool commandable = player != nullptr && player->isCommandable();
    const bool freeSlot = commandable && unit->getItems().hasFreeSlot();
    std::string reason;
    if (commandable && unit->isHero()) {
        reason = freeSlot ? std::string() : getText(*this, "GUI/NoFreeItemSlots");
    } else {
        reason = getText(*this, "GUI/ClaimItemOnlyWithHero");
    }
    for (bw::Item* item : shown.getUnclaimedItems()) {
        const bw::ItemType* type = item->findType();
        FERUN_ASSERT(type);
        auto button = std::make_unique<ferun::gui::ImageButton>(gui);
        button->getImage()->setTexture(type->getIcon());
        bw::HintParameters parameters("GUI/Hint");
        parameters.reason = reason;
        button->setHint(type->getHint(parameters));
        button->setEnabled(freeSlot);
        contentContainer->addChild(*button);
        button->getListeners().add(*this);
        entries.emplace_back(std::move(button), item);
    }
    setVisible(!entries.empty());
}

void UnclaimedItemsPanel::refreshShown(bw::Player* player)
{
    if (player == nullptr || !player->isVisibleToControlledPlayer()) {
        player = getWorld().findControlledPlayer();
    }
    if (player != nullptr) {
        refresh(*player);
    }
}

void UnclaimedItemsPanel::onMessage(const ferun::gui::ComponentClickedMessage& message)
{
    const auto entry = std::find_if(entries.begin(), entries.end(),
                                    [&](const Entry& held) { return held.first.get() == &message.component; });
    if (entry == entries.end()) {
        ferun::gui::Panel::onMessage(message);
        return;
    }
    bw::Unit* unit = getSelectionController().getSelectedUnit();
    FERUN_ASSERT(unit);
    bw::Item& item = *entry->second;
    bw::Player& owner = unit->getPlayer();
    if (!owner.isCommandable()) {
        return;
    }
    if (!owner.canAct()) {
        worldHUD.getWorldScreen().showMessage(getText(*this, "Messages/PleaseWait"));
        return;
    }
    if (getWorld().isAuthoritative()) {
        unit->addItem(item);
        return;
    }
    if (network::Network* network = worldHUD.getGameGUI().getApplication().getNetwork()) {
        network->getClientListeners().send(network::ClaimItemMessage(0, unit, &item));
    }
}

void UnclaimedItemsPanel::onMessage(const UnitSelectedMessage& message) { refreshShown(message.selected.findPlayer()); }

void UnclaimedItemsPanel::onMessage(const PlayerSelectedMessage& message) { refreshShown(&message.selected); }

void UnclaimedItemsPanel::onMessage(const NothingSelectedMessage&) { refreshShown(nullptr); }

void UnclaimedItemsPanel::onMessage(const CitySelectedMessage&) { setVisible(false); }

void UnclaimedItemsPanel::onMessage(const bw::PlayerUpdatedMessage& message)
{
    bw::Player* updated = message.findEntity();
    if (updated == nullptr || !isOnMainThread(*this)) {
        return;
    }
    const bw::Unit* unit = getSelectionController().getSelectedUnit();
    if (unit == nullptr) {
        if (updated == getWorld().findControlledPlayer()) {
            refresh(*updated);
        }
    } else if (updated == unit->findPlayer() && updated->isVisibleToControlledPlayer()) {
        refresh(*updated);
    }
}

} // namespace brennix::gui::world
