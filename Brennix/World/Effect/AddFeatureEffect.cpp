#include "Brennix/World/Effect/AddFeatureEffect.h"

#include "Brennix/World/Map/Feature.h"
#include "Brennix/World/Map/FeatureListener.h"
#include "Brennix/World/Map/FeatureManager.h"
#include "Brennix/World/Type/Map/FeatureType.h"
#include "Brennix/World/Type/Map/FeatureTypeManager.h"
#include "Brennix/World/Type/Hint/LanguageText.h"
#include "Brennix/World/Type/ModifierParameters.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Type/Trait/Trait.h"
#include "Brennix/World/Type/Trait/Traits.h"
#include "Brennix/World/Entity/WorldQueries.h"
#include "Ferun/Core/Exception.h"
#include "Ferun/Core/Language.h"
#include "Ferun/Core/LexicalCast.h"

#include <boost/property_tree/ptree.hpp>

namespace brennix::world {

namespace {
// A feature's age is saved in one byte, so no feature may last longer.
constexpr double durationLimit = 255.0;

// Takes the feature out of the manager, announces it and destroys it (which takes it off its tile).
void destroy(World& world, Feature& feature)
{
    FeatureManager& manager = featureManagerOf(world);
    std::unique_ptr<Feature> owned = manager.take(feature.getID());
    if (owned != nullptr && isWorldLive(world)) {
        manager.getListeners().send(FeatureRemovedMessage(*owned, world));
    }
}
} // namespace

void AddFeatureEffect::deserializeNode(const Node& node)
{
    const std::string& name = getNodeName(node);
    if (name == "name") {
        featureType = &featureTypeManagerOf(getWorld()).get(getNodeText(node), true);
        return;
    }
    TileEffect::deserializeNode(node);
    if (name == "duration" && !(getDuration() >= 0.0 && getDuration() <= durationLimit)) {
        FERUN_THROW("Invalid duration \"" + getNodeText(node) + "\".");
    }
}

const FeatureType& AddFeatureEffect::getFeatureType() const
{
    FERUN_ASSERT(featureType);
    return *featureType;
}

void AddFeatureEffect::affect(Tile& tile, const ModifierParameters& modifierParameters) const
{
    // Every check before the first change: a refused effect changes nothing.
    const FeatureType& type = getFeatureType();
    FERUN_ASSERT(modifierParameters.getSourcePlayer());
    World& world = getWorld();
    if (Feature* old = tile.getFeature(type)) {
        // A temporary feature never replaces a permanent one of its type.
        if (getDuration() != 0.0 && old->getDuration() == 0.0) {
            return;
        }
        destroy(world, *old);
    }
    FeatureManager& manager = featureManagerOf(world);
    Feature& feature = *manager.add(std::make_unique<Feature>(tile, type, modifierParameters.getSourcePlayer()));
    feature.setDuration(getDuration());
    feature.getTraits().forEach([this](Trait& trait) { trait.setDuration(trait.getElapsed() + getDuration()); });
    if (isWorldLive(world)) {
        manager.getListeners().send(FeatureAddedMessage(feature, world));
    }
    tile.setUpdated();
}

std::string AddFeatureEffect::getDurationText() const
{
    const double duration = getDuration();
    if (duration == 0.0) {
        return {};
    }
    const ferun::core::Language& language = languageOf(getWorld());
    if (duration == 1.0) {
        return " " + formatLanguageText(language, "GUI/(Turn)", {"1"});
    }
    return " " + formatLanguageText(language, "GUI/(Turns)", {ferun::core::toString(duration)});
}

std::string AddFeatureEffect::getDescription(const ModifierParameters& parameters) const
{
    const FeatureType& type = getFeatureType();
    std::string text = "<style name='Heading'/>" + type.getIconText(std::string()) + " " + type.getLocalizedName() +
                       getDurationText() + "<style name='Default'/><br/>";
    const std::string description = type.getDescription();
    if (!description.empty()) {
        text += description + "<br/>";
    }
    const std::string properties = type.getProperties(parameters);
    if (!properties.empty()) {
        text += properties + "<br/>";
    }
    ferun::core::removeTrailing("<br/>", text);
    return text;
}

} // namespace brennix::world
