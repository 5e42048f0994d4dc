#include "Brennix/World/Model/UnitModel.h"

#include "Ferun/Core/Logger.h"

#include "Ferun/Core/Exception.h"
#include "Brennix/World/Model/XMLValue.h"

#include <boost/property_tree/ptree.hpp>

namespace brennix::world {

UnitModel::UnitModel(const UnitModel& other)
    : Model(other), bloodBone(other.bloodBone), children(other.children), explosionsBone(other.explosionsBone),
      heatImpactSound(other.heatImpactSound), heatImpactSoundCount(other.heatImpactSoundCount),
      idleAnimationCount(other.idleAnimationCount), idleAnimation(other.idleAnimation),
      idleContinuously(other.idleContinuously), kineticImpactSound(other.kineticImpactSound),
      kineticImpactSoundCount(other.kineticImpactSoundCount), normalWeight(other.normalWeight),
      portraitFocusHeightModifier(other.portraitFocusHeightModifier), portraitZoomModifier(other.portraitZoomModifier),
      rotationSpeed(other.rotationSpeed), syncMovementSounds(other.syncMovementSounds), transparent(other.transparent),
      uvAnimated(other.uvAnimated), walker(other.walker)
{
    for (const std::unique_ptr<UnitEffectModel>& effect : other.effects) {
        effects.push_back(std::make_unique<UnitEffectModel>(*effect));
    }
}

UnitModel::~UnitModel() = default;

void UnitModel::deserializeNode(const Node& node)
{
    const std::string& key = node.first;
    const boost::property_tree::ptree& value = node.second;
    if (key == "bloodBone") {
        bloodBone = value.data();
    } else if (key == "children") {
        children = readCount<std::uint32_t>(key, value);
    } else if (key == "effects") {
        effects.clear();
        for (const Node& child : value) {
            if (child.first != "effect") {
                FERUN_THROW("Invalid node \"effects\".");
            }
            auto effect = std::make_unique<UnitEffectModel>();
            effect->deserialize(child);
            effects.push_back(std::move(effect));
        }
    } else if (key == "explosionsBone") {
        explosionsBone = value.data();
    } else if (key == "heatImpactSound") {
        heatImpactSound = value.data();
    } else if (key == "heatImpactSoundCount") {
        heatImpactSoundCount = readCount<std::uint32_t>(key, value);
    } else if (key == "idleAnimationCount") {
        idleAnimationCount = readCount<std::uint32_t>(key, value);
    } else if (key == "idleAnimation") {
        idleAnimation = value.data();
    } else if (key == "idleContinuously") {
        idleContinuously = readValue<bool>(value);
    } else if (key == "kineticImpactSound") {
        kineticImpactSound = value.data();
    } else if (key == "kineticImpactSoundCount") {
        kineticImpactSoundCount = readCount<std::uint32_t>(key, value);
    } else if (key == "normalWeight") {
        normalWeight = readValue<float>(value);
    } else if (key == "portraitFocusHeightModifier") {
        portraitFocusHeightModifier = readValue<float>(value);
    } else if (key == "portraitZoomModifier") {
        portraitZoomModifier = readValue<float>(value);
    } else if (key == "rotationSpeed") {
        // Turns take their angle divided by the speed: none or a negative one is refused.
        const auto speed = readValue<float>(value);
        if (speed > 0.0f) {
            rotationSpeed = speed;
        } else {
            FERUN_LOG_WARNING("Rotation speed " + std::to_string(speed) + " is not above 0; 1 is used.");
        }
    } else if (key == "syncMovementSounds") {
        syncMovementSounds = readValue<bool>(value);
    } else if (key == "transparent") {
        transparent = readValue<bool>(value);
    } else if (key == "uvAnimated") {
        uvAnimated = readValue<bool>(value);
    } else if (key == "walker") {
        walker = readValue<bool>(value);
    } else {
        Model::deserializeNode(node);
    }
}

} // namespace brennix::world
