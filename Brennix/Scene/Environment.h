#pragma once

#include "Ferun/Core/Serializable.h"
#include "Ferun/Core/Vector.h"
#include "Ferun/Scene/Container.h"
#include "Ferun/Scene/SphereParticleEmitter.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace ferun::audio {
class StreamedSource;
}
namespace ferun::scene {
class SimpleParticleSystem;
}
namespace brennix::world {
class Tile;
}

namespace brennix::scene {

class Scene;

// The map's atmosphere: the sun light's and the depth fog's colours by time of day and by the
// climate under the camera, the sun's place with the shadow map's framing, weather on the
// tiles whose climate calls for it (shown only on explored tiles in view), and the looping
// ambient sounds of the tile under the camera, cross-faded between two banks of sources.
class Environment : public ferun::scene::Container {
public:
    class Light : public ferun::core::Serializable {
    public:
        // "ambientColor", "diffuseColor", "specularColor": four numbers each.
        void deserializeNode(const Node& node) override;

        ferun::core::Vector ambientColor{0, 0, 0, 1};
        ferun::core::Vector diffuseColor{0, 0, 0, 1};
        ferun::core::Vector specularColor{0, 0, 0, 1};
    };

    class DepthFog : public ferun::core::Serializable {
    public:
        // "color": four numbers.
        void deserializeNode(const Node& node) override;

        ferun::core::Vector color{0, 0, 0, 1};
    };

    // The colours of one time of day or one climate.
    class Type : public ferun::core::Serializable {
    public:
        // "depthFog" and "light".
        void deserializeNode(const Node& node) override;

        DepthFog depthFog;
        Light light;
    };

    // Drifting dust, snow or embers near the ground: its interval shortens as the climate's
    // weight grows, and its particles start on the terrain.
    class DriftEmitter : public ferun::scene::SphereParticleEmitter {
    public:
        DriftEmitter(Scene& scene, double weight);

        // Interval x 0.25 / weight, from the next emission on.
        void onBlueprintBuilt() override;
        void initializeParticle(ferun::scene::Particle& particle) override;

        double getWeight() const { return weight; }

    private:
        double weight;
        Scene& gameScene;
    };

    // Non-owning: the particle systems own the emitters.
    struct TileWeather {
        ferun::scene::ParticleEmitter* dustDrift = nullptr;
        ferun::scene::ParticleEmitter* emberDrift = nullptr;
        bool shown = false;
        ferun::scene::ParticleEmitter* rain = nullptr;
        ferun::scene::ParticleEmitter* snowDrift = nullptr;
        ferun::scene::ParticleEmitter* snow = nullptr;
    };

    // The light colours of a moment: ambient, diffuse and depth fog.
    struct Colors {
        ferun::core::Vector ambient{0, 0, 0, 1};
        ferun::core::Vector diffuse{0, 0, 0, 1};
        ferun::core::Vector depthFog{0, 0, 0, 1};
    };

    // Sources per bank: one a sound slot, the last the rain's.
    static constexpr std::size_t slotCount = 6;
    // A climate takes a tile's weather from this weight up.
    static constexpr double weatherThreshold = 0.25;

    explicit Environment(Scene& scene);
    ~Environment() override;

    // The nine types ("arctic", "desert", "evening", "midday", "midnight", "morning",
    // "temperate", "tropical", "volcanic"); other keys as any component's.
    void deserializeNode(const Node& node) override;

    // The start of the day and the weather emitters of every world tile, anew.
    void buildWeather();
    // The fixed time of day, when the settings ask for one.
    void applySettings();
    void update(double frameTime) override;
    void updateAmbientSoundSources();

    // The sun's offsets from the look-at point at midnight, morning, midday and evening.
    static const std::array<ferun::core::Vector, 4> sunOffsets;
    // Catmull-Rom through the four quarter offsets at the time of day.
    static ferun::core::Vector getSunOffset(float timeOfDay);
    // The two types blended at c, the light colours divided by their luminance (a black blend
    // stays black), the fog as blended; alpha from the first.
    static Colors blend(const Type& first, const Type& second, float c);

    const ferun::core::Vector& getDirection() const { return direction; }
    float getTime() const { return time; }
    float getTimeOfDay() const { return timeOfDay; }
    void setTimeOfDay(float value) { timeOfDay = value; }
    const ferun::core::Vector& getSunOffset() const { return sunOffset; }
    const std::vector<TileWeather>& getTileWeather() const { return tileWeather; }
    const Type& getType(const std::string& name) const;
    ferun::scene::SimpleParticleSystem& getDustDrift() const { return *dustDrift; }
    ferun::scene::SimpleParticleSystem& getEmberDrift() const { return *emberDrift; }
    ferun::scene::SimpleParticleSystem& getRain() const { return *rain; }
    ferun::scene::SimpleParticleSystem& getSnow() const { return *snow; }
    ferun::scene::SimpleParticleSystem& getSnowChunks() const { return *snowChunks; }
    ferun::scene::SimpleParticleSystem& getSnowDrift() const { return *snowDrift; }
    // Bank 0 then bank 1; empty without an audio system.
    const std::vector<std::array<std::unique_ptr<ferun::audio::StreamedSource>, slotCount>>& getAmbientSoundSources() const
    {
        return ambientSoundSources;
    }

private:
    // The bit of a type's name among those the blueprint gave; 0 for another name.
    static std::uint32_t typeBit(const std::string& name);
    std::unique_ptr<ferun::scene::SimpleParticleSystem> makeSystem(const std::string& blueprint);
    Type* findType(const std::string& name);
    void updateTimeOfDay();
    void updateClimateTint();
    void updateWeatherVisibility();

    std::vector<std::array<std::unique_ptr<ferun::audio::StreamedSource>, slotCount>> ambientSoundSources;
    Type arctic;
    Type desert;
    std::unique_ptr<ferun::scene::SimpleParticleSystem> dustDrift;
    std::unique_ptr<ferun::scene::SimpleParticleSystem> emberDrift;
    Type evening;
    ferun::core::Vector sunOffset{0, 0, -10000, 1};
    Type midday;
    Type midnight;
    Type morning;
    float timeOfDay = 0.375f;
    std::unique_ptr<ferun::scene::SimpleParticleSystem> rain;
    Scene& gameScene;
    std::unique_ptr<ferun::scene::SimpleParticleSystem> snow;
    std::unique_ptr<ferun::scene::SimpleParticleSystem> snowChunks;
    std::unique_ptr<ferun::scene::SimpleParticleSystem> snowDrift;
    Type temperate;
    Type tropical;
    Type volcanic;
    std::vector<TileWeather> tileWeather;
    ferun::core::Vector direction{1, -1, 0, 1};
    float time = 0;
    // This frame's colours before the climate's tint, kept between the two steps.
    Colors colors;
    std::uint32_t typesRead = 0;
};

} // namespace brennix::scene
