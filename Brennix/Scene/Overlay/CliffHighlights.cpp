#include "Brennix/Scene/Overlay/CliffHighlights.h"

#include "Brennix/Scene/Overlay/Overlay.h"
#include "Brennix/Scene/Overlay/OverlayMesh.h"
#include "Brennix/Scene/Scene.h"
#include "Brennix/Scene/Tile.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Map/TileManager.h"
#include "Brennix/World/World.h"

#include <algorithm>

namespace brennix::scene::overlay {

using ferun::core::Vector;

namespace {

bool isInaccessible(const world::Tile& tile) { return tile.isOnMapEdge(); }

} // namespace

CliffHighlights::Tile::Tile(Overlay& root, const world::Tile& tile) : OverlayModel(root, false), worldTile(tile)
{
    generated = std::make_unique<OverlayMesh>(
        getVideo(), "Dynamic/CliffHighlights" + tile.getPositionKey(),
        OverlayMesh::Attributes{{"vertexPosition", 3}, {"vertexTextureCoordinate", 2}, {"vertexColor", 4}}, true);
    mesh = &generated->get();
    setMaterialByName("Overlay/CliffHighlights");
    setPipelineByName("Overlay3D");
    setColor(Vector(1.0f, 0.5f, 0.0f, 1.0f));
    setPosition(tile.getPosition());
    updateTransformation();
    addRenderQueue("Overlay3D", nullptr);
    root.getGameScene().getTiles().get(tile.getID()).addComponent(*this, 2, false);
}

CliffHighlights::Tile::~Tile() { removeFromParent(); }

void CliffHighlights::Tile::rebuild(std::uint32_t mask)
{
    const auto& corners = world::tileCorners;
    const Vector& center = worldTile.getPosition();
    const auto bit = [mask](int direction) { return (mask >> direction & 1u) != 0; };
    // The ground-based height 32 above the terrain under the offset from the tile's centre.
    const auto height = [this, &center](const Vector& offset) {
        return root.getGroundLevel(Vector(center.x + offset.x, center.y + offset.y, 0, 1)) + 32;
    };
    // The strip's outer and inner points at corner k, cut towards the corner beyond unless the
    // cliff goes on around the corner; both at the larger of their heights.
    const auto cornerPoints = [&](int k, int beyond, bool continues, Vector& outer, Vector& inner) {
        const Vector& c = corners[static_cast<std::size_t>(k)];
        if (continues) {
            outer = Vector(0.9f * c.x, 0.9f * c.y, height(c * 0.9f), 1);
            inner = Vector(0.6f * c.x, 0.6f * c.y, height(c * 0.6f), 1);
        } else {
            const Vector& o = corners[static_cast<std::size_t>(beyond)];
            const float hc = height(c);
            const float ho = height(o);
            outer = Vector(0.9f * c.x + 0.1f * o.x, 0.9f * c.y + 0.1f * o.y, 0.9f * hc + 0.1f * ho, 1);
            inner = Vector(0.6f * c.x + 0.4f * o.x, 0.6f * c.y + 0.4f * o.y, 0.6f * hc + 0.4f * ho, 1);
        }
        const float top = std::max(outer.z, inner.z);
        outer.z = top;
        inner.z = top;
    };
    generated->clear();
    for (int m = 0; m < 6; ++m) {
        if (!bit(m)) {
            continue;
        }
        const int previous = (m + 5) % 6;
        const int next = (m + 1) % 6;
        const int next2 = (m + 2) % 6;
        const std::uint32_t b = generated->getVertexCount();
        Vector outer;
        Vector inner;
        cornerPoints(m, previous, bit(previous), outer, inner);
        generated->addVertex({outer.x, outer.y, outer.z, 0, 0, 1, 1, 1, 1});
        generated->addVertex({inner.x, inner.y, inner.z, 0, 1, 1, 1, 1, 1});
        cornerPoints(next, next2, bit(next), outer, inner);
        generated->addVertex({outer.x, outer.y, outer.z, 1, 0, 1, 1, 1, 1});
        generated->addVertex({inner.x, inner.y, inner.z, 1, 1, 1, 1, 1, 1});
        generated->addIndices({b, b + 1, b + 3, b + 3, b + 2, b});
    }
    generated->invalidate();
}

CliffHighlights::CliffHighlights(Overlay& root) : root(root)
{
    root.getGameScene().getWorld().getTileManager().getListeners().add(*this);
}

CliffHighlights::~CliffHighlights()
{
    clearFromListeners();
    clear();
}

void CliffHighlights::onMessage(const world::TileAddedMessage& message) { build(message.getEntity()); }

void CliffHighlights::onMessage(const world::TileRemovedMessage& message) { tiles.remove(message.getEntity().getID()); }

void CliffHighlights::setVisible(bool value)
{
    show = value;
    for (Tile* tile : tiles.getAll()) {
        if (tile != nullptr) {
            tile->setVisible(show);
        }
    }
}

void CliffHighlights::clear()
{
    for (Tile* tile : tiles.getAll()) {
        if (tile != nullptr) {
            tiles.remove(tile->getID());
        }
    }
}

std::uint32_t CliffHighlights::getCliffMask(const world::Tile& tile)
{
    if (isInaccessible(tile)) {
        return 0;
    }
    std::uint32_t mask = 0;
    for (std::int32_t direction = 0; direction < world::tileNeighborCount; ++direction) {
        const world::Tile* neighbor = tile.getNeighbor(static_cast<world::TileNeighbor>(direction));
        if (neighbor != nullptr && !isInaccessible(*neighbor) && neighbor->getLevel() >= tile.getLevel() + 2) {
            mask |= 1u << direction;
        }
    }
    return mask;
}

void CliffHighlights::build(const world::Tile& tile)
{
    // Tiles announced before the scene made its tiles get their strips when the build announces
    // them again.
    Scene& scene = root.getGameScene();
    if (scene.getTiles().find(tile.getID()) == nullptr) {
        return;
    }
    const std::uint32_t mask = getCliffMask(tile);
    if (mask == 0) {
        return;
    }
    // A second announcement of the same map keeps the strips and hangs them on the new tile.
    if (Tile* existing = tiles.find(tile.getID())) {
        scene.getTiles().get(tile.getID()).addComponent(*existing, 2, false);
        return;
    }
    Tile* added = tiles.add(std::make_unique<Tile>(root, tile), tile.getID());
    added->rebuild(mask);
    added->setVisible(show);
}

} // namespace brennix::scene::overlay
