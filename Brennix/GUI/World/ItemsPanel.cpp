#include "Brennix/GUI/World/ItemsPanel.h"

#include "Brennix/Application.h"
#include "Brennix/GUI/GUI.h"
#include "Brennix/GUI/Menu/FormatText.h"
#include "Brennix/GUI/StatusPanel.h"
#include "Brennix/GUI/Texts.h"
#include "Brennix/GUI/World/ItemButton.h"
#include "Brennix/GUI/World/SelectionController.h"
#include "Brennix/GUI/World/SelectionControllerMessage.h"
#include "Brennix/GUI/World/WorldHUD.h"
#include "Brennix/GUI/World/WorldScreen.h"
#include "Brennix/Network/MoveItemMessage.h"
#include "Brennix/Network/Network.h"
#include "Brennix/Network/RemoveItemMessage.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Player.h"
#include "Brennix/World/Type/Unit/ItemType.h"
#include "Brennix/World/Unit/Item.h"
#include "Brennix/World/Unit/ItemManager.h"
#include "Brennix/World/Unit/Items.h"
#include "Brennix/World/Unit/Unit.h"
#include "Brennix/World/Unit/UnitManager.h"
#include "Brennix/World/World.h"
#include "Ferun/Core/BlueprintManager.h"
#include "Ferun/Core/Color.h"
#include "Ferun/Core/ColorManager.h"
#include "Ferun/Core/Core.h"
#include "Ferun/Core/Exception.h"
#include "Ferun/GUI/Container.h"
#include "Ferun/GUI/GUI.h"
#include "Ferun/GUI/Image.h"
#include "Ferun/Input/ControlManager.h"
#include "Ferun/Input/Input.h"
#include "Ferun/Input/Mouse.h"

#include <cmath>
#include <limits>
#include <string>

namespace brennix::gui::world {

namespace bw = brennix::world;

namespace {

// The to slot of a request that hands the item to another unit.
constexpr std::uint32_t anotherUnit = std::numeric_limits<std::uint32_t>::max();

} // namespace

ItemsPanel::ItemsPanel(GUI& gui) : SlotDragPanel(gui, *gui.getWorldScreen()->getWorldHUD())
{
    worldHUD.assignRegisteredComponent(*this, "itemsPanel");
    registerComponent("contentContainer", contentContainer);
    applyOwnBlueprint(&gui.getBlueprintManager().get("World/ItemsPanel", true));
    setVisible(false, false, false);
    getSelectionController().getSelectionListeners().add(*this);
    getWorld().getItemManager().getListeners().add(*this);
    getWorld().getUnitManager().getListeners().add(*this);
}

ItemsPanel::~ItemsPanel()
{
    getWorld().getUnitManager().getListeners().remove(*this);
    getWorld().getItemManager().getListeners().remove(*this);
    getSelectionController().getSelectionListeners().remove(*this);
}

bw::World& ItemsPanel::getWorld() const { return worldHUD.getWorld(); }

SelectionController& ItemsPanel::getSelectionController() const
{
    return worldHUD.getWorldScreen().getSelectionController();
}

void ItemsPanel::clearButtons()
{
    // A button may be the one whose press led here: each leaves the tree now and goes after the
    // frame.
    for (std::unique_ptr<ItemButton>& button : itemButtons) {
        button->removeFromParent();
        gui.addToDeletionQueue(std::move(button));
    }
    itemButtons.clear();
}

void ItemsPanel::refresh(bw::Unit& unit)
{
    if (unit.getItemSlots() == 0) {
        setVisible(false);
        return;
    }
    clearButtons();
    ferun::input::ControlManager& controls = getInput().getControlManager();
    const std::vector<bw::Item*>& slots = unit.getItems().getSlots();
    for (std::size_t slot = 0; slot < slots.size(); ++slot) {
        auto button = std::make_unique<ItemButton>(worldHUD.getGameGUI());
        if (bw::Item* item = slots[slot]) {
            button->setItem(item);
            button->setControl(controls.find("Controls/UnitItem" + std::to_string(slot)));
            button->refresh();
        } else {
            button->setEnabled(false);
            button->setOpacity(0.5);
        }
        contentContainer->addChild(*button);
        itemButtons.push_back(std::move(button));
    }
    setVisible(true);
}

int ItemsPanel::findHoveredSlot() const
{
    for (std::size_t slot = 0; slot < itemButtons.size(); ++slot) {
        // Under the pointer now: the hover flag follows the focus, which the map takes only
        // after the panels have seen the movement.
        if (itemButtons[slot]->isCursorOver()) {
            return static_cast<int>(slot);
        }
    }
    return -1;
}

bw::Unit* ItemsPanel::findReceiver() const
{
    const bw::Tile* tile = getSelectionController().getHoveredTile();
    bw::Unit* unit = tile != nullptr ? tile->getUnit() : nullptr;
    if (unit == nullptr || draggedItem == nullptr || !draggedItem->canBeTransferredTo(*unit)) {
        return nullptr;
    }
    return unit;
}

void ItemsPanel::startDrag()
{
    draggedItem = itemButtons[static_cast<std::size_t>(getPressedSlot())]->getItem();
    if (draggedItem == nullptr) {
        return;
    }
    auto picture = std::make_unique<ferun::gui::Image>(gui);
    picture->setPreferredSize(ferun::core::Vector(40, 40, 0, 1));
    picture->setTexture(draggedItem->getType().getIcon());
    gui.setDragComponent(std::move(picture), ferun::core::Vector(0, 0, 0, 1));
    // A drag over the map is no move: the right button may aim one again.
    getSelectionController().selectedUnitNeededOrders = false;
}

void ItemsPanel::drop(bw::Unit& holder)
{
    bw::Item& item = *draggedItem;
    const auto from = static_cast<std::uint32_t>(getPressedSlot());
    network::Network* network = worldHUD.getGameGUI().getApplication().getNetwork();
    const bool authoritative = getWorld().isAuthoritative();
    if (const int toSlot = findHoveredSlot(); toSlot >= 0) {
        const auto to = static_cast<std::uint32_t>(toSlot);
        if (authoritative) {
            holder.getItems().move(item, from, to);
        } else if (network != nullptr) {
            network->getClientListeners().send(network::MoveItemMessage(0, &item, from, &holder, to, &holder));
        }
        return;
    }
    if (bw::Unit* receiver = findReceiver()) {
        if (holder.getTile().isBlocked(true) || receiver->getTile().isBlocked(true)) {
            worldHUD.getWorldScreen().showMessage(getText(*this, "Messages/PleaseWait"));
        } else if (receiver != &holder) {
            if (authoritative) {
                holder.getItems().transfer(item, *receiver);
            } else if (network != nullptr) {
                network->getClientListeners().send(
                    network::MoveItemMessage(0, &item, from, &holder, anotherUnit, receiver));
            }
        }
        return;
    }
    itemToRemove = &item;
    StatusPanel::Parameters parameters;
    parameters.title = getText(*this, "Messages/Warning");
    parameters.text = menu::formatText(getText(*this, "Messages/ConfirmRemoveItem"), item.getType().getName());
    parameters.width = 420;
    parameters.onOK = [this] { removeItem(); };
    parameters.onCancel = [this] { itemToRemove = nullptr; };
    worldHUD.getGameGUI().getStatusPanel()->show(parameters);
}

void ItemsPanel::removeItem()
{
    FERUN_ASSERT(itemToRemove);
    bw::Item& item = *itemToRemove;
    itemToRemove = nullptr;
    bw::Unit* unit = getSelectionController().getSelectedUnit();
    if (unit == nullptr) {
        return;
    }
    if (getWorld().isAuthoritative()) {
        // The item may have left the unit while the question was open.
        if (unit->getItems().contains(item)) {
            unit->getItems().remove(item);
        }
        return;
    }
    if (network::Network* network = worldHUD.getGameGUI().getApplication().getNetwork()) {
        network->getClientListeners().send(network::RemoveItemMessage(0, &item, unit));
    }
}

bool ItemsPanel::holdsDraggable(int slot) const
{
    return itemButtons[static_cast<std::size_t>(slot)]->getItem() != nullptr;
}

void ItemsPanel::refreshDragTint()
{
    auto* picture = dynamic_cast<ferun::gui::Image*>(gui.getDragComponent());
    if (picture == nullptr) {
        return;
    }
    if (findHoveredSlot() >= 0) {
        picture->setColor(ferun::core::Color(1, 1, 1, 1));
        return;
    }
    ferun::core::ColorManager& colors = getCore().getColorManager();
    picture->setColor(colors.get(findReceiver() != nullptr ? "GUI/Green" : "GUI/Red", true));
}

void ItemsPanel::endDrag()
{
    gui.setDragComponent(nullptr, ferun::core::Vector(0, 0, 0, 1));
    draggedItem = nullptr;
    forgetPress();
}

void ItemsPanel::onMessage(const UnitSelectedMessage& message) { refresh(message.selected); }

void ItemsPanel::onMessage(const PlayerSelectedMessage&) { setVisible(false); }

void ItemsPanel::onMessage(const NothingSelectedMessage&) { setVisible(false); }

void ItemsPanel::onMessage(const CitySelectedMessage&) { setVisible(false); }

// The map learns the tile under the pointer after the panels have seen the movement.
void ItemsPanel::onMessage(const TileHoveredMessage&)
{
    if (draggedItem != nullptr) {
        refreshDragTint();
    }
}

void ItemsPanel::onMessage(const bw::UnitUpdatedMessage& message)
{
    bw::Unit* selected = getSelectionController().getSelectedUnit();
    if (selected != nullptr && message.findEntity() == selected && isOnMainThread(*this)) {
        refresh(*selected);
    }
}

void ItemsPanel::onMessage(const bw::ItemRemovedMessage& message)
{
    const bw::Item* removed = &message.getEntity();
    if (removed == draggedItem) {
        endDrag();
    }
    if (removed == itemToRemove) {
        itemToRemove = nullptr;
    }
}

} // namespace brennix::gui::world
