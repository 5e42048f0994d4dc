#pragma once

#include "Ferun/Core/Serializable.h"
#include "Ferun/Core/Vector.h"

#include <string>

namespace brennix::world {

// One particle effect attached to a unit model, at a bone or an offset. An unknown key is only
// warned about: effects are decoration, and a typo should not cost the unit its definition.
class UnitEffectModel : public ferun::core::Serializable {
public:
    void deserializeNode(const Node& node) override;

    const std::string& getBlueprint() const { return blueprint; }
    const std::string& getBone() const { return bone; }
    const std::string& getName() const { return name; }
    const std::string& getPortraitRenderQueue() const { return portraitRenderQueue; }
    const ferun::core::Vector& getPosition() const { return position; }
    const std::string& getRenderQueue() const { return renderQueue; }
    const ferun::core::Vector& getRotation() const { return rotation; }
    const ferun::core::Vector& getScale() const { return scale; }

private:
    std::string blueprint;
    std::string bone;
    std::string name;
    std::string portraitRenderQueue = "PortraitGlowingSimpleParticleSystems";
    ferun::core::Vector position{0.0f, 0.0f, 0.0f, 1.0f};
    std::string renderQueue = "GlowingSimpleParticleSystems";
    // Degrees about x, y and z, turned in that order; none by default.
    ferun::core::Vector rotation{0.0f, 0.0f, 0.0f, 1.0f};
    ferun::core::Vector scale{1.0f, 1.0f, 1.0f, 1.0f};
};

} // namespace brennix::world
