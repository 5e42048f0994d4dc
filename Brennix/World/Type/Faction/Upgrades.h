#pragma once

#include "Ferun/Core/Serializable.h"

#include <unordered_set>
#include <vector>

namespace brennix::world {

class Upgrade;
class World;

// The upgrades a player has researched. Its packet form is a 32-bit count and each upgrade's
// name; the names are written in name order, so two worlds with the same research write the
// same bytes whatever order the set keeps them in.
class Upgrades : public ferun::core::Serializable {
public:
    explicit Upgrades(World& world) : world(world) {}
    Upgrades(const Upgrades&) = delete;
    Upgrades& operator=(const Upgrades&) = delete;
    ~Upgrades() override;

    // True when the upgrade was not in the set yet.
    bool add(const Upgrade& upgrade);
    bool contains(const Upgrade& upgrade) const { return upgrades.count(&upgrade) != 0; }
    std::size_t size() const { return upgrades.size(); }
    // The researched upgrades in name order.
    std::vector<const Upgrade*> getSorted() const;

    // Empties the set, then reads the count (bounded by the bytes left and a cap) and each name,
    // resolved with the upgrade registry's fallback. A short or hostile record leaves the set
    // empty and the packet invalid; a name the registry does not know and cannot fall back for
    // throws "does not exist." and leaves the set empty as well.
    void deserialize(ferun::core::Packet& packet) override;
    void serialize(ferun::core::Packet& packet) const override;

private:
    std::unordered_set<const Upgrade*> upgrades;
    World& world;
};

} // namespace brennix::world
