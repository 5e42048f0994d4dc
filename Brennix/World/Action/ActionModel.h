#pragma once

#include "Ferun/Core/Serializable.h"

#include <cstdint>
#include <string>

namespace brennix::world::action {

// How the scene shows and sounds an action: the animations of the acting models and of the
// defender, the moments at which weapons fire and swings land, the sounds and their variants. Read
// from the "action" child of a definition's "model" element; the world only stores it.
//
// A count of numbered variants (animations, sounds) names the variants "<name>0" to
// "<name><count - 1>"; a count of 0 in the data reads as 1, the name itself.
class ActionModel : public ferun::core::Serializable {
public:
    ~ActionModel() override;

    // One key per field, named as the field; any other key fails with "Invalid node \"<key>\".".
    void deserializeNode(const Node& node) override;

    std::string animation;
    std::uint32_t animationCount = 1;
    double animationSpeed = 1.0;
    double beginFire = 0.0;
    std::string bone;
    std::string chargeAnimation;
    double chargeBeginFire = 0.0;
    std::string chargeDefenseAnimation;
    double chargeDefenseBeginFire = 0.0;
    double chargeDefenseEndFire = 10.0;
    double chargeEndFire = 10.0;
    double endFire = 10.0;
    std::string material;
    std::string meleeAnimation;
    double meleeAnimationSpeed = 1.0;
    std::string meleeDefenseAnimation;
    double meleeDefenseBeginSwing = 0.0;
    double meleeDefenseEndSwing = 10.0;
    double meleeBeginSwing = 0.0;
    double meleeEndSwing = 10.0;
    std::string meleeSound;
    std::uint32_t meleeSoundCount = 1;
    std::string mesh;
    std::string sound;
    std::uint32_t soundCount = 1;
    double soundDelay = 0.0;
    double soundFadeInDuration = 0.0;
    double soundFadeOutDuration = 0.0;
    bool soundFirstActingMemberOnly = false;
    // The unit's death while this action shows queues no die animation after it.
    bool suppressDieAnimation = false;
    std::string voiceSound;
    std::uint32_t voiceSoundCount = 1;
    double voiceSoundDelay = 0.0;
    bool voiceSoundFirstActingMemberOnly = false;
};

} // namespace brennix::world::action
