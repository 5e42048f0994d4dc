#pragma once

#include "Ferun/GUI/Container.h"

#include <cstdint>

namespace ferun::gui {
class Label;
}
namespace brennix::world {
class Player;
class World;
} // namespace brennix::world
namespace brennix::gui {
class GUI;
}

namespace brennix::gui::world {

// One row of the statistics panel's details table: what one player built, dealt, took, gained,
// created, killed and lost over the game, each figure's hint broken down by building type, unit
// type or resource. The row keeps the player's id, so a player that has left shows its last
// figures.
class PlayerStatsContainer : public ferun::gui::Container {
public:
    PlayerStatsContainer(GUI& gui, const brennix::world::Player& player);
    ~PlayerStatsContainer() override;

    // The labels and their hints from the player's statistics.
    void refresh() override;

    std::uint32_t getPlayerID() const { return playerID; }
    ferun::gui::Label* getBuildingsConstructedLabel() const { return buildingsConstructedLabel; }
    ferun::gui::Label* getDamageDealtLabel() const { return damageDealtLabel; }
    ferun::gui::Label* getDamageTakenLabel() const { return damageTakenLabel; }
    ferun::gui::Label* getResourcesAccumulatedLabel() const { return resourcesAccumulatedLabel; }
    ferun::gui::Label* getUnitsCreatedLabel() const { return unitsCreatedLabel; }
    ferun::gui::Label* getUnitsKilledLabel() const { return unitsKilledLabel; }
    ferun::gui::Label* getUnitsLostLabel() const { return unitsLostLabel; }

private:
    brennix::world::World& world;
    std::uint32_t playerID;
    ferun::gui::Label* buildingsConstructedLabel = nullptr;
    ferun::gui::Label* damageDealtLabel = nullptr;
    ferun::gui::Label* damageTakenLabel = nullptr;
    ferun::gui::Label* resourcesAccumulatedLabel = nullptr;
    ferun::gui::Label* unitsCreatedLabel = nullptr;
    ferun::gui::Label* unitsKilledLabel = nullptr;
    ferun::gui::Label* unitsLostLabel = nullptr;
};

} // namespace brennix::gui::world
