#pragma once

#include "Brennix/World/Type/Action.h"

#include <memory>

namespace brennix::world {
class UnitType;
}

namespace brennix::world::action {

// The map tool that places a unit of one type on a tile at once; every faction has one per
// unit type, named "AddUnit/" and the type's name.
class AddUnit : public Action {
public:
    struct Data {
        const UnitType* unitType;
    };

    explicit AddUnit(const UnitType& type);
    // Shares the type record.
    AddUnit(const AddUnit& other);
    ~AddUnit() override;

    // Runs at once, costs nothing and uses no charge.
    void execute(Tile* target) override;
    bool isValid(const Tile* target) const override;

    const UnitType& getUnitType() const { return *typeData->unitType; }

private:
    std::shared_ptr<Data> typeData;
};

} // namespace brennix::world::action
