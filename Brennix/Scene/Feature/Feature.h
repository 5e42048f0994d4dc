#pragma once

#include "Ferun/Core/Entity.h"
#include "Ferun/Core/Vector.h"
#include "Ferun/Scene/Deletable.h"

#include <string>

namespace ferun::scene {
class Component;
}
namespace ferun::video {
class Mesh;
}
namespace brennix::world {
class Feature;
class Tile;
} // namespace brennix::world

namespace brennix::scene {
class Scene;
}

namespace brennix::scene::feature {

// The scene's picture of one world feature whose type has a visual model; its id is the world
// feature's. The feature manager drives it through the operations below; each kind draws with
// the scene component it derives from as well (GenericFeature). Its Deletable side says when a
// feature removed during play has finished its removal effect.
class Feature : public ferun::core::Entity, public ferun::scene::Deletable {
public:
    Feature(Scene& scene, const world::Feature& feature);
    Feature(const Feature&) = delete;
    Feature& operator=(const Feature&) = delete;
    ~Feature() override;

    // The component that hangs on the feature's scene tile.
    virtual ferun::scene::Component* getComponent() = 0;
    // Added during play: construction effects.
    virtual void appear() {}
    // Removed during play: the removal effect starts.
    virtual void disappear() {}
    // The world feature, its tile or a neighbour changed.
    virtual void refresh() {}
    // The point (x and y) lies in the footprint, edges included, or up to the tolerance outside.
    virtual bool contains(const ferun::core::Vector& point, float tolerance) const;
    // Counter-clockwise triangles (three vertices each) in the map's coordinates; none by default.
    virtual const ferun::video::Mesh* getFootprintMesh() const { return nullptr; }
    // Its layout keeps off the footprints around: it is refreshed when they change.
    virtual bool avoidsFootprints() const { return false; }

    bool isDeletable() const override { return true; }

    // A footprint of a scene feature on the tile or a neighbour (this one included) holds the point.
    bool isCovered(const ferun::core::Vector& point, float tolerance) const;
    // Dust and the sound at the point on the tile, the sound only where the controlled player sees.
    void playDustEffect(const ferun::core::Vector& position, const std::string& sound);

    // The triangles (x and y of each three vertices) of the mesh that hold the point.
    static bool footprintContains(const ferun::video::Mesh& mesh, const ferun::core::Vector& point, float tolerance);

    const world::Feature& getWorldFeature() const { return worldFeature; }
    const world::Tile& getWorldTile() const;
    Scene& getGameScene() const { return gameScene; }

protected:
    const world::Feature& worldFeature;
    Scene& gameScene;
};

} // namespace brennix::scene::feature
