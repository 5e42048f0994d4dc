#pragma once

#include "Brennix/Scene/Feature/Feature.h"
#include "Brennix/World/City/BuildingListener.h"
#include "Brennix/World/City/CityListener.h"
#include "Brennix/World/Map/FeatureListener.h"
#include "Ferun/Core/EntityManager.h"
#include "Ferun/Core/MersenneTwister.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <set>
#include <string>

namespace ferun::core {
class Blueprint;
}
namespace ferun::scene {
class SimpleModel;
}
namespace ferun::video {
class Material;
class Mesh;
class Renderable;
} // namespace ferun::video
namespace brennix::world {
class City;
}

namespace brennix::scene::feature {

class FeatureFactory;

// Keeps one scene feature per world feature whose type has a visual model, in step with the
// world's feature, city and building messages: it is the only writer of the scene's features.
// A feature removed during play plays its removal effect from the scene's deletion list; one
// removed while the world re-announces or clears its entities goes at once, as loading shows
// no construction effects either.
class FeatureManager : public ferun::core::EntityManager<Feature>,
                       public world::BuildingListener,
                       public world::CityListener,
                       public world::FeatureListener {
public:
    // Registers with the world's building, city and feature managers.
    explicit FeatureManager(Scene& scene);
    ~FeatureManager() override;

    void onMessage(const world::FeatureAddedMessage& message) override;
    // "Entity does not exist." for a feature with a model but no scene feature.
    void onMessage(const world::FeatureUpdatedMessage& message) override;
    void onMessage(const world::FeatureRemovedMessage& message) override;
    void onMessage(const world::CityFoundedMessage& message) override;
    void onMessage(const world::CityPopulationChangedMessage& message) override;
    void onMessage(const world::BuildingConstructedMessage& message) override;
    using world::BuildingListener::onMessage;
    using world::CityListener::onMessage;
    using world::FeatureListener::onMessage;

    // Destroys every scene feature at once, as before the world announces its features anew.
    void clear();

    // The world holds a game and is not re-announcing its entities: construction and removal
    // effects play.
    bool isLive() const;

    // The blueprint of the name, or none after one warning per name: the scene's blueprints
    // have no fallback, and a feature without its effect still stands.
    ferun::core::Blueprint* findBlueprint(const std::string& name);
    // The material of the name, else (after one warning per name) "Features/Missing", else none.
    ferun::video::Material* getMaterial(const std::string& name);
    // The mesh of the name or the mesh manager's fallback (its own warning, once per name).
    ferun::video::Mesh& getMesh(const std::string& name) const;

    // The radius of the mesh's first bounding sphere; a mesh without one (after one warning per
    // name) counts as a sphere of 16 units, the size of a small rock.
    float getRadius(const ferun::video::Mesh& mesh);

    // A shadow caster of a feature model, whose meshes carry the ground layout: the pipeline
    // "FeatureOccluder" reads their positions.
    std::unique_ptr<ferun::video::Renderable> makeOccluder(ferun::scene::SimpleModel& model) const;

    // Visual variation (sound pitches, phases, idle timers): a generator of the scene's own, so
    // that nothing drawn for the picture moves the world's draws on the thread handling its
    // messages; it starts from the game's seed at every clear. Safe from the update workers.
    float drawReal(float min, float max);
    double drawReal(double min, double max);
    std::int32_t drawInteger(std::int32_t min, std::int32_t max);
    // A pitch in [0.9, 1.1).
    float drawPitch() { return drawReal(0.9f, 1.1f); }

    // The layout seed of a tile: the game's seed plus the tile's id.
    std::uint32_t getLayoutSeed(const world::Tile& tile) const;

    FeatureFactory& getFactory() const { return *factory; }
    Scene& getScene() const { return scene; }

private:
    // The scene shows this world tile: a scene tile stands for it (and for no earlier one).
    bool mirrors(const world::Tile& tile) const;
    // The city tiles' buildings features, in the city's tile order.
    void refreshBuildings(const world::City& city);
    void warnOnce(const std::string& kind, const std::string& name);

    std::unique_ptr<FeatureFactory> factory;
    Scene& scene;
    std::mutex randomMutex;
    ferun::core::MersenneTwister random;
    std::mutex warnedMutex;
    std::set<std::string> warned;
};

} // namespace brennix::scene::feature
