#include "Brennix/GUI/World/CargoPanel.h"

#include "Brennix/Application.h"
#include "Brennix/GUI/GUI.h"
#include "Brennix/GUI/Texts.h"
#include "Brennix/GUI/World/CargoItem.h"
#include "Brennix/GUI/World/SelectionController.h"
#include "Brennix/GUI/World/SelectionControllerMessage.h"
#include "Brennix/GUI/World/SelectionOverlay.h"
#include "Brennix/GUI/World/WorldHUD.h"
#include "Brennix/GUI/World/WorldScreen.h"
#include "Brennix/Network/MoveCargoMessage.h"
#include "Brennix/Network/Network.h"
#include "Brennix/World/Player.h"
#include "Brennix/World/Type/Unit/UnitType.h"
#include "Brennix/World/Unit/Cargo.h"
#include "Brennix/World/Unit/Unit.h"
#include "Brennix/World/Unit/UnitManager.h"
#include "Brennix/World/World.h"
#include "Ferun/Core/BlueprintManager.h"
#include "Ferun/Core/Color.h"
#include "Ferun/Core/ColorManager.h"
#include "Ferun/Core/Core.h"
#include "Ferun/GUI/Container.h"
#include "Ferun/GUI/GUI.h"
#include "Ferun/GUI/Image.h"
#include "Ferun/Input/ControlManager.h"
#include "Ferun/Input/Input.h"
#include "Ferun/Input/Mouse.h"

#include <cmath>
#include <string>

namespace brennix::gui::world {

namespace bw = brennix::world;

CargoPanel::CargoPanel(GUI& gui) : SlotDragPanel(gui, *gui.getWorldScreen()->getWorldHUD())
{
    worldHUD.assignRegisteredComponent(*this, "cargoPanel");
    registerComponent("contentContainer", contentContainer);
    applyOwnBlueprint(&gui.getBlueprintManager().get("World/CargoPanel", true));
    setVisible(false, false, false);
    getSelectionController().getSelectionListeners().add(*this);
    getWorld().getUnitManager().getListeners().add(*this);
}

CargoPanel::~CargoPanel()
{
    getWorld().getUnitManager().getListeners().remove(*this);
    getSelectionController().getSelectionListeners().remove(*this);
    // The slots leave their listener lists with the panel, before the world they listen to.
    items.clear();
}

bw::World& CargoPanel::getWorld() const { return worldHUD.getWorld(); }

SelectionController& CargoPanel::getSelectionController() const
{
    return worldHUD.getWorldScreen().getSelectionController();
}

bw::Cargo* CargoPanel::findShownCargo() const
{
    bw::Unit* selected = getSelectionController().getSelectedUnit();
    if (selected == nullptr) {
        return nullptr;
    }
    return &(selected->getTransport() != nullptr ? *selected->getTransport() : *selected).getCargo();
}

void CargoPanel::refresh(bw::Unit& unit)
{
    if (unit.getCargoSlots() == 0 && unit.getTransport() == nullptr) {
        setVisible(false);
        return;
    }
    // A slot may be the one whose click led here: each leaves the tree now and goes after the
    // frame.
    for (std::unique_ptr<CargoItem>& item : items) {
        item->stopListening();
        item->removeFromParent();
        gui.addToDeletionQueue(std::move(item));
    }
    items.clear();
    const bw::Cargo& cargo = (unit.getTransport() != nullptr ? *unit.getTransport() : unit).getCargo();
    ferun::input::ControlManager& controls = getInput().getControlManager();
    std::uint32_t extraSlots = 0;
    for (std::size_t slot = 0; slot < cargo.getSlotCount(); ++slot) {
        auto item = std::make_unique<CargoItem>(worldHUD.getGameGUI(), *this);
        bw::Unit* carried = cargo.getSlots()[slot];
        if (carried != nullptr) {
            item->setUnit(carried);
            const std::uint32_t required = carried->getCargoSlotsRequired();
            extraSlots += required > 0 ? required - 1 : 0;
        }
        item->setControl(controls.find("Controls/Cargo" + std::to_string(slot)));
        item->setHighlighted(carried != nullptr && carried == &unit);
        item->refresh();
        contentContainer->addChild(*item);
        items.push_back(std::move(item));
    }
    // A large passenger covers the first free slots besides its own.
    for (std::unique_ptr<CargoItem>& item : items) {
        if (extraSlots == 0) {
            break;
        }
        if (item->getUnit() == nullptr) {
            item->setBlocked(true);
            item->refresh();
            --extraSlots;
        }
    }
    setVisible(true);
}

int CargoPanel::findHoveredSlot() const
{
    for (std::size_t slot = 0; slot < items.size(); ++slot) {
        // Under the pointer now: the hover flag follows the focus, which the map takes only
        // after the panels have seen the movement.
        if (items[slot]->isCursorOver()) {
            return static_cast<int>(slot);
        }
    }
    return -1;
}

void CargoPanel::startDrag()
{
    draggedUnit = items[static_cast<std::size_t>(getPressedSlot())]->getUnit();
    if (draggedUnit == nullptr) {
        return;
    }
    auto picture = std::make_unique<ferun::gui::Image>(gui);
    picture->setPreferredSize(ferun::core::Vector(40, 40, 0, 1));
    picture->setTexture(draggedUnit->getType().getIcon());
    gui.setDragComponent(std::move(picture), ferun::core::Vector(0, 0, 0, 1));
}

void CargoPanel::moveTo(int toSlot)
{
    bw::Unit& unit = *draggedUnit;
    const auto from = static_cast<std::uint32_t>(getPressedSlot());
    const auto to = static_cast<std::uint32_t>(toSlot);
    if (getWorld().isAuthoritative()) {
        if (bw::Cargo* cargo = findShownCargo()) {
            cargo->move(unit, from, to);
        }
        return;
    }
    if (network::Network* network = worldHUD.getGameGUI().getApplication().getNetwork()) {
        network->getClientListeners().send(network::MoveCargoMessage(0, from, to, &unit));
    }
}

bool CargoPanel::holdsDraggable(int slot) const { return items[static_cast<std::size_t>(slot)]->getUnit() != nullptr; }

void CargoPanel::refreshDragTint()
{
    if (auto* picture = dynamic_cast<ferun::gui::Image*>(gui.getDragComponent())) {
        picture->setColor(findHoveredSlot() >= 0 ? ferun::core::Color(1, 1, 1, 1)
                                                 : getCore().getColorManager().get("GUI/Gray", true));
    }
}

void CargoPanel::drop(brennix::world::Unit&)
{
    const int toSlot = findHoveredSlot();
    if (toSlot >= 0) {
        moveTo(toSlot);
    }
}

void CargoPanel::endDrag()
{
    gui.setDragComponent(nullptr, ferun::core::Vector(0, 0, 0, 1));
    draggedUnit = nullptr;
    forgetPress();
    if (SelectionOverlay* overlay = getSelectionController().getOverlay()) {
        overlay->setMovementArea({});
    }
}

void CargoPanel::onMessage(const UnitSelectedMessage& message) { refresh(message.selected); }

void CargoPanel::onMessage(const PlayerSelectedMessage&) { setVisible(false); }

void CargoPanel::onMessage(const NothingSelectedMessage&) { setVisible(false); }

void CargoPanel::onMessage(const CitySelectedMessage&) { setVisible(false); }

void CargoPanel::onMessage(const bw::UnitUpdatedMessage& message)
{
    bw::Unit* selected = getSelectionController().getSelectedUnit();
    const bw::Unit* updated = message.findEntity();
    if (selected == nullptr || updated == nullptr || !isOnMainThread(*this)) {
        return;
    }
    if (updated == selected || updated->getTransport() == selected || selected->getTransport() == updated) {
        refresh(*selected);
    }
}

void CargoPanel::onMessage(const bw::UnitRemovedMessage& message)
{
    if (draggedUnit != nullptr && message.findEntity() == draggedUnit) {
        endDrag();
    }
}

} // namespace brennix::gui::world
