#include "Brennix/World/Quest/Objective/Map/ConstructFeature.h"

#include "Brennix/World/Map/Feature.h"
#include "Brennix/World/Map/FeatureManager.h"
#include "Brennix/World/Type/Map/FeatureType.h"
#include "Brennix/World/Type/Map/FeatureTypeManager.h"
#include "Brennix/World/World.h"
#include "Brennix/World/Model/XMLValue.h"

#include <boost/property_tree/ptree.hpp>

namespace brennix::world::quest::objective {

ConstructFeature::ConstructFeature(Stage& stage) : CountingObjective(stage), data(std::make_shared<Data>()) {}

void ConstructFeature::deserializeNode(const Node& node)
{
    if (node.first == "count") {
        data->count = readValue<std::uint32_t>(node.second);
    } else if (node.first == "type") {
        data->type = &getWorld().getFeatureTypeManager().get(node.second.data(), true);
    } else {
        Objective::deserializeNode(node);
    }
}

void ConstructFeature::addToListeners() { getWorld().getFeatureManager().getListeners().add(*this); }

void ConstructFeature::removeFromListeners() { getWorld().getFeatureManager().getListeners().remove(*this); }

std::string ConstructFeature::getDescription() const
{
    return describeProgress(getOwnDescriptionKey(),
                            {data->type != nullptr ? data->type->getLocalizedName() : std::string()});
}

void ConstructFeature::start()
{
    Objective::start();
    for (const Feature* feature : getWorld().getFeatureManager().getEntities()) {
        if (feature != nullptr && matches(*feature)) {
            countOne();
        }
        if (getProgress() >= data->count) {
            return;
        }
    }
}

void ConstructFeature::onMessage(const FeatureConstructedMessage& message)
{
    if (const Feature* feature = message.findEntity(); feature != nullptr && matches(*feature)) {
        countOne();
    }
}

bool ConstructFeature::matches(const Feature& feature) const
{
    return data->type != nullptr && feature.getPlayer() == &getPlayer() && feature.findType() == data->type;
}

} // namespace brennix::world::quest::objective
