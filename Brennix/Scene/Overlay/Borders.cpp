#include "Brennix/Scene/Overlay/Borders.h"

#include "Brennix/Scene/Overlay/Overlay.h"
#include "Brennix/Scene/Overlay/OverlayMesh.h"
#include "Brennix/Scene/Scene.h"
#include "Brennix/Scene/Tile.h"
#include "Brennix/World/City/City.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Map/TileManager.h"
#include "Brennix/World/Player.h"
#include "Brennix/World/World.h"

namespace brennix::scene::overlay {

using ferun::core::Vector;

Borders::Tile::Tile(Overlay& root, const world::Tile& tile) : OverlayModel(root, true), worldTile(tile)
{
    generated = std::make_unique<OverlayMesh>(getVideo(), "Dynamic/Borders" + tile.getPositionKey(),
                                              OverlayMesh::Attributes{{"vertexPosition", 3}, {"vertexTextureCoordinate", 2}},
                                              true);
    mesh = &generated->get();
    setPosition(tile.getPosition());
    updateTransformation();
    addRenderQueue("DefaultTexturedOverlay", nullptr);
    root.getGameScene().getTiles().get(tile.getID()).addComponent(*this, 1, false);
}

Borders::Tile::~Tile() { removeFromParent(); }

void Borders::Tile::rebuild(std::uint32_t mask, const world::Player& owner)
{
    const auto& corners = world::tileCorners;
    const auto bit = [mask](int direction) { return (mask >> direction & 1u) != 0; };
    generated->clear();
    for (int m = 0; m < 6; ++m) {
        if (!bit(m)) {
            continue;
        }
        const int previous = (m + 5) % 6;
        const int next = (m + 1) % 6;
        const int next2 = (m + 2) % 6;
        const Vector& c = corners[static_cast<std::size_t>(m)];
        const Vector& cn = corners[static_cast<std::size_t>(next)];
        // Where the neighbouring edge is a border too, the band's end runs out along the corner's
        // radius to meet the next band; otherwise along the line of that edge.
        const Vector q1 = bit(previous) ? c * 1.5f : c * 1.5f - corners[static_cast<std::size_t>(previous)] * 0.5f;
        const Vector q3 = bit(next) ? cn * 1.5f : cn * 1.5f - corners[static_cast<std::size_t>(next2)] * 0.5f;
        generated->addVertex({c.x, c.y, 0, 0, 0});
        generated->addVertex({q1.x, q1.y, 0, 0, 1});
        generated->addVertex({cn.x, cn.y, 0, 1, 0});
        generated->addVertex({q3.x, q3.y, 0, 1, 1});
        const std::uint32_t b = generated->getVertexCount() - 4;
        generated->addIndices({b, b + 1, b + 3, b + 3, b + 2, b});
    }
    generated->invalidate();
    setColor(owner.getColor());
    setMaterialByName(worldTile.getCity() != nullptr ? "Overlay/Border" : "Overlay/OutpostBorder");
}

Borders::Borders(Overlay& root) : root(root)
{
    root.getGameScene().getWorld().getTileManager().getListeners().add(*this);
}

Borders::~Borders()
{
    clearFromListeners();
    clear();
}

void Borders::onMessage(const world::TileAddedMessage& message) { refresh(message.getEntity()); }

void Borders::onMessage(const world::TileUpdatedMessage& message)
{
    const world::Tile& tile = message.getEntity();
    refresh(tile);
    for (const world::Tile* neighbor : tile.getNeighbors()) {
        if (neighbor != nullptr) {
            refresh(*neighbor);
        }
    }
}

void Borders::onMessage(const world::TileRemovedMessage& message) { tiles.remove(message.getEntity().getID()); }

const world::Player* Borders::getOwner(const world::Tile& tile)
{
    if (const world::City* city = tile.getCity()) {
        return &city->getPlayer();
    }
    return tile.getPlayer();
}

std::uint32_t Borders::getBorderMask(const world::Tile& tile)
{
    std::uint32_t mask = 0;
    const world::City* city = tile.getCity();
    for (std::int32_t direction = 0; direction < world::tileNeighborCount; ++direction) {
        const world::Tile* neighbor = tile.getNeighbor(static_cast<world::TileNeighbor>(direction));
        // Beyond the map's edge nobody owns the land.
        const bool differs = neighbor == nullptr ||
                             (city != nullptr ? neighbor->getCity() != city : neighbor->getPlayer() != tile.getPlayer());
        if (differs) {
            mask |= 1u << direction;
        }
    }
    return mask;
}

void Borders::refresh(const world::Tile& tile)
{
    // Tiles announced before the scene made its tiles get theirs when the build announces them.
    if (root.getGameScene().getTiles().find(tile.getID()) == nullptr) {
        return;
    }
    Tile* existing = tiles.find(tile.getID());
    const world::Player* owner = getOwner(tile);
    if (owner == nullptr) {
        tiles.remove(tile.getID());
        return;
    }
    const std::uint32_t mask = getBorderMask(tile);
    if (existing == nullptr) {
        existing = tiles.add(std::make_unique<Tile>(root, tile), tile.getID());
    } else if (mask == 0) {
        tiles.remove(tile.getID());
        return;
    }
    existing->rebuild(mask, *owner);
}

void Borders::clear()
{
    for (Tile* tile : tiles.getAll()) {
        if (tile != nullptr) {
            tiles.remove(tile->getID());
        }
    }
}

} // namespace brennix::scene::overlay
