#pragma once

#include "Brennix/World/Action/City/CityTactic.h"

#include <string>
#include <vector>

namespace brennix::world {
class BuildingType;
}

namespace brennix::world::action {

// A city tactic with a list of building types that the computer player counts in the city:
// the more of them, the more it wants the rite, given two free people. A type may appear twice
// and then counts twice.
class Rite : public CityTactic {
public:
    using CityTactic::CityTactic;

    // 0 without two free people or a building of a listed type; else 0.75 plus a quarter of
    // the count in hundreds.
    double getScore(const Tile* target) const override;

    const std::vector<const BuildingType*>& getBuildingTypes() const { return buildingTypes; }

protected:
    // Looks the types up by name, with the registry's fallback.
    void addBuildingTypes(std::initializer_list<const char*> names);

private:
    std::vector<const BuildingType*> buildingTypes;
};

} // namespace brennix::world::action
