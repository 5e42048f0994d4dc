#pragma once

#include "Brennix/World/Model/UnitModel.h"

namespace brennix::world {

// A unit that stands like a building: it paints the ground under it.
class StructureUnitModel : public UnitModel {
public:
    void deserializeNode(const Node& node) override;

    const std::string& getGroundMaterial() const { return groundMaterial; }

private:
    std::string groundMaterial;
};

} // namespace brennix::world
