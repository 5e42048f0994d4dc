#include "Brennix/Scene/CameraManager.h"
#include "Brennix/Scene/Cull.h"
#include "Brennix/Scene/Minimap.h"
#include "Brennix/Scene/Overlay/Overlay.h"
#include "Brennix/Scene/Overlay/QuestHighlights.h"
#include "Brennix/Scene/Scene.h"
#include "Brennix/World/City/City.h"
#include "Brennix/World/City/CityManager.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Map/TileManager.h"
#include "Brennix/World/Player.h"
#include "Brennix/World/PlayerManager.h"
#include "Brennix/World/Type/Faction/FactionManager.h"
#include "Brennix/World/Unit/Unit.h"
#include "Ferun/Core/UpdateQueue.h"
#include "Ferun/Scene/Camera.h"
#include "Ferun/Video/Mesh.h"
#include "Ferun/Video/PNG.h"
#include "Ferun/Video/Texture.h"
#include "Ferun/Video/Vertices.h"

#include "Support/GameSceneHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <memory>
#include <vector>

using brennix::test::GameSceneHarness;
using ferun::core::Vector;
namespace bw = brennix::world;

namespace {

// A picture read back from the GPU; the texture keeps no pixels, so it stays a render target.
struct MinimapPicture {
    std::vector<std::uint8_t> pixels;
    int width = 0;
    int height = 0;

    static MinimapPicture of(ferun::video::Texture& texture)
    {
        texture.setPixelsFromImage();
        MinimapPicture picture{std::move(texture.getPixels()), int(texture.getSize().x), int(texture.getSize().y)};
        texture.getPixels().clear();
        return picture;
    }

    // The median of each channel over the 3 x 3 pixels around the map point's pixel: the frame's
    // one-pixel outline crossing them changes nothing.
    std::array<int, 3> at(const ferun::scene::Camera& camera, const Vector& point) const
    {
        const Vector device = camera.getViewProjection() * Vector(point.x, point.y, 0, 1);
        const int column = int((device.x / device.w * 0.5f + 0.5f) * float(width));
        const int row = int((device.y / device.w * 0.5f + 0.5f) * float(height));
        std::array<int, 3> median{};
        for (int channel = 0; channel < 3; ++channel) {
            std::vector<int> values;
            for (int y = std::max(row - 1, 0); y <= std::min(row + 1, height - 1); ++y) {
                for (int x = std::max(column - 1, 0); x <= std::min(column + 1, width - 1); ++x) {
                    values.push_back(pixels[(std::size_t(y) * std::size_t(width) + std::size_t(x)) * 4 + channel]);
                }
            }
            std::nth_element(values.begin(), values.begin() + long(values.size() / 2), values.end());
            median[std::size_t(channel)] = values[values.size() / 2];
        }
        return median;
    }

    // Some pixel within two of the map point's is white.
    bool hasWhiteNear(const ferun::scene::Camera& camera, const Vector& point) const
    {
        const Vector device = camera.getViewProjection() * Vector(point.x, point.y, 0, 1);
        const int column = int((device.x / device.w * 0.5f + 0.5f) * float(width));
        const int row = int((device.y / device.w * 0.5f + 0.5f) * float(height));
        for (int y = std::max(row - 2, 0); y <= std::min(row + 2, height - 1); ++y) {
            for (int x = std::max(column - 2, 0); x <= std::min(column + 2, width - 1); ++x) {
                const std::size_t index = (std::size_t(y) * std::size_t(width) + std::size_t(x)) * 4;
                if (pixels[index] > 245 && pixels[index + 1] > 245 && pixels[index + 2] > 245) {
                    return true;
                }
            }
        }
        return false;
    }
};

std::array<int, 3> scaled(const std::array<int, 3>& color, float factor)
{
    return {int(float(color[0]) * factor + 0.5f), int(float(color[1]) * factor + 0.5f),
            int(float(color[2]) * factor + 0.5f)};
}

std::array<int, 3> bytesOf(const Vector& color, float factor)
{
    return {int(color.x * factor * 255 + 0.5f), int(color.y * factor * 255 + 0.5f), int(color.z * factor * 255 + 0.5f)};
}

void expectNear(const std::array<int, 3>& actual, const std::array<int, 3>& expected, int tolerance, const char* what)
{
    for (std::size_t channel = 0; channel < 3; ++channel) {
        EXPECT_NEAR(actual[channel], expected[channel], tolerance)
            << what << ": channel " << channel << " of (" << actual[0] << ", " << actual[1] << ", " << actual[2] << ")";
    }
}

// No city, outpost or unit on the tile or its neighbours, whose icons could reach its centre.
bool isBareMinimapTile(const bw::Tile& tile)
{
    if (tile.isOnMapEdge() || tile.getCity() != nullptr || tile.getPlayer() != nullptr || tile.getUnit() != nullptr) {
        return false;
    }
    for (int direction = 0; direction < 6; ++direction) {
        const bw::Tile* neighbor = tile.getNeighbor(static_cast<bw::TileNeighbor>(direction));
        if (neighbor == nullptr || neighbor->getCity() != nullptr) {
            return false;
        }
    }
    return true;
}

// Land (level 2 and up stands above the water) or water, with all six neighbours alike.
bool isAmongItsLike(const bw::Tile& tile, bool land)
{
    if ((tile.getLevel() >= 2) != land || tile.isOnMapEdge()) {
        return false;
    }
    for (int direction = 0; direction < 6; ++direction) {
        const bw::Tile* neighbor = tile.getNeighbor(static_cast<bw::TileNeighbor>(direction));
        if (neighbor == nullptr || (neighbor->getLevel() >= 2) != land) {
            return false;
        }
    }
    return true;
}

} // namespace

// The minimap's picture of a small map: the terrain's colours lie under each tile (land brown,
// water grey); a tile in sight shows them bright, one only explored at half, one never seen
// stays black; a unit in sight is a disc of its player's colour, gone once the tile is out of
// sight; a city on a tile only explored is a hexagon of its owner's colour at half, one on a
// tile never seen shows nothing; quest highlights are yellow; the main camera's ground outline
// is a closed white line. A click on the minimap moves the camera to the tile drawn there, the
// top of the minimap being the map's top.
TEST(MinimapTest, PictureAndClicks)
{
    GameSceneHarness harness;
    brennix::scene::Scene& scene = harness.get();
    bw::World& world = harness.getWorld();
    brennix::scene::Minimap& minimap = *scene.getMinimap();
    EXPECT_EQ(minimap.getParent(), &scene);
    ASSERT_EQ(minimap.getRenderQueues().size(), 1u);
    EXPECT_EQ(minimap.getRenderQueues()[0].queue, "Minimap");
    ASSERT_EQ(minimap.getUpdateQueues().size(), 1u);
    EXPECT_EQ(minimap.getUpdateQueues()[0]->getName(), "Parallel1");

    harness.exploreAroundStart(2, 4);
    // Before a game only the size changes; the build makes the pictures at it.
    minimap.setSize(Vector(640, 480, 0, 0));
    harness.build();
    ferun::video::Texture& picture = minimap.getTexture();
    EXPECT_EQ(picture.getImageWidth(), 640u);
    EXPECT_EQ(picture.getImageHeight(), 480u);
    EXPECT_EQ(minimap.getBackgroundTexture().getImageWidth(), 640u);

    bw::Player& player = world.getControlledPlayer();
    const bw::Tile& start = *player.getStartTile();
    bw::Player* other = nullptr;
    for (bw::Player* candidate : world.getPlayerManager().getAll()) {
        other = other == nullptr && candidate != &player && !candidate->isNeutral() ? candidate : other;
    }
    ASSERT_NE(other, nullptr);
    const bw::Tile* seen = nullptr;
    bw::Tile* explored = nullptr;
    bw::Tile* exploredSite = nullptr;
    bw::Tile* hiddenSite = nullptr;
    const bw::Tile* hidden = nullptr;
    for (bw::Tile* tile : world.getTileManager().getEntities()) {
        const std::uint32_t distance = tile->getDistance(start);
        if (!isBareMinimapTile(*tile) || tile->getLevel() < 2) {
            continue;
        }
        const auto apart = [tile](const bw::Tile* chosen) {
            return chosen == nullptr || tile->getDistance(*chosen) > 2;
        };
        if (seen == nullptr && distance <= 2) {
            seen = tile;
        } else if (explored == nullptr && distance >= 3 && distance <= 4) {
            explored = tile;
        } else if (exploredSite == nullptr && distance >= 3 && distance <= 4 && apart(explored)) {
            exploredSite = tile;
        } else if (hidden == nullptr && distance >= 7) {
            hidden = tile;
        } else if (hiddenSite == nullptr && distance >= 7 && apart(hidden)) {
            hiddenSite = tile;
        }
    }
    ASSERT_TRUE(seen != nullptr && explored != nullptr && exploredSite != nullptr && hidden != nullptr &&
                hiddenSite != nullptr)
        << seen << " " << explored << " " << exploredSite << " " << hidden << " " << hiddenSite;
    const bw::Faction* faction = &world.getFactionManager().get("Alpha");
    for (bw::Tile* site : {exploredSite, hiddenSite}) {
        world.getCityManager().add(std::make_unique<bw::City>(*other, *site, faction))->acquireTile(*site);
        ASSERT_EQ(site->getCity()->getPlayer().getID(), other->getID());
    }
    bw::Tile* unitTile = nullptr;
    for (bw::Tile* tile : world.getTileManager().getEntities()) {
        unitTile = unitTile == nullptr && tile->getUnit() != nullptr && tile->getCity() == nullptr &&
                           tile->getPlayer() == nullptr && tile->getDistance(start) > 1
                       ? tile
                       : unitTile;
    }
    ASSERT_NE(unitTile, nullptr);
    player.setExplored(*unitTile, true);
    player.setVisible(*unitTile, true);
    scene.getOverlay().getQuestHighlights().set({seen});

    scene.update(0.016);
    // One cell per explored tile, those in sight after the others.
    const std::vector<float>& cells = minimap.getKnowledgeMesh().getVertices().getData();
    std::size_t exploredCount = 0;
    std::size_t visibleCount = 0;
    for (bw::Tile* tile : world.getTileManager().getEntities()) {
        exploredCount += player.hasExplored(*tile) ? 1 : 0;
        visibleCount += player.isVisible(*tile) ? 1 : 0;
    }
    constexpr std::size_t quad = 4 * brennix::scene::Minimap::quadStride;
    ASSERT_EQ(cells.size(), exploredCount * quad);
    for (std::size_t cell = 0; cell < exploredCount; ++cell) {
        ASSERT_EQ(cells[cell * quad + 7], cell < exploredCount - visibleCount ? 0.5f : 1.0f) << cell;
    }
    // The quest highlight comes last, yellow, around its tile.
    const std::vector<float>& icons = minimap.getIconMesh().getVertices().getData();
    ASSERT_GE(icons.size(), quad);
    const float* highlight = &icons[icons.size() - quad];
    EXPECT_EQ(std::vector<float>(highlight + 4, highlight + 8), (std::vector<float>{1, 1, 0, 1}));
    EXPECT_FLOAT_EQ(highlight[0], seen->getPosition().x - 230.4f);
    EXPECT_FLOAT_EQ(highlight[1], seen->getPosition().y + 230.4f);
    scene.getOverlay().getQuestHighlights().set({});
    // The outline: the culling's four ground points and the first again.
    const std::vector<float>& line = minimap.getFrustumMesh().getVertices().getData();
    const std::array<Vector, 4>& outline = scene.getCull().getGroundOutline();
    ASSERT_EQ(line.size(), 15u);
    for (std::size_t point = 0; point < 5; ++point) {
        EXPECT_EQ(line[point * 3], outline[point % 4].x) << point;
        EXPECT_EQ(line[point * 3 + 1], outline[point % 4].y) << point;
    }

    scene.update(0.016);
    harness.drawFrame();
    const MinimapPicture background = MinimapPicture::of(minimap.getBackgroundTexture());
    const MinimapPicture shown = MinimapPicture::of(picture);
    if (const char* file = std::getenv("BRENNIX_MINIMAP_PICTURE")) {
        ferun::video::PNG::write(file, shown.pixels, Vector(640, 480, 0, 1), 32);
    }
    const ferun::scene::Camera& camera = minimap.getMinimapCamera();
    const Vector extent = world.getMapExtent();

    // The terrain's colours lie under their tiles: brown land, grey water.
    std::size_t land = 0;
    std::size_t water = 0;
    for (bw::Tile* tile : world.getTileManager().getEntities()) {
        for (const bool isLand : {true, false}) {
            if (isAmongItsLike(*tile, isLand)) {
                const std::array<int, 3> color = background.at(camera, tile->getPosition());
                const int warmth = color[0] - color[2];
                (isLand ? land : water) += 1;
                if (isLand) {
                    EXPECT_GT(warmth, 35) << tile->getPositionKey();
                } else {
                    EXPECT_LT(warmth, 20) << tile->getPositionKey();
                }
            }
        }
    }
    EXPECT_GT(land, 10u);
    EXPECT_GT(water, 10u);

    const auto terrain = [&](const bw::Tile& tile) { return background.at(camera, tile.getPosition()); };
    expectNear(shown.at(camera, seen->getPosition()), terrain(*seen), 3, "in sight");
    expectNear(shown.at(camera, explored->getPosition()), scaled(terrain(*explored), 0.5f), 3, "explored");
    expectNear(shown.at(camera, hidden->getPosition()), {0, 0, 0}, 2, "never seen");
    expectNear(shown.at(camera, unitTile->getPosition()), bytesOf(unitTile->getUnit()->getPlayer().getColor(), 1), 3,
               "unit");
    expectNear(shown.at(camera, exploredSite->getPosition()), bytesOf(other->getColor(), 0.5f), 3, "explored city");
    expectNear(shown.at(camera, hiddenSite->getPosition()), {0, 0, 0}, 2, "hidden city");
    // The outline runs through the middle of each of its sides that lies on the map.
    std::size_t sides = 0;
    for (std::size_t corner = 0; corner < 4; ++corner) {
        const Vector& a = outline[corner];
        const Vector& b = outline[(corner + 1) % 4];
        const Vector middle((a.x + b.x) / 2, (a.y + b.y) / 2, 0, 1);
        if (middle.x > 100 && middle.y > 100 && middle.x < extent.x - 100 && middle.y < extent.y - 100) {
            ++sides;
            EXPECT_TRUE(shown.hasWhiteNear(camera, middle)) << corner;
        }
    }
    EXPECT_GT(sides, 0u);

    // Out of sight, the unit's disc goes and its tile dims.
    player.setVisible(*unitTile, false);
    scene.update(0.016);
    harness.drawFrame();
    const MinimapPicture later = MinimapPicture::of(picture);
    const std::array<int, 3> under = later.at(camera, unitTile->getPosition());
    if (unitTile->getLevel() >= 2) {
        expectNear(under, scaled(terrain(*unitTile), 0.5f), 3, "unit out of sight");
    }

    // The minimap's top is the map's top; a click on a tile's place moves the camera there.
    brennix::scene::CameraManager& cameras = scene.getCameraManager();
    const Vector top = minimap.getMapPoint(Vector(0.25f, 0, 0, 1));
    EXPECT_NEAR(top.x, extent.x / 4, 1.0f);
    EXPECT_NEAR(top.y, extent.y, 1.0f);
    const Vector device = camera.getViewProjection() * Vector(seen->getPosition().x, seen->getPosition().y, 0, 1);
    minimap.pick(Vector(device.x * 0.5f + 0.5f, device.y * 0.5f + 0.5f, 0, 1));
    const Vector expected = cameras.clamp(seen->getPosition());
    EXPECT_NEAR(cameras.getDestination().x, expected.x, 1.0f);
    EXPECT_NEAR(cameras.getDestination().y, expected.y, 1.0f);
    EXPECT_TRUE(harness.getVideo().getValidationReports().empty());
}
