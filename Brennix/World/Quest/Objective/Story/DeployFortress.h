#pragma once

#include "Brennix/World/Quest/Objective/Objective.h"
#include "Brennix/World/Unit/UnitListener.h"

#include <cstdint>
#include <memory>

namespace brennix::world {
class UnitType;
}

namespace brennix::world::quest::objective {

// A living unit of "unitType" of the player stands next to a resource with no enemy within two
// steps. Checked at the start, each turn of the player, when such a unit joins the world and
// when an enemy unit leaves it.
class DeployFortress : public Objective, public UnitListener {
public:
    struct Data {
        const UnitType* unitType = nullptr;
    };

    static constexpr std::uint32_t noUnit = 0xFFFFFFFFu;

    explicit DeployFortress(Stage& stage);

    void deserializeNode(const Node& node) override;
    // Pass 2: a unit reference that this kind keeps for its record only (always none).
    void deserialize(ferun::core::Packet& packet) override;
    using Objective::deserialize;
    void serialize(ferun::core::Packet& packet) const override;
    void addToListeners() override;
    void removeFromListeners() override;
    // The own text with the type's name and the completed flag.
    std::string getDescription() const override;
    void processTurn() override;
    void start() override;

    void onMessage(const UnitAddedMessage& message) override;
    void onMessage(const UnitRemovedMessage& message) override;
    using UnitListener::onMessage;

    // Completes when some unit of the player is deployed; a unit whose removal is being
    // announced is not counted as an enemy.
    void checkDeployment(const Unit* leaving = nullptr);

private:
    std::shared_ptr<Data> data;
    std::uint32_t unitID = noUnit;
};

} // namespace brennix::world::quest::objective
