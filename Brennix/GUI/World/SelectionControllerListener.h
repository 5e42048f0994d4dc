#pragma once

#include "Ferun/Core/Listener.h"

namespace brennix::gui::world {

class ActionSelectedMessage;
class BuildingGroupSelectedMessage;
class CitySelectedMessage;
class LevelingUpModeDeselectedMessage;
class LevelingUpModeSelectedMessage;
class NothingSelectedMessage;
class PlayerSelectedMessage;
class SelectTargetCanceledMessage;
class TileHoveredMessage;
class UnitSelectedMessage;

// Hears what the player selects on the map; every handler does nothing unless overridden.
class SelectionControllerListener : public ferun::core::Listener {
public:
    virtual void onMessage(const UnitSelectedMessage&) {}
    virtual void onMessage(const SelectTargetCanceledMessage&) {}
    virtual void onMessage(const TileHoveredMessage&) {}
    virtual void onMessage(const PlayerSelectedMessage&) {}
    virtual void onMessage(const NothingSelectedMessage&) {}
    virtual void onMessage(const LevelingUpModeSelectedMessage&) {}
    virtual void onMessage(const LevelingUpModeDeselectedMessage&) {}
    virtual void onMessage(const CitySelectedMessage&) {}
    virtual void onMessage(const BuildingGroupSelectedMessage&) {}
    virtual void onMessage(const ActionSelectedMessage&) {}
};

} // namespace brennix::gui::world
