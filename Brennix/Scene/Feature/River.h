#pragma once

#include "Brennix/Scene/Feature/GeneratedMesh.h"
#include "Brennix/Scene/Feature/GenericFeature.h"
#include "Brennix/Scene/Feature/FlowingModel.h"

#include <cstdint>
#include <memory>
#include <string>

namespace brennix::world {
class RiverModel;
}

namespace brennix::scene::feature {

// One tile of a river: the piece that fits the way the water enters and leaves the tile,
// turned to the tile's river directions and draped over its terrain. The draped mesh is drawn
// three times: into the water mask, as the sand of the banks, and as the flowing water. The
// piece is the tile's footprint, so plants and rocks around keep off the water. A river never
// changes once built.
class River : public GenericFeature<FlowingModel> {
public:
    // The piece and its turn in sixths of a turn for a tile's inflow and outflow directions
    // (0 to 5, -1 for none): the piece's -x side faces the inflow, its named end the outflow.
    struct Piece {
        std::string name;
        std::int32_t turns;
    };
    static Piece choosePiece(std::int32_t in, std::int32_t out);

    River(Scene& scene, const world::Feature& feature, const world::RiverModel& model);
    ~River() override;

    // The piece's own triangles placed on the tile.
    bool contains(const ferun::core::Vector& point, float tolerance) const override;
    const ferun::video::Mesh* getFootprintMesh() const override { return pieceMesh; }

    float getRotation() const { return rotation; }

private:
    class MaskProxy;
    class SandProxy;

    const ferun::video::Mesh* pieceMesh = nullptr;
    float rotation = 0.0f;
    GeneratedMesh generated;
};

} // namespace brennix::scene::feature
