#include "Brennix/World/Effect/TraitEffect.h"

#include "Brennix/World/Type/Hint/LanguageText.h"
#include "Brennix/World/Type/ModifierParameters.h"
#include "Brennix/World/Type/Trait/Trait.h"
#include "Brennix/World/Type/Unit/TraitType.h"
#include "Brennix/World/Type/Unit/TraitTypeManager.h"
#include "Brennix/World/Entity/WorldQueries.h"
#include "Brennix/World/Model/XMLValue.h"
#include "Ferun/Core/Exception.h"
#include "Ferun/Core/Language.h"
#include "Ferun/Core/LexicalCast.h"

#include <boost/property_tree/ptree.hpp>

namespace brennix::world {

void TraitEffect::deserializeNode(const Node& node)
{
    const std::string& name = getNodeName(node);
    if (name == "duration") {
        duration = readValue<double>(node.second);
    } else if (name == "durationMax") {
        durationMax = readValue<double>(node.second);
    } else if (name == "durationMin") {
        durationMin = readValue<double>(node.second);
    } else if (name == "removeOnSourceDeath") {
        removeOnSourceDeath = readValue<bool>(node.second);
    } else if (name == "name") {
        traitType = &traitTypeManagerOf(getWorld()).get(getNodeText(node), true);
    } else {
        Effect::deserializeNode(node);
    }
}

const TraitType& TraitEffect::getTraitType() const
{
    FERUN_ASSERT(traitType);
    return *traitType;
}

double TraitEffect::getDuration(const ModifierParameters& parameters) const
{
    if (durationMin >= 0.0 && durationMax >= 0.0) {
        const double t = parameters.t;
        // Without a rank (t < 0) the range's own start: the formula would give 2 x min - max,
        // which may fall below 0 and end the trait before it began.
        if (t < 0.0) {
            return durationMin;
        }
        return (1.0 - t) * durationMin + t * durationMax;
    }
    return duration;
}

std::string TraitEffect::getDurationText(const ModifierParameters& parameters) const
{
    std::string number;
    if (durationMin >= 0.0 && durationMax >= 0.0) {
        const double t = parameters.t;
        if (t > -1.0 && t < 0.0) {
            number = ferun::core::toString(durationMin) + "..." + ferun::core::toString(durationMax);
        } else {
            number = ferun::core::toString((1.0 - t) * durationMin + t * durationMax);
        }
    } else {
        number = ferun::core::toString(duration);
    }
    if (number == "0") {
        return {};
    }
    return " " + formatLanguageText(languageOf(getWorld()), number == "1" ? "GUI/(Turn)" : "GUI/(Turns)", {number});
}

std::string TraitEffect::getDescription(const ModifierParameters& parameters) const
{
    const TraitType& type = getTraitType();
    std::string text;
    if (type.isVisible()) {
        text = "<style name='Heading'/>" + type.getIconText(std::string()) + " " + type.getLocalizedName() +
               getDurationText(parameters) + "<style name='Default'/><br/>";
    }
    const std::string properties = type.getProperties(parameters);
    if (!properties.empty()) {
        text += properties + "<br/>";
    }
    ferun::core::removeTrailing("<br/>", text);
    return text;
}

std::unique_ptr<Trait> TraitEffect::makeTrait(const TraitType& type, const ModifierParameters& parameters) const
{
    auto trait = std::make_unique<Trait>(type);
    trait->setDuration(getDuration(parameters));
    trait->setRemoveOnSourceDeath(removeOnSourceDeath);
    // The trait keeps its source action to follow its rank and to leave with it.
    trait->setSourceAction(const_cast<action::Action*>(parameters.sourceAction));
    if (parameters.sourceAction != nullptr) {
        trait->updateRank();
    }
    trait->setSourcePlayer(parameters.sourcePlayer);
    trait->setSourceUnit(parameters.sourceUnit);
    return trait;
}

} // namespace brennix::world
