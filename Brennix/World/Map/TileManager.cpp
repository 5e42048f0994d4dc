#include "Brennix/World/Map/TileManager.h"

#include "Brennix/World/Entity/PlayerQueries.h"
#include "Brennix/World/Map/TileNeighbor.h"
#include "Brennix/World/Entity/WorldQueries.h"
#include "Brennix/World/Parameter/WorldParameters.h"
#include "Ferun/Core/Exception.h"

#include <array>
#include <cmath>
#include <cstdint>

namespace brennix::world {

TileManager::~TileManager() = default;

float TileManager::getWidth() const { return worldParametersOf(world).getSizes().getActive().getDimension().x; }

float TileManager::getHeight() const { return worldParametersOf(world).getSizes().getActive().getDimension().y; }

namespace {

Tile* findOnGrid(const TileManager& tiles, float column, float row, float width, float height)
{
    if (column < 0.0f || row < 0.0f || column >= width || row >= height) {
        return nullptr;
    }
    const auto index = static_cast<std::uint32_t>(static_cast<std::int64_t>(width * row + column));
    return index < tiles.getAllocatedSize() ? tiles.find(index) : nullptr;
}

} // namespace

Tile* TileManager::getTile(const ferun::core::Vector& gridPosition) const
{
    return findOnGrid(*this, gridPosition.x, gridPosition.y, getWidth(), getHeight());
}

namespace {

// A slanted edge of a tile's hex, from one corner to the next, and the neighbour beyond it; the
// sight lines ask for the tile under thousands of points each, so the edges are taken once.
struct SlantedEdge {
    ferun::core::Vector from;
    ferun::core::Vector along;
    TileNeighbor neighbor;
};

const std::array<SlantedEdge, 4>& getSlantedEdges()
{
    static const std::array<SlantedEdge, 4> edges = [] {
        std::array<SlantedEdge, 4> made{};
        std::size_t slot = 0;
        for (const std::size_t k : {1u, 2u, 4u, 5u}) {
            const ferun::core::Vector& a = tileCorners[k];
            const ferun::core::Vector& b = tileCorners[(k + 1) % 6];
            const float alongX = b.x - a.x;
            const float alongY = b.y - a.y;
            made[slot++] = SlantedEdge{a, ferun::core::Vector(alongX, alongY, 0.0f, 0.0f), static_cast<TileNeighbor>(k)};
        }
        return made;
    }();
    return edges;
}

} // namespace

Tile* TileManager::getTileAt(const ferun::core::Vector& position) const
{
    return getTileAt(position, getWidth(), getHeight());
}

Tile* TileManager::getTileAt(const ferun::core::Vector& position, float width, float height) const
{
    const auto rowF = static_cast<float>(static_cast<double>(position.y) / tileRowHeight - 0.5);
    const float row = std::round(rowF);
    auto columnF = static_cast<float>(static_cast<double>(position.x) / tileColumnWidth - 0.5);
    if ((static_cast<std::int64_t>(std::fabs(row)) & 1) != 0) {
        columnF = static_cast<float>(static_cast<double>(columnF) - 0.5);
    }
    const float column = std::round(columnF);
    Tile* tile = findOnGrid(*this, column, row, width, height);
    if (tile == nullptr) {
        return nullptr;
    }
    // The rounding keeps the point within half a column of the centre, so only the four slanted
    // edges can have it beyond them. The side of an edge is the sign of the cross product: the
    // distance from the edge would divide it by the edge's length, which is positive, and the
    // product is never so small that the quotient would round to zero.
    const ferun::core::Vector& centre = tile->getPosition();
    const float dx = position.x - centre.x;
    const float dy = position.y - centre.y;
    for (const SlantedEdge& edge : getSlantedEdges()) {
        const float side = (dy - edge.from.y) * edge.along.x - (dx - edge.from.x) * edge.along.y;
        if (side < 0.0f) {
            return tile->getNeighbor(edge.neighbor);
        }
    }
    return tile;
}

Tile& TileManager::getByToken(const std::string& token) const
{
    for (std::uint32_t id = 0; id < getAllocatedSize(); ++id) {
        Tile* tile = find(id);
        if (tile != nullptr && tile->getToken() == token) {
            return *tile;
        }
    }
    FERUN_THROW("No tile with token \"" + token + "\".");
}

std::vector<bool> TileManager::getVisibleTilesMask() const
{
    std::vector<bool> mask(getAllocatedSize(), false);
    const auto mark = [this, &mask](const Player& player) {
        for (std::uint32_t id = 0; id < mask.size(); ++id) {
            const Tile* tile = find(id);
            if (tile != nullptr && seesTile(player, *tile)) {
                mask[id] = true;
            }
        }
    };
    if (worldParametersOf(world).isHotseat()) {
        mark(controlledPlayerOf(world));
    } else {
        forEachPlayer(world, [&mark](const Player& player) {
            if (isHumanPlayer(player)) {
                mark(player);
            }
        });
    }
    return mask;
}

void TileManager::updateTiles()
{
    forEach([](Tile& tile) { tile.updateNeighbors(); });
    Tile::RangeSearch search;
    forEach([&search](Tile& tile) { tile.updateNeighborsInRange(search); });
    levels.assign(getAllocatedSize(), 0);
    occupants.assign(getAllocatedSize(), nullptr);
    occupancy.assign(getAllocatedSize(), 0);
    // New links and perhaps new tiles: no stamp handed out before holds.
    modifierStamps.assign(getAllocatedSize(), ++lastModifierStamp);
    // The outposts are listed while the tiles are at hand: every player's first sight after a
    // load or a new map asks for them, and the tiles are no longer in the cache by then.
    outpostTiles.clear();
    forEach([this](const Tile& tile) {
        levels[tile.getID()] = tile.getLevel();
        occupants[tile.getID()] = tile.getUnit();
        if (tile.getOutpost() != nullptr) {
            outpostTiles.push_back(tile.getID());
        }
    });
    outpostsStamp = lastModifierStamp;
    forEach([this](const Tile& tile) {
        if (tile.getUnit() != nullptr) {
            countOccupant(tile, 1);
        }
    });
    neighborIDs.clear();
    neighborIDEnds.assign(getAllocatedSize(), {});
    for (std::uint32_t id = 0; id < getAllocatedSize(); ++id) {
        std::array<std::uint32_t, neighborIDReach + 1>& ends = neighborIDEnds[id];
        ends.fill(static_cast<std::uint32_t>(neighborIDs.size()));
        const Tile* tile = find(id);
        if (tile == nullptr) {
            continue;
        }
        // Each range's list is a prefix of the next one's.
        for (const Tile* near : tile->getNeighborsInRangeCached(neighborIDReach)) {
            neighborIDs.push_back(near->getID());
        }
        for (std::uint32_t range = 1; range <= neighborIDReach; ++range) {
            ends[range] = ends[0] + static_cast<std::uint32_t>(tile->getNeighborsInRangeCached(range).size());
        }
    }
}

std::span<const std::uint32_t> TileManager::getNeighborIDs(std::uint32_t id, std::uint32_t range) const
{
    if (id >= neighborIDEnds.size() || range > neighborIDReach) {
        return {};
    }
    const std::array<std::uint32_t, neighborIDReach + 1>& ends = neighborIDEnds[id];
    return {neighborIDs.data() + ends[0], ends[range] - ends[0]};
}

void TileManager::countOccupant(const Tile& tile, int change)
{
    std::uint8_t& own = occupancy[tile.getID()];
    own = static_cast<std::uint8_t>(change > 0 ? own | occupiedBit : own & ~occupiedBit);
    // Neighbourhood is mutual on the grid: the tiles that count this one are its neighbours.
    for (const Tile* neighbor : tile.getNeighbors()) {
        if (neighbor != nullptr && isCopied(*neighbor)) {
            std::uint8_t& count = occupancy[neighbor->getID()];
            count = static_cast<std::uint8_t>(count + change * occupiedNeighborUnit);
        }
    }
}

bool TileManager::isCopied(const Tile& tile) const
{
    // A tile made or read before the copies were first taken is copied then.
    const std::uint32_t id = tile.getID();
    return id < levels.size() && find(id) == &tile;
}

void TileManager::onLevelChanged(const Tile& tile)
{
    if (isCopied(tile)) {
        levels[tile.getID()] = tile.getLevel();
    }
}

void TileManager::onOccupantChanged(const Tile& tile)
{
    if (!isCopied(tile)) {
        return;
    }
    const Unit*& copy = occupants[tile.getID()];
    const Unit* next = tile.getUnit();
    if ((copy == nullptr) != (next == nullptr)) {
        countOccupant(tile, next != nullptr ? 1 : -1);
    }
    copy = next;
}

void TileManager::onModifiersChanged(const Tile& tile)
{
    if (!isCopied(tile)) {
        return;
    }
    const std::uint64_t stamp = ++lastModifierStamp;
    modifierStamps[tile.getID()] = stamp;
    // The neighbours' passes read this tile's features for their areas.
    for (const Tile* neighbor : tile.getNeighbors()) {
        if (neighbor != nullptr && isCopied(*neighbor)) {
            modifierStamps[neighbor->getID()] = stamp;
        }
    }
}

const std::vector<std::uint32_t>& TileManager::getOutpostTiles()
{
    // A tile the copies do not hold gives no stamp when its features change.
    const bool keepable = !levels.empty() && levels.size() == getAllocatedSize();
    if (keepable && outpostsStamp == lastModifierStamp) {
        return outpostTiles;
    }
    outpostTiles.clear();
    forEach([this](const Tile& tile) {
        if (tile.getOutpost() != nullptr) {
            outpostTiles.push_back(tile.getID());
        }
    });
    outpostsStamp = keepable ? std::optional<std::uint64_t>(lastModifierStamp) : std::nullopt;
    return outpostTiles;
}

} // namespace brennix::world
