#pragma once

#include "Ferun/Core/Vector.h"
#include "Ferun/Scene/Container.h"

#include <memory>
#include <string>

namespace ferun::core {
class Configuration;
}

namespace brennix::scene {
class Portrait;
class Scene;
} // namespace brennix::scene

namespace brennix::scene::posteffect {

class CloudShadows;
class DepthFog;
class DepthOfField;
class FogOfWar;
class FXAA;
class Glow;
class ShadowMapBlur;

// The screen-space passes that finish a view's picture, each a child that puts itself into its
// post-effect queue: the map's chain (shadow-map blur, cloud shadows, fog of war, glow, FXAA,
// depth of field, depth fog) with the work textures it needs. A pass switched off in the settings stays a child and keeps
// updating; it only draws nothing.
class PostEffects : public ferun::scene::Container {
public:
    // The map's chain, with its work textures in the texture manager.
    explicit PostEffects(Scene& scene);
    // The portrait's shorter chain: its shadow-map blur, glow and FXAA, over the textures the
    // data defines.
    PostEffects(Scene& scene, Portrait& portrait);
    ~PostEffects() override;

    // The switchable passes the chain has, shown as "Video/CloudShadows", "Video/DepthFog",
    // "Video/DepthOfField" and "Video/FXAA" say.
    void applySettings();
    // A switch of the configuration: "0" or "1", or any number but 0 for on.
    static bool isSwitchedOn(const ferun::core::Configuration& configuration, const std::string& key);

    // The portrait chain's scratch at the portrait's size (the glow's blurs at a quarter of it);
    // asserts "fxaa" or "glow" on a chain without them. The caller rebuilds what was built.
    void setPortraitSize(const ferun::core::Vector& size);

    // Assert "fogOfWar", "depthOfField" or "depthFog" when the chain has no such pass.
    FogOfWar& getFogOfWar() const;
    DepthOfField& getDepthOfField() const;
    DepthFog& getDepthFog() const;
    // The passes the chain has; null for those it has not.
    CloudShadows* findCloudShadows() const { return cloudShadows.get(); }
    FXAA* findFXAA() const { return fxaa.get(); }
    Glow* findGlow() const { return glow.get(); }
    ShadowMapBlur* findShadowMapBlur() const { return shadowMapBlur.get(); }

    Scene& getGameScene() const { return gameScene; }

private:
    std::unique_ptr<CloudShadows> cloudShadows;
    std::unique_ptr<DepthFog> depthFog;
    std::unique_ptr<DepthOfField> depthOfField;
    std::unique_ptr<FogOfWar> fogOfWar;
    std::unique_ptr<FXAA> fxaa;
    std::unique_ptr<Glow> glow;
    std::unique_ptr<ShadowMapBlur> shadowMapBlur;
    Scene& gameScene;
};

} // namespace brennix::scene::posteffect
