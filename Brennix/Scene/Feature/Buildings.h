#pragma once

#include "Brennix/Scene/Feature/GeneratedMesh.h"
#include "Brennix/Scene/Feature/GenericFeature.h"
#include "Ferun/Core/Blueprintable.h"
#include "Ferun/Core/Matrix.h"
#include "Ferun/Core/MersenneTwister.h"
#include "Ferun/Scene/Container.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

namespace ferun::scene {
class AnimatedParticleSystem;
class SimpleModel;
class SimpleParticleSystem;
} // namespace ferun::scene
namespace ferun::video {
class Mesh;
}
namespace brennix::world {
class BuildingsModel;
class City;
class Faction;
} // namespace brennix::world

namespace brennix::scene::feature {

class MaskedGroundDecal;

// A city tile's buildings: nine blocks on the tile's block places, each empty or built up to
// one of three tiers, with a ground mask under every used block. Three blocks stand for each
// constructed building on the tile (none for the founding tile's first, whose inner places
// only carry ground); the tiers follow the city's population. A block keeps its place and its
// variant (drawn once from the tile's own generator), so a city grows block by block and looks
// the same after a reload. When the city loses the tile during play the block field sinks
// amid dust and explosions while its mask fades.
class Buildings : public GenericFeature<ferun::scene::Container> {
public:
    class Block : public ferun::core::Blueprintable {
    public:
        Block(Buildings& buildings, std::uint32_t slot, std::uint32_t variant);

        // "model": a mesh of the faction's placed by position, rotation (a quaternion x y z w)
        // and scale, all three required, standing on the ground; other elements are ignored.
        void deserializeNode(const Node& node) override;

        Buildings& buildings;
        std::uint32_t level = 0;
        std::uint32_t slot;
        ferun::core::Vector position;
        float angle;
        ferun::core::Matrix transformation;
        std::uint32_t variant;
    };

    // Asserts "tile.getCity()" and "faction".
    Buildings(Scene& scene, const world::Feature& feature, const world::BuildingsModel& model);
    ~Buildings() override;

    // Moves the block count and the tiers one random block at a time towards what the tile's
    // constructed buildings and the city's population ask for; rebuilds on change.
    void refresh() override;
    // The merged building meshes, the ground mask and the footprint from the blocks.
    void build();
    void disappear() override;
    const ferun::video::Mesh* getFootprintMesh() const override { return footprint.get(); }
    // Without destruction at once; else once it ran 6 s and its particles are gone.
    bool isDeletable() const override;
    void update(double frameTime) override;

    const std::array<std::unique_ptr<Block>, 9>& getBlocks() const { return blocks; }
    std::uint32_t getBlockCount() const { return blockCount; }
    std::uint32_t getExtraLevels() const { return extraLevels; }
    ferun::scene::SimpleModel& getModel() const { return *model; }
    MaskedGroundDecal& getGroundMask() const { return *groundMask; }
    bool isDestroying() const { return destruction != nullptr; }
    double getDestructionTime() const;

private:
    struct Destruction;

    const world::City& getCity() const;
    // Of the blocks, those the predicate picks, one drawn from the tile's generator; none when
    // no block qualifies.
    template <class Predicate>
    Block* pick(Predicate predicate);
    void putUpDust(const Block& block);

    std::array<std::unique_ptr<Block>, 9> blocks;
    std::uint32_t blockCount = 0;
    std::uint32_t extraLevels = 0;
    std::unique_ptr<ferun::video::Mesh> footprint;
    ferun::video::Mesh* segmentMesh;
    std::unique_ptr<Destruction> destruction;
    std::string factionName;
    GeneratedMesh modelMesh;
    GeneratedMesh maskMesh;
    std::unique_ptr<MaskedGroundDecal> groundMask;
    std::unique_ptr<ferun::scene::SimpleModel> model;
    ferun::core::MersenneTwister random;
};

} // namespace brennix::scene::feature
