#pragma once

#include "Brennix/World/Model/Model.h"
#include "Brennix/World/Model/UnitEffectModel.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace brennix::world {

// The look of a unit: besides the model's own keys the bones where blood and explosions show,
// impact sounds, idle animations, portrait framing, movement and its particle effects.
class UnitModel : public Model {
public:
    UnitModel() = default;
    // Copies every member, the effects one by one.
    UnitModel(const UnitModel& other);
    ~UnitModel() override;

    void deserializeNode(const Node& node) override;

    const std::string& getBloodBone() const { return bloodBone; }
    const std::string& getExplosionsBone() const { return explosionsBone; }
    std::uint32_t getChildren() const { return children; }
    const std::vector<std::unique_ptr<UnitEffectModel>>& getEffects() const { return effects; }
    const std::string& getHeatImpactSound() const { return heatImpactSound; }
    std::uint32_t getHeatImpactSoundCount() const { return heatImpactSoundCount; }
    std::uint32_t getIdleAnimationCount() const { return idleAnimationCount; }
    const std::string& getIdleAnimation() const { return idleAnimation; }
    bool isIdleContinuously() const { return idleContinuously; }
    const std::string& getKineticImpactSound() const { return kineticImpactSound; }
    std::uint32_t getKineticImpactSoundCount() const { return kineticImpactSoundCount; }
    float getNormalWeight() const { return normalWeight; }
    float getPortraitFocusHeightModifier() const { return portraitFocusHeightModifier; }
    float getPortraitZoomModifier() const { return portraitZoomModifier; }
    float getRotationSpeed() const { return rotationSpeed; }
    bool isSyncMovementSounds() const { return syncMovementSounds; }
    bool isTransparent() const { return transparent; }
    bool isUVAnimated() const { return uvAnimated; }
    bool isWalker() const { return walker; }

private:
    std::string bloodBone;
    std::uint32_t children = 0;
    std::vector<std::unique_ptr<UnitEffectModel>> effects;
    std::string explosionsBone;
    std::string heatImpactSound;
    std::uint32_t heatImpactSoundCount = 4;
    std::uint32_t idleAnimationCount = 0;
    std::string idleAnimation;
    bool idleContinuously = false;
    std::string kineticImpactSound;
    std::uint32_t kineticImpactSoundCount = 6;
    float normalWeight = 0.5f;
    float portraitFocusHeightModifier = 0.0f;
    float portraitZoomModifier = 0.9f;
    float rotationSpeed = 1.0f;
    bool syncMovementSounds = false;
    bool transparent = false;
    bool uvAnimated = false;
    bool walker = false;
};

} // namespace brennix::world
