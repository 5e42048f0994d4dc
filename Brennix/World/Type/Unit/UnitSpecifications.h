#pragma once

#include "Brennix/World/Type/Unit/UnitSpecification.h"

#include <vector>

namespace brennix::world {

// A list of unit specifications in document order: a faction's starting units, the units a
// quest objective or a world event spawns. Copying copies every specification.
class UnitSpecifications : public ferun::core::Serializable {
public:
    explicit UnitSpecifications(World& world) : world(&world) {}

    // One specification per "unit" child; any other child is only a warning.
    void deserializeNode(const Node& node) override;

    void add(const UnitSpecification& specification) { specifications.push_back(specification); }
    const std::vector<UnitSpecification>& get() const { return specifications; }
    const UnitSpecification& operator[](std::size_t index) const { return specifications[index]; }
    std::size_t size() const { return specifications.size(); }
    bool empty() const { return specifications.empty(); }
    World& getWorld() const { return *world; }

private:
    std::vector<UnitSpecification> specifications;
    World* world;
};

} // namespace brennix::world
