#pragma once

#include "Brennix/GUI/World/SelectionControllerListener.h"
#include "Ferun/Core/Message.h"

namespace brennix::world {
class BuildingGroup;
class City;
class Player;
class Tile;
class Unit;
namespace action {
class Action;
}
} // namespace brennix::world

namespace brennix::gui::world {

class SelectionController;

// What the selection controller tells its listeners; each carries the controller that sent it.
class SelectionControllerMessage : public ferun::core::Message<SelectionControllerListener> {
public:
    explicit SelectionControllerMessage(SelectionController& controller) : controller(controller) {}
    SelectionController& controller;
};

// Messages of one selected thing carry it as well.
template <typename T>
class SelectedMessage : public SelectionControllerMessage {
public:
    SelectedMessage(SelectionController& controller, T& selected) : SelectionControllerMessage(controller), selected(selected) {}
    T& selected;
};

class UnitSelectedMessage : public SelectedMessage<brennix::world::Unit> {
public:
    using SelectedMessage::SelectedMessage;
};
class CitySelectedMessage : public SelectedMessage<brennix::world::City> {
public:
    using SelectedMessage::SelectedMessage;
};
class BuildingGroupSelectedMessage : public SelectedMessage<brennix::world::BuildingGroup> {
public:
    using SelectedMessage::SelectedMessage;
};
class PlayerSelectedMessage : public SelectedMessage<brennix::world::Player> {
public:
    using SelectedMessage::SelectedMessage;
};
// The tile now under the cursor; null when the cursor left the map.
class TileHoveredMessage : public SelectionControllerMessage {
public:
    TileHoveredMessage(SelectionController& controller, brennix::world::Tile* tile)
        : SelectionControllerMessage(controller), tile(tile)
    {
    }
    brennix::world::Tile* tile;
};
class ActionSelectedMessage : public SelectedMessage<brennix::world::action::Action> {
public:
    using SelectedMessage::SelectedMessage;
};
class NothingSelectedMessage : public SelectionControllerMessage {
public:
    using SelectionControllerMessage::SelectionControllerMessage;
};
class SelectTargetCanceledMessage : public SelectionControllerMessage {
public:
    using SelectionControllerMessage::SelectionControllerMessage;
};
class LevelingUpModeSelectedMessage : public SelectionControllerMessage {
public:
    using SelectionControllerMessage::SelectionControllerMessage;
};
class LevelingUpModeDeselectedMessage : public SelectionControllerMessage {
public:
    using SelectionControllerMessage::SelectionControllerMessage;
};

} // namespace brennix::gui::world
