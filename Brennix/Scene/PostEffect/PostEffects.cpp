#include "Brennix/Scene/PostEffect/PostEffects.h"

#include "Brennix/Scene/PostEffect/CloudShadows.h"
#include "Brennix/Scene/PostEffect/DepthFog.h"
#include "Brennix/Scene/PostEffect/DepthOfField.h"
#include "Brennix/Scene/PostEffect/FXAA.h"
#include "Brennix/Scene/PostEffect/FogOfWar.h"
#include "Brennix/Scene/PostEffect/Glow.h"
#include "Brennix/Scene/PostEffect/ShadowMapBlur.h"
#include "Brennix/Scene/Portrait.h"
#include "Brennix/Scene/Scene.h"
#include "Ferun/Core/Configuration.h"
#include "Ferun/Core/Core.h"
#include "Ferun/Core/Exception.h"
#include "Ferun/Core/Logger.h"
#include "Ferun/Core/MersenneTwister.h"
#include "Ferun/Core/Random.h"
#include "Ferun/Scene/ShadowMap.h"
#include "Ferun/Video/Texture.h"
#include "Ferun/Video/TextureManager.h"
#include "Ferun/Video/TextureFormat.h"
#include "Ferun/Video/Video.h"

#include <string>

namespace brennix::scene::posteffect {

namespace {

// The scratch pictures of the map's filters: name and scale of the display size.
struct WorkTexture {
    const char* name;
    float scale;
};
constexpr WorkTexture workTextures[] = {
    {"PostEffects0", 0.5f}, {"PostEffects1", 0.5f}, {"PostEffects2", 1.0f}, {"PostEffects3", 0.25f}, {"PostEffects4", 0.25f},
};

// A work texture the data defines already is kept and given its scale: materials may hold it.
void makeWorkTexture(ferun::video::Video& video, const WorkTexture& work)
{
    ferun::video::TextureManager& textures = video.getTextureManager();
    ferun::video::Texture* texture = textures.find(work.name);
    if (texture == nullptr) {
        texture = textures.add(std::make_unique<ferun::video::Texture>(video, work.name, ferun::core::Vector(1, 1, 0, 1),
                                                                      ferun::video::TextureFormat::R8G8B8A8Unorm));
        texture->setWrapping(ferun::video::TextureWrapping::ClampToEdge);
    }
    texture->setMatchDisplayResolution(true);
    texture->setResolutionScale(ferun::core::Vector(work.scale, work.scale, 0, 1));
}

// Each chain draws its own start for the drifting passes; the game's rules' generator is never
// drawn from.
ferun::core::MersenneTwister& effectsRandom()
{
    thread_local ferun::core::MersenneTwister random(0x5eed0fu);
    return random;
}

} // namespace

PostEffects::PostEffects(Scene& scene) : ferun::scene::Container(&scene), gameScene(scene)
{
    for (const WorkTexture& work : workTextures) {
        makeWorkTexture(scene.getVideo(), work);
    }
    ferun::core::MersenneTwister& random = effectsRandom();
    shadowMapBlur = std::make_unique<ShadowMapBlur>(scene, false);
    add(*shadowMapBlur);
    cloudShadows = std::make_unique<CloudShadows>(scene, ferun::core::Random::getReal(random, 0.0f, 1.0f));
    add(*cloudShadows);
    const float phase0 = ferun::core::Random::getReal(random, 0.0f, 1.0f);
    const float phase1 = ferun::core::Random::getReal(random, 0.0f, 1.0f);
    fogOfWar = std::make_unique<FogOfWar>(scene, phase0, phase1);
    add(*fogOfWar);
    glow = std::make_unique<Glow>(scene, false);
    add(*glow);
    fxaa = std::make_unique<FXAA>(scene, false);
    add(*fxaa);
    depthOfField = std::make_unique<DepthOfField>(*this);
    add(*depthOfField);
    depthFog = std::make_unique<DepthFog>(*this);
    add(*depthFog);
}

PostEffects::PostEffects(Scene& scene, Portrait& portrait) : ferun::scene::Container(&scene), gameScene(scene)
{
    // The portrait's shadow casters take its shadow map's corner of the shared shadow textures:
    // the blur covers as much of them.
    const ferun::scene::ShadowMap* shadows = portrait.getShadowMap();
    shadowMapBlur = std::make_unique<ShadowMapBlur>(scene, true, shadows != nullptr ? shadows->getSize().x : 1.0f);
    add(*shadowMapBlur);
    glow = std::make_unique<Glow>(scene, true);
    add(*glow);
    fxaa = std::make_unique<FXAA>(scene, true);
    add(*fxaa);
}

void PostEffects::setPortraitSize(const ferun::core::Vector& size)
{
    FERUN_ASSERT(fxaa);
    FERUN_ASSERT(glow);
    ferun::video::TextureManager& textures = gameScene.getVideo().getTextureManager();
    const ferun::core::Vector quarter(size.x * 0.25f, size.y * 0.25f, size.z * 0.25f, size.w);
    for (const auto& [name, scaled] : {std::pair<const char*, const ferun::core::Vector*>{"PortraitBlur1", &quarter},
                                       {"PortraitBlur2", &quarter}, {"PortraitFXAA", &size}, {"PortraitGlow", &size}}) {
        if (ferun::video::Texture* texture = textures.find(name)) {
            texture->setSize(*scaled);
        }
    }
}

PostEffects::~PostEffects()
{
    shadowMapBlur.reset();
    glow.reset();
    fxaa.reset();
    fogOfWar.reset();
    depthOfField.reset();
    depthFog.reset();
    cloudShadows.reset();
}

void PostEffects::applySettings()
{
    const ferun::core::Configuration& configuration = gameScene.getCore().getConfiguration();
    const std::pair<ferun::scene::Component*, const char*> switches[] = {
        {cloudShadows.get(), "Video/CloudShadows"},
        {depthFog.get(), "Video/DepthFog"},
        {depthOfField.get(), "Video/DepthOfField"},
        {fxaa.get(), "Video/FXAA"},
    };
    for (const auto& [pass, key] : switches) {
        if (pass != nullptr) {
            pass->setVisible(isSwitchedOn(configuration, key));
        }
    }
}

bool PostEffects::isSwitchedOn(const ferun::core::Configuration& configuration, const std::string& key)
{
    // The file is the user's to edit: the settings screen shows any number but 0 as on ("0.5"),
    // and the chain follows what the screen shows rather than failing the frame.
    try {
        return configuration.getBool(key);
    } catch (const ferun::core::Exception&) {
    }
    try {
        return configuration.getDouble(key) != 0.0;
    } catch (const ferun::core::Exception&) {
        FERUN_LOG_WARNING("\"" + key + "\" is neither a switch nor a number; the effect stays off.");
        return false;
    }
}

FogOfWar& PostEffects::getFogOfWar() const
{
    FERUN_ASSERT(fogOfWar);
    return *fogOfWar;
}

DepthOfField& PostEffects::getDepthOfField() const
{
    FERUN_ASSERT(depthOfField);
    return *depthOfField;
}

DepthFog& PostEffects::getDepthFog() const
{
    FERUN_ASSERT(depthFog);
    return *depthFog;
}

} // namespace brennix::scene::posteffect
