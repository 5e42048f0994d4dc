#pragma once

#include "Brennix/World/City.h"
#include "Brennix/World/Unit.h"
#include "Brennix/GUI/World/SelectionControllerListener.h"
#include "Brennix/World/CityListener.h"
#include "Brennix/World/UnitListener.h"
#include "Brennix/World/WorldListener.h"
#include "Ferun/Core/Listenable.h"
#include "Ferun/GUI/Component.h"

namespace brennix::world {
class City;
class Player;
class Unit;
class World;
} // namespace brennix::world

namespace brennix::gui::world {

class WorldScreen;

// The input component through which the player selects on the map. It keeps the selected unit
// or city (at most one at a time) and tells its listeners, the HUD's panels, what was selected.
// A selected thing that leaves the world, or the world's end, clears the selection.
class SelectionController : public ferun::gui::Component,
                            public ferun::core::Listenable<SelectionControllerListener>,
                            public brennix::world::CityListener,
                            public brennix::world::UnitListener,
                            public brennix::world::WorldListener {
public:
    explicit SelectionController(WorldScreen& worldScreen);
    ~SelectionController() override;

    using ferun::gui::Component::onMessage;
    using brennix::world::CityListener::onMessage;
    void onMessage(const brennix::world::CityRemovedMessage& message) override;
    using brennix::world::UnitListener::onMessage;
    void onMessage(const brennix::world::UnitRemovedMessage& message) override;
    using brennix::world::WorldListener::onMessage;
    void onMessage(const brennix::world::WorldDestroyedMessage& message) override;

    // Ignored for the unit already selected.
    void selectUnit(brennix::world::Unit& unit);
    // Ignored for the city already selected.
    void selectCity(brennix::world::City& city);
    // Clears the selection and, while a game exists, tells the listeners.
    void selectNothing();
    // A unit of the controlled player that needs orders, after the selected one in the
    // player's order; nothing when none does. A spectator selects nothing.
    void selectNextUnitNeedingOrders();
    void selectNextCityNeedingOrders();

    brennix::world::Unit* getSelectedUnit() const { return selectedUnit; }
    brennix::world::City* getSelectedCity() const { return selectedCity; }
    ferun::core::Listeners<SelectionControllerListener>& getSelectionListeners()
    {
        return ferun::core::Listenable<SelectionControllerListener>::getListeners();
    }
    using ferun::gui::Component::getListeners;

private:
    void clear();

    WorldScreen& worldScreen;
    brennix::world::World& world;
    brennix::world::Unit* selectedUnit = nullptr;
    brennix::world::City* selectedCity = nullptr;
};

} // namespace brennix::gui::world
