#include "Brennix/World/AI/ResearchAgent.h"

#include "Brennix/World/Player.h"
#include "Brennix/World/City/Research.h"
#include "Brennix/World/City/Technology.h"
#include "Brennix/World/Type/Faction/Upgrade.h"
#include "Ferun/Core/Random.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace brennix::world::ai {

namespace {

// An upgrade with requirements needs one of them researched; names the research does not know
// count as not researched.
bool isAvailable(const Research& research, const Technology& technology)
{
    const std::vector<const Upgrade*>& required = technology.getUpgrade().getRequiredUpgradeList();
    if (required.empty()) {
        return true;
    }
    for (const Upgrade* upgrade : required) {
        const Technology* found = upgrade != nullptr ? research.findTechnology(upgrade->getName()) : nullptr;
        if (found != nullptr && research.isResearched(*found)) {
            return true;
        }
    }
    return false;
}

} // namespace

Technology* ResearchAgent::choose(const Player& player)
{
    const Research& research = player.getResearch();
    if (!research.getQueue().empty() || research.getTiers().empty() || player.getCities().empty()) {
        return nullptr;
    }
    const int unlocked = research.getUnlockedTier();
    Technology* choice = nullptr;
    double best = std::numeric_limits<double>::lowest();
    for (int tier = 0; tier <= unlocked && static_cast<std::size_t>(tier) < research.getTiers().size(); ++tier) {
        for (Technology* technology : research.getTiers()[static_cast<std::size_t>(tier)].technologies) {
            if (technology == nullptr || !technology->getUpgrade().isSupplementEnabled() ||
                !isAvailable(research, *technology) || research.isResearched(*technology)) {
                continue;
            }
            double score = technology->getScore() * ferun::core::Random::getReal(0.8, 1.2);
            // A score that is no number would never compare: it counts as nothing.
            if (!std::isfinite(score)) {
                score = 0.0;
            }
            if (tier < unlocked) {
                score *= 0.9;
            }
            if (score > best) {
                best = score;
                choice = technology;
            }
        }
    }
    return choice;
}

void ResearchAgent::processPlayer(unsigned, Player& player)
{
    if (Technology* technology = choose(player)) {
        std::lock_guard<std::mutex> lock(mutex);
        choices.emplace_back(&player, technology);
    }
}

void ResearchAgent::apply()
{
    // In player order, whichever worker chose first.
    std::sort(choices.begin(), choices.end(),
              [](const auto& left, const auto& right) { return left.first->getID() < right.first->getID(); });
    for (const auto& [player, technology] : choices) {
        // Nothing queued meanwhile: the queue is still the agent's to fill.
        if (player->getResearch().getQueue().empty()) {
            player->getResearch().setQueue({technology});
        }
    }
}

void ResearchAgent::reset()
{
    PlayerAgent::reset();
    choices.clear();
}

} // namespace brennix::world::ai
