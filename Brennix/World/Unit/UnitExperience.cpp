// The unit's experience, its levels and its value.
#include "Brennix/World/Unit/Unit.h"

#include "Brennix/Constants.h"
#include "Brennix/World/Type/Action.h"
#include "Brennix/World/Type/Actions.h"
#include "Brennix/World/Type/Attribute/GenericAttribute.h"
#include "Brennix/World/Unit/Cargo.h"
#include "Brennix/World/Type/Faction/Faction.h"
#include "Ferun/Core/Language.h"
#include "Ferun/Core/LexicalCast.h"
#include "Ferun/Core/Logger.h"
#include "Ferun/Core/Random.h"
#include "Brennix/World/Unit/PlayerResources.h"
#include "Brennix/World/Entity/PlayerQueries.h"
#include "Brennix/World/Type/Trait/Traits.h"
#include "Brennix/World/Unit/UnitManager.h"
#include "Brennix/World/Type/Unit/UnitType.h"
#include "Brennix/World/Entity/WorldQueries.h"
#include "Brennix/World/Unit/UnitInternal.h"

#include <algorithm>
#include <cmath>

namespace brennix::world {

using unitdetail::announceGain;

namespace {

// The state traits and actions the unit rules ask for by name.
const std::string reaper = "Ossurns/Reaper";
const std::string jetCharge = "Ossurns/JetCharge";

} // namespace

double Unit::getExperienceForLevel(double level) { return (level + 1.0) * level * 0.5 * 3.0; }

int Unit::getLevelForExperience(double value)
{
    return static_cast<int>(std::floor((std::sqrt(24.0 * value + 9.0) - 3.0) / 6.0));
}

void Unit::setExperience(double next, Unit* source)
{
    const double gained = next - experience;
    // Experience earned from someone may pay its player in influence and research too.
    Player* owner = findPlayer();
    if (source != nullptr && gained > 0.0 && owner != nullptr) {
        resource::PlayerResources& stock = resourcesOf(*owner);
        const double influence = getAttributeValue<attribute::InfluencePerExperience>(0.0) * gained;
        if (influence != 0.0 && std::isfinite(influence)) {
            stock.setInfluence(stock.getInfluence() + influence, true);
            markPlayerUpdated(*owner);
            announceGain(*this, "Influence", influence);
        }
        const double research = getAttributeValue<attribute::ResearchPerExperience>(0.0) * gained;
        if (research != 0.0 && std::isfinite(research)) {
            stock.setResearch(stock.getResearch() + research, true);
            markPlayerUpdated(*owner);
            World& world = getWorld();
            unitManagerOf(world).getListeners().send(UnitGeneratedResearchFromExperienceMessage(*this, world, research));
            announceGain(*this, "Research", research);
        }
    }
    if (source != nullptr && gained > 0.0 && getTraits().get(reaper) != nullptr) {
        if (action::Action* charge = getActions().find(jetCharge)) {
            charge->setCooldownRemaining(0.0);
            charge->setUpdated();
        }
    }
    const double levelMax = getLevelMax();
    next = std::clamp(next, 0.0, std::max(0.0, getExperienceForLevel(levelMax)));
    if (next == experience) {
        return;
    }
    const int oldLevel = getLevel();
    experience = next;
    const int change = getLevel() - oldLevel;
    if (change != 0) {
        setHitpoints(hitpoints + 0.05 * change * getHitpointsMax(), nullptr, true, true, true);
        clampHitpoints();
        setMorale(morale + 0.1 * change * getMoraleMax(), nullptr);
        if (change > 0) {
            levelUps += static_cast<std::uint32_t>(change);
        }
        if (getTraits().get(trait::hero) == nullptr && name.empty() && getTraits().get(trait::headquarters) == nullptr &&
            !isNeutralPlayer(getPlayer()) && ferun::core::Random::getInt(0, 19) == 0) {
            const std::string prefix = "Titles/" + factionOf(getPlayer()).getName();
            const ferun::core::Language& language = languageOf(getWorld());
            const std::string* countText = language.find(prefix + "Count");
            int count = 0;
            try {
                count = countText != nullptr ? ferun::core::toInt(*countText) : 0;
            } catch (const std::exception&) {
                count = 0;
            }
            if (count <= 0) {
                FERUN_LOG_WARNING("No titles for \"" + factionOf(getPlayer()).getName() + "\": \"" + prefix +
                                  "Count\" is missing or not a positive number.");
            } else {
                const std::string title = language.get(prefix + std::to_string(ferun::core::Random::getInt(0, count - 1)));
                if (title != name) {
                    name = title;
                    updated = true;
                }
            }
        }
    }
    if (isRegistered()) {
        unitManagerOf(getWorld()).getListeners().send(
            UnitAttributeUpdatedMessage(*this, getWorld(), source != nullptr ? *source : *this));
    }
    updated = true;
}

double Unit::getValue() const
{
    const double cost = getBaseProductionCost();
    if (!(cost > 0.0)) {
        return 0.0;
    }
    const double value = getTraits().get(trait::headquarters) != nullptr ? cost / 384.0 : getType().getValue(cost);
    return value * (1.0 + 0.1 * getLevel());
}

double Unit::getCurrentValue() const
{
    const double maximum = getHitpointsMax();
    return maximum > 0.0 ? getValue() * hitpoints / maximum : 0.0;
}

double Unit::getValueScore() const { return std::clamp(0.25 * getCurrentValue(), 0.0, 1.0); }

double Unit::getCurrentValueWithCargo() const
{
    double value = getCurrentValue();
    for (const Unit* carried : cargo->getSlots()) {
        if (carried != nullptr) {
            value += carried->getCurrentValue();
        }
    }
    return value;
}

} // namespace brennix::world
