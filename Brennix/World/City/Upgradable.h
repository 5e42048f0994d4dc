#pragma once

#include <memory>

namespace brennix::world {

class Upgrades;
class World;

// Gives its holder (a player) the set of its researched upgrades.
class Upgradable {
public:
    explicit Upgradable(World& world);
    Upgradable(const Upgradable&) = delete;
    Upgradable& operator=(const Upgradable&) = delete;
    virtual ~Upgradable();

    Upgrades& getUpgrades() const { return *upgrades; }

private:
    std::unique_ptr<Upgrades> upgrades;
};

} // namespace brennix::world
