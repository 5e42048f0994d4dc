#pragma once

#include "Brennix/World/Quest/Objective/CountingObjective.h"
#include "Brennix/World/Unit/UnitListener.h"

#include <cstdint>
#include <memory>

namespace brennix::world {
class TraitType;
class UnitType;
}

namespace brennix::world::quest::objective {

// The player owns "count" units (1 by default), of "unitType" exactly and with a trait of
// "traitType" when these are given: the units it has at the start unless "ignoreExisting", then
// one more for each such unit produced.
class ProduceUnit : public CountingObjective, public UnitListener {
public:
    struct Data {
        std::uint32_t count = 1;
        bool ignoreExisting = false;
        const TraitType* traitType = nullptr;
        const UnitType* unitType = nullptr;
    };

    explicit ProduceUnit(Stage& stage);

    // "count", "ignoreExisting", "traitType", "unitType".
    void deserializeNode(const Node& node) override;
    void addToListeners() override;
    void removeFromListeners() override;
    // The "OfType" text with the type's name, else the "WithTrait" text with the trait's, else
    // the plain one; then the count and the target.
    std::string getDescription() const override;
    void start() override;
    std::uint32_t getTarget() const override { return data->count; }

    void onMessage(const UnitProducedMessage& message) override;
    using UnitListener::onMessage;

    // Of the type and with the trait, where these are asked for; the trait may be inactive.
    bool matches(const Unit& unit) const;

private:
    std::shared_ptr<Data> data;
};

} // namespace brennix::world::quest::objective
