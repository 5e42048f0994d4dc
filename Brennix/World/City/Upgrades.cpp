#include "Brennix/World/Type/Faction/Upgrades.h"

#include "Brennix/World/Type/Faction/Upgrade.h"
#include "Brennix/World/Type/Faction/UpgradeManager.h"
#include "Brennix/World/Entity/WorldQueries.h"
#include "Ferun/Core/Exception.h"
#include "Ferun/Core/LexicalCast.h"
#include "Ferun/Core/Limits.h"
#include "Ferun/Core/Packet.h"

#include <algorithm>

namespace brennix::world {

Upgrades::~Upgrades() = default;

bool Upgrades::add(const Upgrade& upgrade) { return upgrades.insert(&upgrade).second; }

std::vector<const Upgrade*> Upgrades::getSorted() const
{
    std::vector<const Upgrade*> sorted(upgrades.begin(), upgrades.end());
    std::sort(sorted.begin(), sorted.end(),
              [](const Upgrade* a, const Upgrade* b) { return a->getName() < b->getName(); });
    return sorted;
}

void Upgrades::serialize(ferun::core::Packet& packet) const
{
    if (upgrades.size() > ferun::core::limits::maxContainerCount) {
        FERUN_THROW("Set contains too many elements.");
    }
    const std::vector<const Upgrade*> sorted = getSorted();
    packet.encode(static_cast<std::uint32_t>(sorted.size()));
    for (const Upgrade* upgrade : sorted) {
        FERUN_ASSERT(upgrade);
        packet.encode(upgrade->getName());
    }
}

void Upgrades::deserialize(ferun::core::Packet& packet)
{
    upgrades.clear();
    // Each name takes at least its terminator; nothing is reserved from the count.
    const std::uint32_t count = packet.readCount(1);
    if (count > ferun::core::limits::maxUpgradesPerSet) {
        packet.invalidate("Upgrade set of " + ferun::core::toString(count) + " elements exceeds the limit of " +
                          ferun::core::toString(ferun::core::limits::maxUpgradesPerSet) + ".");
        return;
    }
    std::vector<std::string> names;
    for (std::uint32_t index = 0; index < count && packet.isValid(); ++index) {
        std::string name;
        packet.decode(name);
        names.push_back(std::move(name));
    }
    if (!packet.isValid()) {
        return;
    }
    std::unordered_set<const Upgrade*> read;
    for (const std::string& name : names) {
        read.insert(&upgradeManagerOf(world).get(name, true));
    }
    upgrades.swap(read);
}

} // namespace brennix::world
