#include "Brennix/GUI/World/SelectionController.h"

#include "Brennix/GUI/GUI.h"
#include "Brennix/GUI/Texts.h"
#include "Brennix/GUI/World/SelectionControllerMessage.h"
#include "Brennix/GUI/World/WorldScreen.h"
#include "Brennix/World/City.h"
#include "Brennix/World/CityManager.h"
#include "Brennix/World/Player.h"
#include "Brennix/World/Unit.h"
#include "Brennix/World/UnitManager.h"
#include "Brennix/World/World.h"

#include <algorithm>

namespace brennix::gui::world {

SelectionController::SelectionController(WorldScreen& worldScreen)
    : ferun::gui::Component(worldScreen.getGameGUI()), worldScreen(worldScreen),
      world(worldScreen.getGameGUI().getWorld())
{
    setName("selectionController");
    setPreferredSize(ferun::core::Vector(fillParent, fillParent, 0, 1));
    world.getListeners().add(*this);
    world.getUnitManager().getListeners().add(*this);
    world.getCityManager().getListeners().add(*this);
}

SelectionController::~SelectionController()
{
    world.getCityManager().getListeners().remove(*this);
    world.getUnitManager().getListeners().remove(*this);
    world.getListeners().remove(*this);
}

void SelectionController::clear()
{
    selectedUnit = nullptr;
    selectedCity = nullptr;
}

void SelectionController::selectUnit(brennix::world::Unit& unit)
{
    if (selectedUnit == &unit) {
        return;
    }
    clear();
    selectedUnit = &unit;
    getSelectionListeners().send(UnitSelectedMessage(*this, unit));
}

void SelectionController::selectCity(brennix::world::City& city)
{
    if (selectedCity == &city) {
        return;
    }
    clear();
    selectedCity = &city;
    getSelectionListeners().send(CitySelectedMessage(*this, city));
}

void SelectionController::selectNothing()
{
    clear();
    if (world.isGameLoaded()) {
        getSelectionListeners().send(NothingSelectedMessage(*this));
    }
}

namespace {

// The entry after the selected one, wrapping; the first when none is selected.
template <typename T>
T* nextAfter(const std::vector<T*>& list, const T* selected)
{
    if (list.empty()) {
        return nullptr;
    }
    const auto found = std::find(list.begin(), list.end(), selected);
    if (found == list.end() || found + 1 == list.end()) {
        return list.front();
    }
    return *(found + 1);
}

} // namespace

void SelectionController::selectNextUnitNeedingOrders()
{
    brennix::world::Player* player = world.findControlledPlayer();
    if (player == nullptr || player->isSpectator()) {
        return;
    }
    if (brennix::world::Unit* unit = nextAfter(player->getUnitsNeedingOrders(), selectedUnit)) {
        selectUnit(*unit);
    } else {
        selectNothing();
    }
}

void SelectionController::selectNextCityNeedingOrders()
{
    brennix::world::Player* player = world.findControlledPlayer();
    if (player == nullptr) {
        return;
    }
    if (brennix::world::City* city = nextAfter(player->getCitiesNeedingOrders(), selectedCity)) {
        selectCity(*city);
    } else {
        selectNothing();
    }
}

void SelectionController::onMessage(const brennix::world::CityRemovedMessage& message)
{
    if (!isOnMainThread(*this)) {
        return;
    }
    if (message.findEntity() == selectedCity && selectedCity != nullptr) {
        selectNothing();
    }
}

void SelectionController::onMessage(const brennix::world::UnitRemovedMessage& message)
{
    if (!isOnMainThread(*this)) {
        return;
    }
    if (message.findEntity() == selectedUnit && selectedUnit != nullptr) {
        selectNothing();
    }
}

void SelectionController::onMessage(const brennix::world::WorldDestroyedMessage&)
{
    if (!isOnMainThread(*this)) {
        return;
    }
    clear();
}

} // namespace brennix::gui::world
