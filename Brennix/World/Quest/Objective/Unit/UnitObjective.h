#pragma once

#include "Brennix/World/Quest/Objective/Objective.h"
#include "Brennix/World/Unit/UnitListener.h"

#include <cstdint>
#include <memory>
#include <string>

namespace brennix::world::quest::objective {

// About one unit of the player, found at the start by the player's token followed by "token".
// The unit is kept by its id and looked up again in the unit manager each time, so a unit that
// is gone is never read.
class UnitObjective : public Objective, public UnitListener {
public:
    struct Data {
        std::string token;
    };

    explicit UnitObjective(Stage& stage);

    void deserializeNode(const Node& node) override;
    // Pass 1 the unit's name, pass 2 its id (-1 for none).
    void deserialize(ferun::core::Packet& packet) override;
    using Objective::deserialize;
    void serialize(ferun::core::Packet& packet) const override;
    void addToListeners() override;
    void removeFromListeners() override;
    // "Objectives/<descriptionName>" with the unit's name and the completed flag; empty before
    // the unit is found.
    std::string getDescription() const override;
    // The unit's tile while it exists.
    std::vector<Tile*> getTiles() const override;
    // Finds the unit (asserts "!data->token.empty()"; "No unit with token" when none carries
    // it), then starts listening.
    void start() override;

    // The unit while it exists; null before the start and once it is gone.
    Unit* findUnit() const;
    // Asserts "unit".
    Unit& getUnit() const;
    const std::string& getUnitName() const { return unitName; }

protected:
    // Whether the message is about the objective's unit.
    bool isAbout(const Unit* unit) const;
    // Makes the unit the objective's without touching its recorded name; none forgets it.
    void setUnit(const Unit* unit);

private:
    static constexpr std::uint32_t noUnit = 0xFFFFFFFFu;

    std::shared_ptr<Data> data;
    std::string unitName;
    std::uint32_t unitID = noUnit;
};

} // namespace brennix::world::quest::objective
