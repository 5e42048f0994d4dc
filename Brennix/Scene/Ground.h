#pragma once

#include "Brennix/World/Map/TileListener.h"
#include "Ferun/Core/Entity.h"
#include "Ferun/Core/EntityManager.h"
#include "Ferun/Core/Vector.h"
#include "Ferun/Scene/SimpleModel.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace ferun::video {
class Mesh;
class Vertices;
} // namespace ferun::video

namespace brennix::scene {

class Scene;
struct TerrainSize;

// The terrain drawn under everything else, and every height question the scene asks. One grid
// of vertices for the whole map (a sample every 8 x 6.9375 units, heights from the heightmap's
// bytes) is uploaded once and shared by one small mesh per tile, a triangle strip over the
// tile's rectangle of cells; a model per world tile draws that mesh from the tile's layer 0.
class Ground : public world::TileListener {
public:
    // A tile's ground: the mesh "Ground" + the tile's position key, in the queues "Ground" and
    // (as a shadow caster) "GroundOccluders". Its entity id is the world tile's.
    class Model : public ferun::scene::SimpleModel, public ferun::core::Entity {
    public:
        explicit Model(Scene& scene);
        ferun::video::Renderable* getOccluder() const { return occluder; }
        void setTerrainMesh(ferun::video::Mesh* value);

    private:
        ferun::video::Renderable* occluder = nullptr;
    };

    // Floats per grid sample: position, normal, tangent.
    static constexpr std::uint32_t stride = 10;

    explicit Ground(Scene& scene);
    ~Ground() override;
    Ground(const Ground&) = delete;
    Ground& operator=(const Ground&) = delete;

    // The grid from the heightmap's bytes, its normals, its upload, and the tiles' meshes.
    void build();
    // The grid's samples from the heightmap's bytes (one a sample, the grid's last row first):
    // positions, heights from -64 to 64, then normals and tangents across the neighbours; width x
    // height x stride floats replace the data.
    static void fillGrid(const std::vector<std::uint8_t>& bytes, std::uint32_t width, std::uint32_t height,
                         std::vector<float>& data);

    // The terrain's height under x and y, bilinear between the four samples around; positions
    // off the map take the nearest edge's.
    float getHeight(const ferun::core::Vector& position) const;
    // (x, y, height, 1).
    ferun::core::Vector getPosition(const ferun::core::Vector& position) const;
    // The four samples' normals with the weights of getHeight; not renormalised.
    ferun::core::Vector getNormal(const ferun::core::Vector& position) const;
    // The largest height difference across the point at distance r, over four lines through it.
    float getHeightDifference(const ferun::core::Vector& position, float r) const;
    // Smoothed over the point and four more at distance d, along the direction and across it
    // (horizontally): half the point's normal and an eighth of each other's; the position keeps
    // the point's x and y and takes the same weights of the heights. A vertical or zero
    // direction fails the normalisation.
    ferun::core::Vector getSmoothedNormal(const ferun::core::Vector& position, const ferun::core::Vector& direction,
                                          float d) const;
    ferun::core::Vector getSmoothedPosition(const ferun::core::Vector& position, const ferun::core::Vector& direction,
                                            float d) const;
    // An empty mesh in the mesh manager laid out as projectMesh fills it (position 3, texture
    // coordinate 2, normal 3, tangent 4); an empty name has the manager name it.
    ferun::video::Mesh& createMesh(const std::string& name) const;
    // Appends to the target the terrain's samples and cells under the source (a counter-
    // clockwise triangle list whose texture coordinates are linear in x and y), scaled, turned
    // by the angle in degrees about z and moved to the position: samples within the margin of a
    // source triangle, 2 units above the terrain (flat: relative to the position at height 2,
    // facing up). The tangents turn with the angle unless kept. A footprint narrower than a
    // sample column or row adds nothing.
    void projectMesh(ferun::video::Mesh& target, const ferun::video::Mesh& source, const ferun::core::Vector& position,
                     float angle, float scale, float margin, bool flat, bool keepTangent) const;
    // The grid height of a sample.
    float getSampleHeight(std::uint32_t column, std::uint32_t row) const;

    // The first cell column and the quads a tile's strip covers, and its mesh's indices.
    struct Rectangle {
        std::uint32_t firstColumn;
        std::uint32_t quads;
        std::uint32_t firstRow;
    };
    static Rectangle getRectangle(std::uint32_t column, std::uint32_t row, std::uint32_t width);
    static std::vector<std::uint32_t> getStripIndices(const Rectangle& rectangle, std::uint32_t samplesX);
    static std::string getMeshName(const world::Tile& tile);

    std::uint32_t getSamplesX() const { return samplesX; }
    std::uint32_t getSamplesY() const { return samplesY; }
    const std::vector<float>& getGrid() const;
    ferun::core::EntityManager<Model>& getModels() { return models; }

    void onMessage(const world::TileAddedMessage& message) override;
    void onMessage(const world::TileRemovedMessage& message) override;
    using world::TileListener::onMessage;

private:
    struct Cell {
        std::uint32_t x0, x1, y0, y1;
        float fu, fv;
    };
    Cell locate(const ferun::core::Vector& position) const;

    ferun::core::EntityManager<Model> models;
    Scene& scene;
    std::shared_ptr<ferun::video::Vertices> grid;
    std::uint32_t samplesX = 0;
    std::uint32_t samplesY = 0;
};

} // namespace brennix::scene
