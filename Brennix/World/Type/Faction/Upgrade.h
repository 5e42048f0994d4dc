#pragma once

#include "Brennix/World/Type/Resource.h"

#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace brennix::world {

class Upgrades;

// A research upgrade (a technology): what must be researched first, its place among the
// technologies, the sound of its report and the buildable types it unlocks.
class Upgrade : public Resource {
public:
    Upgrade(World& world, const std::string& name, const std::filesystem::path& path);
    ~Upgrade() override;

    std::string getKeyPrefix() const override { return "Upgrades/"; }
    void load() override;
    void deserializeNode(const Node& node) override;
    // What the upgrade unlocks; the plain upgrade info while it unlocks nothing.
    std::string getInfo() const override;

    // The line that action, weapon and trait hints show for a required upgrade: red while the
    // player has not researched it.
    std::string getTechnologyHint(bool researched) const;
    std::string getTechnologyHint(const Upgrades& upgrades) const;

    // Called by the production and construction actions of types that need this upgrade, while
    // those types load on other threads.
    void addUnlock(const Resource& type);

    double getPosition() const { return position; }
    const std::string& getReportSound() const { return reportSound; }
    // The upgrades to research first, in document order (a name listed twice stays twice).
    const std::vector<const Upgrade*>& getRequiredUpgradeList() const { return requiredUpgrades; }
    // The unlocked types by key prefix and name, so the first is the same on every machine
    // however the loading threads met. Read only after loading.
    const std::map<std::string, const Resource*>& getUnlocks() const { return unlocks; }

private:
    double position = 1.0;
    std::string reportSound;
    std::vector<const Upgrade*> requiredUpgrades;
    std::map<std::string, const Resource*> unlocks;
    std::mutex mutex;
};

} // namespace brennix::world
