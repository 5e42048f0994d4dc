#include "Brennix/World/City/Research.h"

#include "Brennix/World/Map/Announcements.h"
#include "Brennix/World/Type/Faction/Faction.h"
#include "Brennix/World/Entity/PlayerQueries.h"
#include "Brennix/World/Unit/PlayerResources.h"
#include "Brennix/World/City/Technology.h"
#include "Brennix/World/Type/Faction/Upgrade.h"
#include "Brennix/World/Type/Faction/UpgradeManager.h"
#include "Brennix/World/Type/Faction/Upgrades.h"
#include "Brennix/World/Entity/WorldQueries.h"
#include "Brennix/World/Parameter/WorldParameters.h"
#include "Ferun/Core/Exception.h"
#include "Ferun/Core/LexicalCast.h"
#include "Ferun/Core/Limits.h"
#include "Ferun/Core/Packet.h"
#include "Ferun/Core/Random.h"

#include <algorithm>
#include <cmath>

namespace brennix::world {

namespace {

double getOption(const World& world, const char* listName)
{
    return worldParametersOf(world).getModifierOptions(listName).getActive().getModifier();
}

double getResearchIncome(const resource::PlayerResources& resources)
{
    return resource::get<resource::ResearchPerTurn>(resource::block<resource::Resources>(resources));
}

} // namespace

bool Research::ByUpgradeName::operator()(const Technology* a, const Technology* b) const
{
    return a->getUpgrade().getName() < b->getUpgrade().getName();
}

Research::Research(Player& player) : player(player), world(worldOf(player)) {}

Research::~Research() = default;

void Research::initialize()
{
    // The queue and the researched set outlive the tree: they move onto the new technologies
    // of the same upgrades, and lose what the new tree no longer has.
    std::vector<std::string> queued;
    for (const Technology* technology : queue) {
        queued.push_back(technology->getUpgrade().getName());
    }
    std::vector<std::string> done;
    for (const Technology* technology : researched) {
        done.push_back(technology->getUpgrade().getName());
    }
    queue.clear();
    researched.clear();
    tiers.clear();
    technologyList.clear();
    technologies.clear();
    researchableCount = 0;

    if (!isNeutralPlayer(player)) {
        ferun::core::Random::seed(worldParametersOf(world).getSeed());
        const double maximumTier = getOption(world, "maximumTechnologyTierOptions");
        const double researchedTier = getOption(world, "researchedTechnologyTierOptions");
        const std::string& faction = factionOf(player).getName();
        std::uint32_t largest = 0;
        for (const Upgrade* upgrade : upgradeManagerOf(world).getAll()) {
            const double position = upgrade->getPosition();
            if (!upgrade->isVisible() || !std::isfinite(position) || position > maximumTier) {
                continue;
            }
            const std::string& name = upgrade->getName();
            const std::size_t slash = name.find('/');
            if (slash != std::string::npos && name.compare(0, slash, faction) != 0) {
                continue;
            }
            auto technology = std::make_unique<Technology>(*this, *upgrade);
            // Positions below 1 share the first tier.
            technology->setTier(static_cast<std::uint32_t>(
                std::clamp(position - 1.0, 0.0, static_cast<double>(ferun::core::limits::maxTechnologyTierIndex))));
            largest = std::max(largest, technology->getTier());
            technologyList.push_back(technology.get());
            if (position <= researchedTier && upgrade->isSupplementEnabled()) {
                researched.insert(technology.get());
                upgradesOf(player).add(*upgrade);
            }
            if (upgrade->isSupplementEnabled()) {
                ++researchableCount;
            }
            // The registry knows each name once, so no technology is replaced here.
            technologies.emplace(name, std::move(technology));
        }
        if (!technologyList.empty()) {
            for (std::uint32_t index = 0; index <= largest; ++index) {
                tiers.push_back({static_cast<std::int32_t>(index), {}});
            }
            for (Technology* technology : technologyList) {
                tiers[technology->getTier()].technologies.push_back(technology);
            }
        }
    }

    for (const std::string& name : done) {
        if (Technology* technology = findTechnology(name)) {
            researched.insert(technology);
        }
    }
    for (const std::string& name : queued) {
        if (Technology* technology = findTechnology(name)) {
            queue.push_back(technology);
        }
    }
}

void Research::processTurn()
{
    if (queue.empty() || queue.front() == nullptr) {
        return;
    }
    resource::PlayerResources& resources = resourcesOf(player);
    researching = true;
    resources.setResearch(std::max(getResearchIncome(resources) + resources.getResearch(), 0.0), true);
    Technology& head = *queue.front();
    const double cost = head.getResearchCost();
    if (resources.getResearch() >= cost) {
        resources.setResearch(resources.getResearch() - cost, true);
        researching = false;
        complete(head);
    }
}

void Research::recordResearched(const Upgrade& upgrade)
{
    Technology* technology = findTechnology(upgrade.getName());
    if (technology == nullptr) {
        return;
    }
    researched.insert(technology);
    queue.erase(std::remove(queue.begin(), queue.end(), technology), queue.end());
}

void Research::complete(Technology& technology)
{
    researched.insert(&technology);
    queue.erase(std::remove(queue.begin(), queue.end(), &technology), queue.end());
    const Upgrade& upgrade = technology.getUpgrade();
    upgradesOf(player).add(upgrade);
    notifyPlayerUpdated(player);
    announceUpgradeAdded(player, upgrade);
    announceResearchCompleted(notificationManagerOf(world), player, upgrade);
}

void Research::setQueue(std::vector<Technology*> next)
{
    next.erase(std::remove_if(next.begin(), next.end(),
                              [this](const Technology* technology) {
                                  return technology == nullptr || isResearched(*technology);
                              }),
               next.end());
    if (researching && !queue.empty() && (next.empty() || next.front() != queue.front())) {
        resourcesOf(player).setResearch(0.0, true);
    }
    queue = std::move(next);
}

Technology* Research::getCurrent() const { return queue.empty() ? nullptr : queue.front(); }

std::vector<Technology*> Research::getResearched() const { return {researched.begin(), researched.end()}; }

bool Research::isResearched(const Technology& technology) const
{
    const auto found = researched.find(const_cast<Technology*>(&technology));
    return found != researched.end() && *found == &technology;
}

Technology* Research::findTechnology(const std::string& upgradeName) const
{
    const auto found = technologies.find(upgradeName);
    return found != technologies.end() ? found->second.get() : nullptr;
}

int Research::getUnlockedTier() const
{
    const double required = getOption(world, "requiredTechnologiesPerTierOptions");
    if (required == 0.0) {
        return static_cast<int>(getOption(world, "maximumTechnologyTierOptions"));
    }
    std::vector<std::uint32_t> counts(tiers.size(), 0);
    for (const Technology* technology : researched) {
        if (technology->getTier() < counts.size()) {
            ++counts[technology->getTier()];
        }
    }
    for (std::size_t index = counts.size(); index-- > 0;) {
        if (static_cast<double>(counts[index]) >= required) {
            return static_cast<int>(index) + 1;
        }
    }
    return 0;
}

double Research::getCostFactor() const
{
    // Without a researchable technology nothing can be researched; the factor stays 1 instead of
    // 0 / 0.
    if (researchableCount == 0) {
        return 1.0;
    }
    return 1.0 + static_cast<double>(researched.size()) * upgradeManagerOf(world).getCostCompletionFactor() /
                     static_cast<double>(researchableCount);
}

void Research::unresearch(const Upgrade& upgrade)
{
    Technology* technology = findTechnology(upgrade.getName());
    if (technology == nullptr) {
        return;
    }
    researched.erase(technology);
    queue.erase(std::remove(queue.begin(), queue.end(), technology), queue.end());
}

void Research::serializeQueue(ferun::core::Packet& packet, const std::vector<Technology*>& list) const
{
    if (list.size() > ferun::core::limits::maxContainerCount) {
        FERUN_THROW("Vector contains too many elements.");
    }
    packet.encode(static_cast<std::uint32_t>(list.size()));
    for (const Technology* technology : list) {
        FERUN_ASSERT(technology);
        packet.encode(technology->getUpgrade().getName());
    }
}

bool Research::deserializeQueue(ferun::core::Packet& packet, std::vector<Technology*>& list) const
{
    // Each name takes at least its terminator; nothing is reserved from the count.
    const std::uint32_t count = packet.readCount(1);
    if (count > ferun::core::limits::maxUpgradesPerSet) {
        packet.invalidate("Technology list of " + ferun::core::toString(count) + " names exceeds the limit of " +
                          ferun::core::toString(ferun::core::limits::maxUpgradesPerSet) + ".");
        return false;
    }
    std::vector<Technology*> read;
    for (std::uint32_t index = 0; index < count && packet.isValid(); ++index) {
        std::string name;
        packet.decode(name);
        if (Technology* technology = findTechnology(name)) {
            read.push_back(technology);
        }
    }
    if (!packet.isValid()) {
        return false;
    }
    list = std::move(read);
    return true;
}

void Research::serialize(ferun::core::Packet& packet) const
{
    if (serializerPassOf(world) != 1) {
        return;
    }
    serializeQueue(packet, getResearched());
    serializeQueue(packet, queue);
    packet.encode(static_cast<std::uint8_t>(researching ? 1 : 0));
}

void Research::deserialize(ferun::core::Packet& packet)
{
    if (serializerPassOf(world) != 1) {
        return;
    }
    if (tiers.empty()) {
        initialize();
    }
    std::vector<Technology*> done;
    std::vector<Technology*> queued;
    std::uint8_t flag = 0;
    if (!deserializeQueue(packet, done) || !deserializeQueue(packet, queued)) {
        return;
    }
    packet.decode(flag);
    if (!packet.isValid()) {
        return;
    }
    researched = {done.begin(), done.end()};
    queue = std::move(queued);
    researching = flag != 0;
}

} // namespace brennix::world
