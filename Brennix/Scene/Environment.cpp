#include "Brennix/Scene/Environment.h"

#include "Brennix/Scene/CameraManager.h"
#include "Brennix/Scene/Cull.h"
#include "Brennix/Scene/Ground.h"
#include "Brennix/Scene/PostEffect/DepthFog.h"
#include "Brennix/Scene/PostEffect/PostEffects.h"
#include "Brennix/Scene/Scene.h"
#include "Brennix/Scene/ScreenProjection.h"
#include "Brennix/Scene/SnowParticleEmitter.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Map/TileManager.h"
#include "Brennix/World/Player.h"
#include "Brennix/World/Type/Map/Climate.h"
#include "Brennix/World/Type/Map/FeatureType.h"
#include "Brennix/World/Type/Map/FeatureTypeManager.h"
#include "Brennix/World/World.h"
#include "Ferun/Audio/Audio.h"
#include "Ferun/Audio/Mixer.h"
#include "Ferun/Audio/SourceFactory.h"
#include "Ferun/Audio/StreamedSound.h"
#include "Ferun/Audio/StreamedSoundManager.h"
#include "Ferun/Audio/StreamedSource.h"
#include "Ferun/Core/BlueprintManager.h"
#include "Ferun/Core/Configuration.h"
#include "Ferun/Core/Core.h"
#include "Ferun/Core/Exception.h"
#include "Ferun/Core/Logger.h"
#include "Ferun/Scene/Camera.h"
#include "Ferun/Scene/Particle.h"
#include "Ferun/Scene/PointLight.h"
#include "Ferun/Scene/ShadowMap.h"
#include "Ferun/Scene/SimpleParticleSystem.h"
#include "Ferun/Video/DepthFogFilter.h"

#include <boost/property_tree/ptree.hpp>

#include <algorithm>
#include <cmath>

namespace brennix::scene {

using ferun::core::Vector;

namespace {

const Vector up(0, 0, 1, 0);

Vector readColor(const ferun::core::Serializable::Node& node)
{
    Vector color(0, 0, 0, 1);
    color = ferun::core::Serializable::getNodeText(node);
    return color;
}

// r, g and b multiplied by the factor's, alpha kept.
Vector tint(const Vector& color, const Vector& factor)
{
    return {color.x * factor.x, color.y * factor.y, color.z * factor.z, color.w};
}

// The sun light's and the fog's tint is the weighted sum of the climates' colours.
Vector weightedSum(const std::array<const Vector*, 5>& colors, const std::array<double, 5>& weights)
{
    double r = 0, g = 0, b = 0;
    for (std::size_t k = 0; k < colors.size(); ++k) {
        r += weights[k] * colors[k]->x;
        g += weights[k] * colors[k]->y;
        b += weights[k] * colors[k]->z;
    }
    return {static_cast<float>(r), static_cast<float>(g), static_cast<float>(b), 1};
}

// Rescales an emitter's interval by the climate's weight, from its next emission on.
void scaleInterval(ferun::scene::ParticleEmitter& emitter, double weight)
{
    emitter.setInterval(static_cast<float>(emitter.getInterval() * (Environment::weatherThreshold / weight)));
}

} // namespace

void Environment::Light::deserializeNode(const Node& node)
{
    const std::string& key = getNodeName(node);
    if (key == "ambientColor") {
        ambientColor = readColor(node);
    } else if (key == "diffuseColor") {
        diffuseColor = readColor(node);
    } else if (key == "specularColor") {
        specularColor = readColor(node);
    } else {
        ferun::core::Serializable::deserializeNode(node);
    }
}

void Environment::DepthFog::deserializeNode(const Node& node)
{
    if (getNodeName(node) == "color") {
        color = readColor(node);
    } else {
        ferun::core::Serializable::deserializeNode(node);
    }
}

void Environment::Type::deserializeNode(const Node& node)
{
    const std::string& key = getNodeName(node);
    if (key == "depthFog") {
        depthFog.deserialize(node);
    } else if (key == "light") {
        light.deserialize(node);
    } else {
        ferun::core::Serializable::deserializeNode(node);
    }
}

Environment::DriftEmitter::DriftEmitter(Scene& scene, double weight)
    : ferun::scene::SphereParticleEmitter(&scene), weight(weight), gameScene(scene)
{
}

void Environment::DriftEmitter::onBlueprintBuilt() { scaleInterval(*this, weight); }

void Environment::DriftEmitter::initializeParticle(ferun::scene::Particle& particle)
{
    ferun::scene::SphereParticleEmitter::initializeParticle(particle);
    particle.position.z = gameScene.getGround().getHeight(particle.position);
    particle.origin.z = particle.position.z;
}

const std::array<Vector, 4> Environment::sunOffsets = {
    Vector(0.0f, -7071.0678f, 7071.0678f, 1.0f),
    Vector(-7071.0678f, 0.0f, 7071.0678f, 1.0f),
    Vector(0.0f, 2425.3563f, 9701.4250f, 1.0f),
    Vector(7071.0678f, 0.0f, 7071.0678f, 1.0f),
};

Environment::Environment(Scene& scene) : ferun::scene::Container(&scene), gameScene(scene)
{
    setBlueprint(&scene.getBlueprintManager().get("Environment", true));
    std::vector<std::string> missing;
    for (const char* name : {"midnight", "morning", "midday", "evening"}) {
        if ((typesRead & typeBit(name)) == 0) {
            // A time of day the data lacks keeps the scene's plain light and leaves the fog alone.
            Type& type = *findType(name);
            type.light.ambientColor = Vector(0.25f, 0.25f, 0.25f, 1);
            type.light.diffuseColor = Vector(0.75f, 0.75f, 0.75f, 1);
            type.depthFog.color = Vector(1, 1, 1, 1);
            missing.emplace_back(name);
        }
    }
    for (const char* name : {"arctic", "desert", "temperate", "tropical", "volcanic"}) {
        if ((typesRead & typeBit(name)) == 0) {
            // A climate the data lacks tints nothing.
            Type& type = *findType(name);
            type.light.ambientColor = type.light.diffuseColor = type.depthFog.color = Vector(1, 1, 1, 1);
            missing.emplace_back(name);
        }
    }
    if (!missing.empty()) {
        std::string names;
        for (const std::string& name : missing) {
            names += (names.empty() ? "\"" : ", \"") + name + "\"";
        }
        FERUN_LOG_WARNING("The environment has no type " + names + ": plain light there.");
    }

    dustDrift = makeSystem("Effects/DustDrift");
    emberDrift = makeSystem("Effects/EmberDrift");
    snow = makeSystem("Effects/Snow");
    snowChunks = makeSystem("Effects/SnowChunks");
    snowDrift = makeSystem("Effects/SnowDrift");
    rain = makeSystem("Effects/Rain");

    if (ferun::audio::Audio* audio = scene.getAudio()) {
        ambientSoundSources.resize(2);
        for (auto& bank : ambientSoundSources) {
            for (std::unique_ptr<ferun::audio::StreamedSource>& source : bank) {
                source = audio->getSourceFactory().createStreamedSource("Ambient", nullptr);
                source->setLooping(true);
            }
        }
    }
}

Environment::~Environment()
{
    ambientSoundSources.clear();
    rain.reset();
    snowDrift.reset();
    snowChunks.reset();
    snow.reset();
    emberDrift.reset();
    dustDrift.reset();
}

std::uint32_t Environment::typeBit(const std::string& name)
{
    static const char* const names[] = {"arctic", "desert",   "evening",  "midday",  "midnight",
                                        "morning", "temperate", "tropical", "volcanic"};
    for (std::uint32_t index = 0; index < std::size(names); ++index) {
        if (name == names[index]) {
            return 1u << index;
        }
    }
    return 0;
}

Environment::Type* Environment::findType(const std::string& name)
{
    Type* const types[] = {&arctic, &desert, &evening, &midday, &midnight, &morning, &temperate, &tropical, &volcanic};
    const std::uint32_t bit = typeBit(name);
    for (std::uint32_t index = 0; index < std::size(types); ++index) {
        if (bit == 1u << index) {
            return types[index];
        }
    }
    return nullptr;
}

const Environment::Type& Environment::getType(const std::string& name) const
{
    Type* type = const_cast<Environment*>(this)->findType(name);
    FERUN_ASSERT_MSG(type != nullptr, "no environment type \"" + name + "\"");
    return *type;
}

void Environment::deserializeNode(const Node& node)
{
    const std::string& key = getNodeName(node);
    if (Type* type = findType(key)) {
        type->deserialize(node);
        typesRead |= typeBit(key);
    } else {
        ferun::scene::Container::deserializeNode(node);
    }
}

std::unique_ptr<ferun::scene::SimpleParticleSystem> Environment::makeSystem(const std::string& blueprint)
{
    auto system = std::make_unique<ferun::scene::SimpleParticleSystem>(&gameScene);
    system->setBlueprint(&gameScene.getBlueprintManager().get(blueprint, true));
    add(*system);
    return system;
}

void Environment::applySettings()
{
    const ferun::core::Configuration& configuration = getCore().getConfiguration();
    if (configuration.getBool("Video/FixedTimeOfDay")) {
        const float at = configuration.getFloat("Video/FixedTimeOfDayAt");
        timeOfDay = at - std::floor(at);
    }
}

void Environment::buildWeather()
{
    const ferun::core::Configuration& configuration = getCore().getConfiguration();
    timeOfDay = configuration.getBool("Video/FixedTimeOfDay") ? configuration.getFloat("Video/FixedTimeOfDayAt") : 0.375f;
    timeOfDay -= std::floor(timeOfDay);

    for (ferun::scene::SimpleParticleSystem* system : {dustDrift.get(), emberDrift.get(), rain.get(), snow.get(), snowDrift.get()}) {
        system->clearEmitters();
    }
    world::World& world = gameScene.getWorld();
    const std::vector<world::Tile*>& tiles = world.getTileManager().getEntities();
    std::uint32_t records = 0;
    for (const world::Tile* tile : tiles) {
        records = std::max(records, tile->getID() + 1);
    }
    tileWeather.assign(records, TileWeather{});

    const world::FeatureTypeManager& featureTypes = world.getFeatureTypeManager();
    const world::FeatureType* arcticFeature = featureTypes.find("Arctic");
    const world::FeatureType* desertFeature = featureTypes.find("Desert");
    const world::FeatureType* forestFeature = featureTypes.find("Forest");
    const world::FeatureType* volcanicFeature = featureTypes.find("Volcanic");
    const auto has = [](const world::Tile& tile, const world::FeatureType* type) {
        return type != nullptr && tile.getFeature(*type) != nullptr;
    };
    ferun::core::BlueprintManager& blueprints = gameScene.getBlueprintManager();
    const auto place = [](ferun::scene::SimpleParticleSystem& system, std::unique_ptr<ferun::scene::ParticleEmitter> emitter,
                          const Vector& position) {
        ferun::scene::ParticleEmitter* placed = emitter.get();
        placed->setPosition(position);
        system.addEmitter(std::move(emitter));
        placed->updateTransformation();
        return placed;
    };
    const auto drift = [&](ferun::scene::SimpleParticleSystem& system, const std::string& blueprint, double weight,
                           const Vector& position) {
        auto emitter = std::make_unique<DriftEmitter>(gameScene, weight);
        emitter->setBlueprint(&blueprints.get(blueprint, true));
        return place(system, std::move(emitter), position + Vector(32, -32, 0, 0));
    };
    for (const world::Tile* tile : tiles) {
        const world::ClimateSample climate = world.getClimate().getClimateAt(tile->getPosition());
        const Vector& position = tile->getPosition();
        TileWeather& record = tileWeather[tile->getID()];
        if (climate.arctic > weatherThreshold) {
            auto emitter = std::make_unique<SnowParticleEmitter>(&gameScene);
            emitter->setBlueprint(&blueprints.get("Effects/SnowEmitter", true));
            scaleInterval(*emitter, climate.arctic);
            record.snow = place(*snow, std::move(emitter), position + Vector(0, 0, 2000, 0));
            if (has(*tile, arcticFeature) && !has(*tile, forestFeature)) {
                record.snowDrift = drift(*snowDrift, "Effects/DriftEmitter", climate.arctic, position);
            }
        }
        if (climate.desert > weatherThreshold && has(*tile, desertFeature) && !has(*tile, forestFeature)) {
            record.dustDrift = drift(*dustDrift, "Effects/DriftEmitter", climate.desert, position);
        }
        if (climate.tropical > weatherThreshold) {
            auto emitter = std::make_unique<ferun::scene::SphereParticleEmitter>(&gameScene);
            emitter->setBlueprint(&blueprints.get("Effects/RainEmitter", true));
            scaleInterval(*emitter, climate.tropical);
            record.rain = place(*rain, std::move(emitter), position + Vector(0, 0, 2000, 0));
        }
        if (climate.volcanic > weatherThreshold && has(*tile, volcanicFeature)) {
            record.emberDrift = drift(*emberDrift, "Effects/EmberDriftEmitter", climate.volcanic, position);
        }
    }
    // Nothing falls before the first frame has seen what is explored and in view.
    for (TileWeather& record : tileWeather) {
        for (ferun::scene::ParticleEmitter* emitter :
             {record.dustDrift, record.emberDrift, record.rain, record.snowDrift, record.snow}) {
            if (emitter != nullptr) {
                emitter->setEnabled(false);
            }
        }
    }
}

Vector Environment::getSunOffset(float timeOfDay)
{
    const float q = timeOfDay * 4;
    const float floored = std::floor(q);
    const auto i = static_cast<std::size_t>((static_cast<long long>(floored) % 4 + 4) % 4);
    const float c = q - floored;
    const float c2 = c * c;
    const float c3 = c2 * c;
    const float weights[4] = {-c3 / 2 + c2 - c / 2, 3 * c3 / 2 - 5 * c2 / 2 + 1, -3 * c3 / 2 + 2 * c2 + c / 2, c3 / 2 - c2 / 2};
    Vector offset(0, 0, 0, 1);
    for (std::size_t k = 0; k < 4; ++k) {
        offset += sunOffsets[(i + 3 + k) % 4] * weights[k];
    }
    offset.w = 1;
    return offset;
}

Environment::Colors Environment::blend(const Type& first, const Type& second, float c)
{
    const auto normalized = [c](const Vector& a, const Vector& b) {
        Vector color = Vector::lerp(a, b, c);
        const float luminance = 0.2126f * color.x + 0.7152f * color.y + 0.0722f * color.z;
        // A blend of two black types has no hue to keep: it stays black rather than turn NaN.
        if (luminance > 0 && std::isfinite(luminance)) {
            color = color / luminance;
        }
        color.w = a.w;
        return color;
    };
    Colors colors;
    colors.ambient = normalized(first.light.ambientColor, second.light.ambientColor);
    colors.diffuse = normalized(first.light.diffuseColor, second.light.diffuseColor);
    colors.depthFog = Vector::lerp(first.depthFog.color, second.depthFog.color, c);
    colors.depthFog.w = first.depthFog.color.w;
    return colors;
}

void Environment::update(double frameTime)
{
    if (!getCore().getConfiguration().getBool("Video/FixedTimeOfDay")) {
        const double next = double(timeOfDay) + frameTime / 1440.0;
        timeOfDay = static_cast<float>(next - std::floor(next));
    }
    time += static_cast<float>(frameTime);
    direction = Vector(1, -1, 0, 1);
    updateTimeOfDay();
    updateClimateTint();
    updateWeatherVisibility();
    updateAmbientSoundSources();
}

void Environment::updateTimeOfDay()
{
    const float q = timeOfDay * 4;
    const float floored = std::floor(q);
    const auto i = static_cast<std::size_t>((static_cast<long long>(floored) % 4 + 4) % 4);
    const float c = q - floored;
    const Type* const types[4] = {&midnight, &morning, &midday, &evening};

    const Vector offset = getSunOffset(timeOfDay);
    const CameraManager& cameraManager = gameScene.getCameraManager();
    bool refit = cameraManager.isZooming();
    const float cosine = offset.dot(sunOffset) / (offset.getLength() * sunOffset.getLength());
    const float degrees = std::acos(std::clamp(cosine, -1.0f, 1.0f)) * 180.0f / 3.1415927f;
    if (degrees >= 0.5f || !std::isfinite(degrees)) {
        sunOffset = offset;
        refit = true;
    }
    const Vector& lookAt = cameraManager.getLookAt();
    ferun::scene::PointLight& light = gameScene.getSceneLight();
    Vector position = lookAt + sunOffset;
    position.w = lookAt.w;
    light.setPosition(position);
    light.updateTransformation();
    ferun::scene::ShadowMap& shadowMap = gameScene.getSceneShadowMap();
    ferun::scene::Camera& lightCamera = shadowMap.getLightCamera();
    lightCamera.setPosition(position);
    lightCamera.updateTransformation();
    if (refit) {
        lightCamera.lookAt(lookAt, up);
        lightCamera.updateTransformation();
        std::vector<Vector> points = gameScene.getScreenProjection().getGroundArea(-32.0f, 0.0f);
        const std::vector<Vector> high = gameScene.getScreenProjection().getGroundArea(448.0f, 0.0f);
        points.insert(points.end(), high.begin(), high.end());
        shadowMap.fit(points);
    }
    shadowMap.setCenter(lookAt, sunOffset);
    lightCamera.updateTransformation();

    colors = blend(*types[i], *types[(i + 1) % 4], c);
}

void Environment::updateClimateTint()
{
    world::World& world = gameScene.getWorld();
    const world::ClimateSample climate = world.getClimate().getClimateAt(gameScene.getCameraManager().getLookAt());
    const std::array<double, 5> weights = {climate.arctic, climate.desert, climate.mixed, climate.tropical, climate.volcanic};
    const std::array<const Type*, 5> types = {&arctic, &desert, &temperate, &tropical, &volcanic};
    std::array<const Vector*, 5> ambients{};
    std::array<const Vector*, 5> diffuses{};
    std::array<const Vector*, 5> fogs{};
    for (std::size_t k = 0; k < types.size(); ++k) {
        ambients[k] = &types[k]->light.ambientColor;
        diffuses[k] = &types[k]->light.diffuseColor;
        fogs[k] = &types[k]->depthFog.color;
    }
    Vector ambient = tint(colors.ambient, weightedSum(ambients, weights));
    Vector diffuse = tint(colors.diffuse, weightedSum(diffuses, weights));
    Vector fog = tint(colors.depthFog, weightedSum(fogs, weights));
    ambient.w *= arctic.light.ambientColor.w;
    diffuse.w *= arctic.light.diffuseColor.w;
    fog.w *= arctic.depthFog.color.w;

    ferun::scene::PointLight& light = gameScene.getSceneLight();
    light.setAmbient(ambient);
    light.setDiffuse(diffuse);
    light.setSpecular(Vector(ambient.x + diffuse.x, ambient.y + diffuse.y, ambient.z + diffuse.z, ambient.w));
    ferun::video::DepthFogFilter& filter = gameScene.getPostEffects().getDepthFog().getDepthFogFilter();
    filter.color = ferun::core::Color(fog.x, fog.y, fog.z, fog.w);
}

void Environment::updateWeatherVisibility()
{
    const world::Player* player = gameScene.getWorld().findControlledPlayer();
    const Cull& cull = gameScene.getCull();
    for (TileWeather& record : tileWeather) {
        record.shown = false;
    }
    if (player != nullptr) {
        for (const world::Tile* tile : gameScene.getWorld().getTileManager().getEntities()) {
            if (tile->getID() < tileWeather.size() && player->hasExplored(*tile)) {
                tileWeather[tile->getID()].shown = cull.isInView(tile->getID());
            }
        }
    }
    for (TileWeather& record : tileWeather) {
        for (ferun::scene::ParticleEmitter* emitter :
             {record.dustDrift, record.emberDrift, record.rain, record.snowDrift, record.snow}) {
            if (emitter != nullptr && emitter->isEnabled() != record.shown) {
                emitter->setEnabled(record.shown);
                emitter->restart();
            }
        }
    }
}

void Environment::updateAmbientSoundSources()
{
    ferun::audio::Audio* audio = gameScene.getAudio();
    if (audio == nullptr) {
        return;
    }
    const ferun::audio::Mixer& mixer = audio->getMixer();
    if (mixer.findVolume("") <= 0 || mixer.findVolume("Ambient") <= 0) {
        return;
    }
    FERUN_ASSERT(ambientSoundSources.size() > 0);
    std::array<ferun::audio::StreamedSound*, slotCount> wanted{};
    float rainGain = 0;
    world::World& world = gameScene.getWorld();
    const Vector& lookAt = gameScene.getCameraManager().getLookAt();
    const world::Tile* tile = world.getTileManager().getTileAt(lookAt);
    const world::Player* player = world.findControlledPlayer();
    if (tile != nullptr && player != nullptr && player->hasExplored(*tile)) {
        const std::vector<std::string> names = tile->getAmbientSounds();
        for (std::size_t k = 0; k < names.size() && k + 1 < slotCount; ++k) {
            if (!names[k].empty()) {
                wanted[k] = audio->getStreamedSoundManager().find(names[k]);
            }
        }
        const TileWeather* record = tile->getID() < tileWeather.size() ? &tileWeather[tile->getID()] : nullptr;
        if (record != nullptr && record->rain != nullptr && record->rain->isEnabled()) {
            wanted[slotCount - 1] = audio->getStreamedSoundManager().find("Ambient/Rain");
            const double tropical = world.getClimate().getClimateAt(lookAt).tropical;
            rainGain = static_cast<float>((tropical - weatherThreshold) / (1 - weatherThreshold));
        }
    }
    const auto zoomGain = static_cast<float>(1 - (gameScene.getCameraManager().getZoom() - 0.2));
    std::array<bool, slotCount> served{};
    for (auto& bank : ambientSoundSources) {
        for (std::size_t k = 0; k < slotCount; ++k) {
            ferun::audio::StreamedSource& source = *bank[k];
            if (wanted[k] != nullptr && source.getSound() == wanted[k]) {
                source.setGain(k == slotCount - 1 ? rainGain : zoomGain);
                served[k] = served[k] || source.isPlaying();
            }
        }
    }
    for (auto& bank : ambientSoundSources) {
        for (std::size_t k = 0; k < slotCount; ++k) {
            ferun::audio::StreamedSource& source = *bank[k];
            if (source.isPlaying() && source.getSound() != wanted[k]) {
                if (!source.isStarting() && !source.isStopping()) {
                    source.stop(1.0);
                }
            } else if (!served[k] && wanted[k] != nullptr && !source.isPlaying()) {
                source.setSound(wanted[k]);
                source.setGain(k == slotCount - 1 ? rainGain : zoomGain);
                source.play(1.0);
                served[k] = true;
            }
        }
    }
}

} // namespace brennix::scene
