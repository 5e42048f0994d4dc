#pragma once

#include "Brennix/World/Type/Faction/Upgrade.h"
#include "Brennix/World/Type/WorldResourceManager.h"

namespace brennix::world {

// The upgrades, with an optional fallback upgrade and the factor by which research of an
// upgrade gets cheaper as it nears completion.
class UpgradeManager : public WorldResourceManager<Upgrade> {
public:
    explicit UpgradeManager(World& world);
    ~UpgradeManager() override;

    // "costCompletionFactor", else as every registry with a fallback.
    void deserializeNode(const Node& node) override;

    double getCostCompletionFactor() const { return costCompletionFactor; }

private:
    double costCompletionFactor = 0.0;
};

} // namespace brennix::world
