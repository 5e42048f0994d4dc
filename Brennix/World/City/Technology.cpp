#include "Brennix/World/City/Technology.h"

#include "Brennix/World/Type/Attribute/AttributeKind.h"
#include "Brennix/World/Type/Attribute/Attributable.h"
#include "Brennix/World/Type/Attribute/GenericAttribute.h"
#include "Brennix/World/Type/Hint/HintBuilder.h"
#include "Brennix/World/Entity/PlayerQueries.h"
#include "Brennix/World/Unit/PlayerResources.h"
#include "Brennix/World/City/Research.h"
#include "Brennix/World/Type/Faction/Upgrade.h"
#include "Brennix/World/Entity/WorldQueries.h"
#include "Brennix/World/Parameter/WorldParameters.h"
#include "Ferun/Core/Language.h"

#include <algorithm>
#include <cmath>

namespace brennix::world {

Technology::Technology(Research& research, const Upgrade& upgrade)
    : Hintable(worldOf(research.getPlayer())), research(research), upgrade(upgrade)
{
}

double Technology::getResearchCost() const
{
    const std::uint32_t a = tier;
    // The products wrap as 32-bit unsigned values, as they always have.
    const double square = static_cast<double>(static_cast<std::uint32_t>(9u * a * a));
    const double linear = static_cast<double>(static_cast<std::uint32_t>(63u * a));
    const double base = square * 0.25 + linear * 0.25 + 36.0;
    const auto& parameters = worldParametersOf(getHintWorld());
    const double cost = std::round(research.getCostFactor() * base * parameters.getPaceModifier() *
                                   parameters.getModifierOptions("researchCosts").getActive().getModifier());
    return attributableOf(research.getPlayer()).getAttributeValue<attribute::ResearchCost>(cost);
}

std::string Technology::getRequirements() const
{
    const ferun::core::Language& language = languageOf(getHintWorld());
    const std::string separator = " " + language.get("GUI/Or", true) + " ";
    std::string text;
    for (const Upgrade* required : upgrade.getRequiredUpgradeList()) {
        if (required == nullptr || !required->isSupplementEnabled()) {
            continue;
        }
        const Technology* technology = research.findTechnology(required->getName());
        if (technology == nullptr) {
            continue;
        }
        if (!research.isResearched(*technology)) {
            text += "<style color='GUI/Red'/>";
        }
        text += required->getLocalizedName() + "<style color='Default'/>" + separator;
    }
    if (text.empty()) {
        return {};
    }
    text.resize(text.size() - separator.size());
    return language.get("GUI/Requires", true) + ": " + text;
}

std::string Technology::getCost() const
{
    HintBuilder builder(languageOf(getHintWorld()), ValueFormat(), false);
    const resource::PlayerResources& resources = resourcesOf(research.getPlayer());
    const double cost = getResearchCost();
    const double progress =
        !research.isResearching() || research.getCurrent() == this ? resources.getResearch() : 0.0;
    const double rate = resource::get<resource::ResearchPerTurn>(resource::block<resource::Resources>(resources));
    // Without research per turn the technology is never done: no number of turns is shown
    // rather than an endless one.
    if (rate > 0.0) {
        const double turns = std::ceil((cost - progress) / rate);
        builder.addValue("Turns", turns < 1.0 ? 1.0 : turns);
    }
    const double remaining = std::ceil(cost - progress);
    builder.addValue("ResearchCost", remaining < 0.0 ? 0.0 : remaining);
    return builder.getText();
}

std::string Technology::getDescription() const { return upgrade.getDescription(); }

std::string Technology::getName() const { return upgrade.getLocalizedName(); }

} // namespace brennix::world
