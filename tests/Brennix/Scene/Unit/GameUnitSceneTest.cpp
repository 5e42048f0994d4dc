#include "Brennix/Scene/Effect/GroundExplosions.h"
#include "Brennix/Scene/Unit/GameUnitScene.h"
#include "Brennix/Scene/Weapon/Weapon.h"
#include "Brennix/World/Unit/UnitListener.h"
#include "Ferun/Audio/Audio.h"
#include "Ferun/Audio/CachedSound.h"
#include "Ferun/Audio/CachedSoundManager.h"
#include "Ferun/Audio/Mixer.h"
#include "Ferun/Audio/Source.h"
#include "Ferun/Scene/ParticleSystem.h"
#include "Brennix/Scene/Unit/StructureUnit.h"
#include "Brennix/World/Model/StructureUnitModel.h"
#include "Brennix/World/Type/Unit/UnitType.h"
#include "Ferun/Video/Mesh.h"

#include "Brennix/Scene/Tile.h"
#include "Brennix/Scene/Unit/Unit.h"
#include "Brennix/Scene/Unit/UnitGroup.h"
#include "Brennix/Scene/Unit/UnitGroupManager.h"
#include "Brennix/World/Type/Action.h"
#include "Brennix/World/Type/Actions.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Map/TileManager.h"
#include "Brennix/World/Player.h"
#include "Brennix/World/PlayerManager.h"
#include "Brennix/World/World.h"
#include "Brennix/World/Unit/Unit.h"
#include "Brennix/World/Unit/Order.h"
#include "Brennix/World/Unit/UnitManager.h"
#include "Brennix/World/Type/Unit/UnitTypeManager.h"
#include "Brennix/Scene/CameraManager.h"
#include "Brennix/Scene/Portrait.h"
#include "Brennix/Scene/PostEffect/PostEffects.h"
#include "Ferun/Scene/Camera.h"
#include "Ferun/Scene/ShadowMap.h"
#include "Ferun/Scene/SimpleModel.h"
#include "Ferun/Core/BlueprintManager.h"
#include "Ferun/Video/AnimationManager.h"
#include "Ferun/Video/PrimaryCommandBuffer.h"
#include "Ferun/Video/Renderer.h"
#include "Ferun/Video/Texture.h"
#include "Ferun/Video/TextureManager.h"
#include "Ferun/Video/PNG.h"

#include "Support/GameSceneHarness.h"
#include "Support/LogCapture.h"

#include <gtest/gtest.h>

#include <tuple>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

// A generated game: the scene's build makes one group per world unit through the world's
// announcements, hung in layer 0 of the scene tile under it (layer 1 for units that cannot move)
// with one member per squad member; frames run the members on the update workers; a second build makes
// the groups anew instead of finding them taken.
TEST(GameUnitSceneTest, AGeneratedGameShowsEveryUnitOnItsTile)
{
    brennix::test::GameSceneHarness harness;
    brennix::scene::Scene& scene = harness.get();
    brennix::world::World& world = harness.getWorld();
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        harness.build();
        std::size_t units = 0;
        for (brennix::world::Unit* unit : world.getUnitManager().getAll()) {
            if (unit == nullptr) {
                continue;
            }
            ++units;
            const brennix::scene::unit::UnitGroup& group = scene.getUnitGroupManager().get(unit->getID());
            EXPECT_EQ(group.getMembers().size(), static_cast<std::size_t>(std::ceil(unit->getGroupSizeMax())));
            // The squad stands in its formation on its own tile, and the group hangs on that tile.
            EXPECT_EQ(group.getTile(), &unit->getTile()) << unit->getName();
            EXPECT_EQ(group.getTile(), world.getTileManager().getTileAt(group.getCenter()));
            if (group.getTile() == nullptr) {
                continue;
            }
            const brennix::scene::Tile& tile = scene.getTiles().get(group.getTile()->getID());
            EXPECT_EQ(group.getParent(), &tile.getLayer(unit->isImmobile() ? 1 : 0)) << unit->getName();
        }
        EXPECT_GT(units, 0u);
        for (int frame = 0; frame < 5; ++frame) {
            scene.update(0.05);
        }
    }

    // Structures stand on a patch of the terrain under their tile, drawn with their model's
    // ground material; the portrait shows one without it.
    const brennix::world::Unit* structure = nullptr;
    for (brennix::world::Unit* unit : world.getUnitManager().getAll()) {
        if (unit == nullptr) {
            continue;
        }
        const auto* model = dynamic_cast<const brennix::world::StructureUnitModel*>(unit->getType().findModel());
        for (const auto& member : scene.getUnitGroupManager().get(unit->getID()).getMembers()) {
            const auto* standing = dynamic_cast<const brennix::scene::unit::StructureUnit*>(member.get());
            EXPECT_EQ(standing != nullptr, model != nullptr) << unit->getName();
            if (standing == nullptr) {
                continue;
            }
            structure = unit;
            ASSERT_EQ(standing->getGroundDecal() != nullptr, !model->getGroundMaterial().empty()) << unit->getName();
            const auto* decal = dynamic_cast<const ferun::video::Renderable*>(standing->getGroundDecal());
            ASSERT_NE(decal, nullptr);
            const std::vector<float>& vertices = decal->getMesh()->getVertices().getData();
            ASSERT_FALSE(vertices.empty());
            for (std::size_t at = 0; at < vertices.size(); at += 12) {
                const ferun::core::Vector& centre = unit->getTile().getPosition();
                EXPECT_LE(std::hypot(vertices[at] - centre.x, vertices[at + 1] - centre.y), 160.0f);
            }
        }
    }
    ASSERT_NE(structure, nullptr);
    brennix::scene::Portrait& portrait = *scene.getPortrait();
    portrait.setActor(structure);
    const auto* shown = dynamic_cast<const brennix::scene::unit::StructureUnit*>(portrait.getUnit());
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->getGroundDecal(), nullptr);
    portrait.setActor(nullptr);
}

// Pixels of two frames of one size whose colour differs by more than the tolerance in a channel.
std::size_t countDiffering(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b, int tolerance)
{
    std::size_t count = 0;
    for (std::size_t index = 0; index + 3 < a.size() && index + 3 < b.size(); index += 4) {
        bool differs = false;
        for (std::size_t channel = 0; channel < 3; ++channel) {
            differs = differs || std::abs(int(a[index + channel]) - int(b[index + channel])) > tolerance;
        }
        count += differs ? 1 : 0;
    }
    return count;
}

// Blocks of 8 x 8 pixels of two frames of the size whose mean colour differs by more than the
// tolerance in a channel.
std::size_t countDifferingBlocks(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b,
                                 std::size_t width, std::size_t height, int tolerance)
{
    std::size_t count = 0;
    for (std::size_t top = 0; top + 8 <= height; top += 8) {
        for (std::size_t left = 0; left + 8 <= width; left += 8) {
            int sums[3] = {0, 0, 0};
            for (std::size_t y = top; y < top + 8; ++y) {
                for (std::size_t x = left; x < left + 8; ++x) {
                    const std::size_t index = 4 * (y * width + x);
                    for (std::size_t channel = 0; channel < 3; ++channel) {
                        sums[channel] += int(a[index + channel]) - int(b[index + channel]);
                    }
                }
            }
            bool differs = false;
            for (const int sum : sums) {
                differs = differs || std::abs(sum) > tolerance * 64;
            }
            count += differs ? 1 : 0;
        }
    }
    return count;
}

// The units of a generated game around the controlled player's start, drawn on the software
// driver with the validation layer on: the units are in the frame (hiding their groups changes
// it where they stand), and the map without them matches the golden image but for rounding and
// a few pixels (BRENNIX_WRITE_GOLDEN=1 writes the image anew).
TEST(GameUnitSceneTest, UnitsAroundTheStartMatchTheirGoldenImage)
{
    brennix::test::GameSceneHarness harness;
    brennix::scene::Scene& scene = harness.get();
    brennix::world::World& world = harness.getWorld();
    // The game has begun: the players see around their units, as after the load screen.
    world.setGameLoaded(true);
    for (brennix::world::Player* player : world.getPlayerManager().getAll()) {
        player->updateVisibility();
    }
    harness.build();
    scene.getCameraManager().setTargetZoom(0.3);
    scene.getCameraManager().focusStartTile();
    for (int frame = 0; frame < 40; ++frame) {
        scene.update(0.05);
    }
    // Only the tiles around the look-at point are drawn, which keeps the software driver's frame
    // short.
    const ferun::core::Vector lookAt = scene.getCameraManager().getLookAt();
    for (brennix::scene::Tile* tile : scene.getTiles().getAll()) {
        const ferun::core::Vector& position = tile->getWorldTile().getPosition();
        tile->setVisible(std::abs(position.x - lookAt.x) < 1200 && std::abs(position.y - lookAt.y) < 900);
    }
    // The members stand in their rest pose: the frame does not depend on when an idle clip began.
    std::vector<brennix::scene::unit::UnitGroup*> groups;
    for (brennix::world::Unit* unit : world.getUnitManager().getAll()) {
        if (unit != nullptr) {
            groups.push_back(&scene.getUnitGroupManager().get(unit->getID()));
            for (const auto& member : groups.back()->getMembers()) {
                member->clearAnimations();
            }
        }
    }
    harness.hideWeather();
    const std::vector<std::uint8_t> shown = harness.drawFrame();
    ASSERT_EQ(shown.size(), 320u * 240u * 4u);
    for (brennix::scene::unit::UnitGroup* group : groups) {
        group->setVisible(false);
    }
    const std::vector<std::uint8_t> hidden = harness.drawFrame();
    EXPECT_GT(countDiffering(shown, hidden, 12), 200u);

    // Where the members stand inside their tiles is drawn on the update queues' threads, so the
    // picture of the map without them is the one compared.
    const std::filesystem::path golden = std::filesystem::path(UNIT_TEST_DATA) / "UnitsAroundTheStart.png";
    const char* write = std::getenv("BRENNIX_WRITE_GOLDEN");
    if (write != nullptr && std::string(write) == "1") {
        ASSERT_TRUE(ferun::video::PNG::write(golden, hidden, ferun::core::Vector(320, 240, 0, 1), 32));
    } else {
        std::vector<std::uint8_t> expected;
        ferun::core::Vector size;
        std::uint32_t bits = 0;
        ASSERT_TRUE(ferun::video::PNG::read(golden, expected, size, bits)) << golden;
        ASSERT_EQ(expected.size(), hidden.size());
        // Software rasterisers may round a channel or an edge differently, and the terrain's
        // parallel build may move an edge by a pixel: blocks of 8 x 8 pixels are compared by
        // their mean colour.
        EXPECT_LE(countDifferingBlocks(hidden, expected, 320, 240, 16), 12u);
    }
    EXPECT_TRUE(harness.getVideo().getValidationReports().empty());
}

// Pixels within the radius (a square) around a point of two frames of the width whose colour
// differs by more than the tolerance in a channel.
std::size_t countDifferingAround(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b,
                                 int width, const ferun::core::Vector& point, int radius, int tolerance)
{
    const int height = static_cast<int>(a.size() / 4) / width;
    std::size_t count = 0;
    for (int y = std::max(0, int(point.y) - radius); y < std::min(height, int(point.y) + radius); ++y) {
        for (int x = std::max(0, int(point.x) - radius); x < std::min(width, int(point.x) + radius); ++x) {
            const std::size_t index = 4 * (std::size_t(y) * std::size_t(width) + std::size_t(x));
            bool differs = false;
            for (std::size_t channel = 0; channel < 3; ++channel) {
                differs = differs || std::abs(int(a[index + channel]) - int(b[index + channel])) > tolerance;
            }
            count += differs ? 1 : 0;
        }
    }
    return count;
}

// The game begun and shown around the controlled player's start: the players see around their
// units, the camera looks at the start from close, and only the tiles around the look-at point
// are drawn, which keeps the software driver's frames short. Whether a tile lies within the
// distances of the look-at point along x and y.
std::function<bool(const brennix::world::Tile&, float, float)> showTheStart(brennix::test::GameSceneHarness& harness)
{
    brennix::scene::Scene& scene = harness.get();
    brennix::world::World& world = harness.getWorld();
    world.setGameLoaded(true);
    for (brennix::world::Player* player : world.getPlayerManager().getAll()) {
        player->updateVisibility();
    }
    harness.build();
    scene.getCameraManager().setTargetZoom(0.3);
    scene.getCameraManager().focusStartTile();
    for (int frame = 0; frame < 40; ++frame) {
        scene.update(0.05);
    }
    const ferun::core::Vector lookAt = scene.getCameraManager().getLookAt();
    const auto near = [lookAt](const brennix::world::Tile& tile, float x, float y) {
        return std::abs(tile.getPosition().x - lookAt.x) < x && std::abs(tile.getPosition().y - lookAt.y) < y;
    };
    for (brennix::scene::Tile* tile : scene.getTiles().getAll()) {
        tile->setVisible(near(tile->getWorldTile(), 1200.0f, 900.0f));
    }
    return near;
}

// A move order given to one of the controlled player's units near its start walks the members to
// the tile it was sent to: their group hangs on that tile, and a frame drawn after the walk shows
// the ground where the unit stood (which hiding the unit there changes as well).
TEST(GameUnitSceneTest, AMovedUnitLeavesThePlaceWhereItStoodInTheFrame)
{
    brennix::test::GameSceneHarness harness;
    brennix::scene::Scene& scene = harness.get();
    brennix::world::World& world = harness.getWorld();
    // The walker and its goal lie well inside the tiles drawn.
    const auto near = showTheStart(harness);
    const brennix::world::Player& controlled = world.getControlledPlayer();
    brennix::world::Unit* walker = nullptr;
    brennix::world::Tile* goal = nullptr;
    for (brennix::world::Unit* unit : world.getUnitManager().getAll()) {
        if (walker != nullptr || unit == nullptr || &unit->getPlayer() != &controlled
            || unit->getActions().getMove() == nullptr || !near(unit->getTile(), 500.0f, 350.0f)) {
            continue;
        }
        for (brennix::world::Tile* to : unit->getTile().getNeighbors()) {
            if (to != nullptr && to->getUnit() == nullptr && to->getCity() == nullptr && controlled.isVisible(*to)
                && unit->getDefaultAction(*to) == unit->getActions().getMove()) {
                walker = unit;
                goal = to;
                break;
            }
        }
    }
    ASSERT_NE(walker, nullptr);
    brennix::scene::unit::UnitGroup& group = scene.getUnitGroupManager().get(walker->getID());
    // The members stand in their rest pose: the frames do not depend on when a clip began.
    const auto rest = [&world, &scene] {
        for (brennix::world::Unit* unit : world.getUnitManager().getAll()) {
            if (unit != nullptr) {
                for (const auto& member : scene.getUnitGroupManager().get(unit->getID()).getMembers()) {
                    member->clearAnimations();
                }
            }
        }
    };
    rest();
    const std::vector<std::uint8_t> before = harness.drawFrame();
    group.setVisible(false);
    const std::vector<std::uint8_t> hidden = harness.drawFrame();
    group.setVisible(true);
    // Where the members stood on the screen: hiding the unit changes the frame there.
    std::vector<ferun::core::Vector> stood;
    for (const auto& member : group.getMembers()) {
        if (member->isAlive() && member->isVisible()) {
            stood.push_back(scene.getSceneCamera().project(member->getPosition()));
        }
    }
    ASSERT_FALSE(stood.empty());
    const auto differing = [&stood, &before](const std::vector<std::uint8_t>& other) {
        std::size_t count = 0;
        for (const ferun::core::Vector& point : stood) {
            count += countDifferingAround(before, other, 320, point, 6, 12);
        }
        return count;
    };
    const std::size_t unitThere = differing(hidden);
    EXPECT_GT(unitThere, 10u * stood.size());

    // The walk plays the game's own move clips, none of them the fallback.
    const ferun::test::LogCapture log;
    walker->setOrder(brennix::world::Order(*walker->getActions().getMove(), goal));
    ASSERT_EQ(&walker->getTile(), goal);
    std::set<std::string> played;
    for (int frame = 0; frame < 100; ++frame) {
        scene.update(0.05);
        for (const auto& member : group.getMembers()) {
            const auto& clips = member->getAnimationQueue();
            if (!clips.empty() && clips.front().animation != nullptr) {
                played.insert(clips.front().animation->getName());
            }
        }
    }
    EXPECT_TRUE(played.contains("Units/Move")) << testing::PrintToString(played);
    const ferun::video::AnimationManager& clips = harness.getVideo().getVideo().getAnimationManager();
    for (const std::string& name : played) {
        EXPECT_NE(clips.find(name), nullptr) << name;
    }
    EXPECT_EQ(log.getText().find("does not exist"), std::string::npos) << log.getText();
    EXPECT_EQ(group.getTile(), goal);
    for (const auto& member : group.getMembers()) {
        EXPECT_TRUE(member->isFinished());
    }
    rest();
    const std::vector<std::uint8_t> after = harness.drawFrame();
    EXPECT_GT(differing(after), unitThere / 2);
    EXPECT_TRUE(harness.getVideo().getValidationReports().empty());
}

// The particle systems with particles out in the container and below it: shots (under a
// weapon) and ground explosions, each as it is drawn.
struct Flying {
    std::vector<ferun::scene::ParticleSystem*> shots;
    std::vector<ferun::scene::ParticleSystem*> explosions;
};

void findFlying(const ferun::scene::Container& container, bool underWeapon, Flying& flying)
{
    for (ferun::scene::Component* child : container.getChildren()) {
        const bool weapon = underWeapon || dynamic_cast<brennix::scene::weapon::Weapon*>(child) != nullptr;
        if (auto* system = dynamic_cast<ferun::scene::ParticleSystem*>(child);
            system != nullptr && system->isVisible() && !system->getParticles().empty()) {
            if (dynamic_cast<brennix::scene::effect::GroundExplosions*>(system) != nullptr) {
                flying.explosions.push_back(system);
            } else if (weapon) {
                flying.shots.push_back(system);
            }
        }
        if (const auto* inner = dynamic_cast<const ferun::scene::Container*>(child)) {
            findFlying(*inner, weapon, flying);
        }
    }
}

// An attack given to one of the controlled player's units near its start against an enemy unit
// put on the next tile, with the game's own data, sounds on OpenAL Soft's null output: its shots
// fly and land as explosions, each on screen (the frame drawn while they are out changes where
// they are hidden), and the volleys and the explosions play their sounds.
TEST(GameUnitSceneTest, ACombatShowsItsShotsAndExplosionsAndPlaysTheirSounds)
{
    const std::unique_ptr<ferun::audio::Audio> nullAudio = brennix::test::makeNullAudio({"Effect"});
    ASSERT_NE(nullAudio, nullptr);
    ferun::audio::Audio& audio = *nullAudio;
    brennix::test::GameSceneHarness harness(5, 0, &audio);
    brennix::scene::Scene& scene = harness.get();
    brennix::world::World& world = harness.getWorld();
    const auto near = showTheStart(harness);
    harness.hideWeather();
    brennix::world::Player& controlled = world.getControlledPlayer();
    brennix::world::Player* foe = nullptr;
    for (brennix::world::Player* player : world.getPlayerManager().getAll()) {
        foe = foe == nullptr && player != &controlled && controlled.isEnemy(*player) ? player : foe;
    }
    ASSERT_NE(foe, nullptr);
    brennix::world::Unit* attacker = nullptr;
    brennix::world::Tile* front = nullptr;
    for (brennix::world::Unit* unit : world.getUnitManager().getAll()) {
        if (attacker != nullptr || unit == nullptr || &unit->getPlayer() != &controlled
            || unit->getActions().getAttack() == nullptr || unit->getWeapons().empty()
            || !near(unit->getTile(), 500.0f, 350.0f)) {
            continue;
        }
        for (brennix::world::Tile* to : unit->getTile().getNeighbors()) {
            if (to != nullptr && to->getUnit() == nullptr && to->getCity() == nullptr && controlled.isVisible(*to)
                && unit->getDefaultAction(*to) == unit->getActions().getMove()) {
                attacker = unit;
                front = to;
                break;
            }
        }
    }
    ASSERT_NE(attacker, nullptr);
    // The enemy: a unit of the attacker's own type, announced as the world announces a new one.
    brennix::world::Unit& target = *world.getUnitManager().add(
        std::make_unique<brennix::world::Unit>(attacker->getType(), *foe, *front, nullptr));
    world.getUnitManager().getListeners().send(brennix::world::UnitAddedMessage(target, world));
    scene.update(0.05);
    attacker->setActionPoints(attacker->getActionPointsMax());
    brennix::world::action::Action* attack = attacker->getDefaultAction(*front);
    ASSERT_EQ(attack, attacker->getActions().getAttack());

    // Each kind's particles, the first time they are out, drawn with and without them.
    const auto seenWhereHidden = [&harness](const std::vector<ferun::scene::ParticleSystem*>& systems) {
        const std::vector<std::uint8_t> with = harness.drawFrame();
        for (ferun::scene::ParticleSystem* system : systems) {
            system->setVisible(false);
        }
        const std::vector<std::uint8_t> without = harness.drawFrame();
        for (ferun::scene::ParticleSystem* system : systems) {
            system->setVisible(true);
        }
        return countDiffering(with, without, 12);
    };
    std::set<const void*> heard;
    std::size_t shotPixels = 0;
    std::size_t explosionPixels = 0;
    bool shotsSeen = false;
    bool explosionsSeen = false;
    attacker->setOrder(brennix::world::Order(*attack, front));
    brennix::scene::Tile& from = scene.getTiles().get(attacker->getTile().getID());
    brennix::scene::Tile& to = scene.getTiles().get(front->getID());
    for (int frame = 0; frame < 200 && (shotPixels == 0 || explosionPixels == 0); ++frame) {
        scene.update(0.05);
        for (ferun::audio::Source* source : audio.getMixer().getCachedSources()) {
            if (source != nullptr && source->isPlaying()) {
                heard.insert(source->getSound());
            }
        }
        Flying flying;
        findFlying(from, false, flying);
        findFlying(to, false, flying);
        // A particle may start too small or faint to show: each kind is drawn while it is out
        // until a frame shows it.
        if (shotPixels == 0 && !flying.shots.empty()) {
            shotsSeen = true;
            shotPixels = seenWhereHidden(flying.shots);
        }
        if (explosionPixels == 0 && !flying.explosions.empty()) {
            explosionsSeen = true;
            explosionPixels = seenWhereHidden(flying.explosions);
        }
    }
    ASSERT_TRUE(shotsSeen);
    ASSERT_TRUE(explosionsSeen);
    EXPECT_GT(shotPixels, 0u);
    EXPECT_GT(explosionPixels, 0u);
    // The fire sounds of the attacker's weapons and the explosions' sounds, by their names.
    std::set<std::string> names;
    for (const ferun::audio::CachedSound* sound : audio.getCachedSoundManager().getAll()) {
        if (heard.contains(sound)) {
            names.insert(sound->getName());
        }
    }
    const auto heardOne = [&names](const std::string& prefix) {
        return std::any_of(names.begin(), names.end(), [&prefix](const std::string& name) { return name.rfind(prefix, 0) == 0; });
    };
    EXPECT_TRUE(heardOne("Weapons/")) << testing::PrintToString(names);
    EXPECT_TRUE(heardOne("Explosions/")) << testing::PrintToString(names);
    EXPECT_TRUE(harness.getVideo().getValidationReports().empty());
}

// The scene units' view test follows the map camera: the tile it looks at is in view and the
// tile farthest from it is not, until the camera looks there.
TEST(GameUnitSceneTest, TilesAreInViewWhileTheCameraLooksAtThem)
{
    brennix::test::GameSceneHarness harness;
    brennix::scene::Scene& scene = harness.get();
    brennix::world::World& world = harness.getWorld();
    harness.build();
    brennix::scene::unit::GameUnitScene view(scene);
    const auto look = [&scene](const brennix::world::Tile& tile) {
        scene.getCameraManager().moveTo(tile.getPosition(), 0.0);
        for (int frame = 0; frame < 3; ++frame) {
            scene.update(0.05);
        }
        return scene.getCameraManager().getLookAt();
    };
    const brennix::world::Tile& start = *world.getControlledPlayer().getStartTile();
    const ferun::core::Vector lookAt = look(start);
    const brennix::world::Tile* far = nullptr;
    float farthest = 0.0f;
    for (brennix::world::Tile* tile : world.getTileManager().getAll()) {
        const float distance = tile == nullptr ? 0.0f : (tile->getPosition() - lookAt).getLength();
        if (distance > farthest) {
            farthest = distance;
            far = tile;
        }
    }
    ASSERT_NE(far, nullptr);
    const brennix::world::Tile* under = world.getTileManager().getTileAt(lookAt);
    ASSERT_NE(under, nullptr);
    EXPECT_TRUE(view.isTileInView(*under));
    EXPECT_FALSE(view.isTileInView(*far));
    const ferun::core::Vector farLookAt = look(*far);
    EXPECT_TRUE(view.isTileInView(*world.getTileManager().getTileAt(farLookAt)));
    EXPECT_TRUE(view.isTileInView(*far));
    EXPECT_FALSE(view.isTileInView(*under));
}

// The portrait's picture, drawn through its queues alone and read back.
std::vector<std::uint8_t> drawPortrait(brennix::test::GameSceneHarness& harness)
{
    ferun::video::Video& engine = harness.getVideo().getVideo();
    ferun::video::PrimaryCommandBuffer commands(engine);
    commands.setTrackingFrame(false);
    commands.build();
    commands.begin();
    harness.get().renderPortrait(commands);
    commands.end();
    commands.submit();
    engine.getRenderer().advanceToNextFrame();
    ferun::video::Texture& picture = engine.getTextureManager().get("Portrait", false);
    picture.setPixelsFromImage();
    return picture.getPixels();
}

// The portrait shows the selected unit alone on its turning ground: the member is built for the
// portrait (moving with the ground, drawn with the portrait's camera) while the map's members
// keep world coordinates; the camera covers about 92 % of the way to the unit's framing in a
// second at 60 frames; the frustum follows the size's aspect; the unit is in the portrait's
// picture; without a unit the ground stands still.
TEST(GameUnitSceneTest, ThePortraitShowsTheSelectedUnitOnItsTurningGround)
{
    brennix::test::GameSceneHarness harness;
    brennix::scene::Scene& scene = harness.get();
    brennix::world::World& world = harness.getWorld();
    harness.build();
    brennix::scene::Portrait& portrait = *scene.getPortrait();
    const brennix::world::Unit* shown = nullptr;
    for (brennix::world::Unit* unit : world.getUnitManager().getAll()) {
        if (unit != nullptr && unit->getActions().getMove() != nullptr) {
            shown = unit;
            break;
        }
    }
    ASSERT_NE(shown, nullptr);
    const std::vector<std::uint8_t> empty = drawPortrait(harness);

    const ferun::core::Vector start = portrait.getCamera()->getPosition();
    portrait.setActor(shown);
    ASSERT_NE(portrait.getUnit(), nullptr);
    EXPECT_FALSE(portrait.isCreatingUnit());
    EXPECT_FALSE(portrait.getUnit()->hasAbsoluteCoordinates());
    EXPECT_EQ(portrait.getUnit()->getView(), &portrait);
    EXPECT_EQ(portrait.getUnit()->getParent(), &portrait.getGround());
    EXPECT_EQ(portrait.getUnit()->getGroup(), nullptr);
    for (const auto& member : scene.getUnitGroupManager().get(shown->getID()).getMembers()) {
        EXPECT_TRUE(member->hasAbsoluteCoordinates());
    }
    const ferun::core::Vector desired = portrait.getDesiredCameraPosition();
    ASSERT_GT((desired - start).getLength(), 1.0f);
    for (int frame = 0; frame < 60; ++frame) {
        scene.updatePortrait(1.0 / 60.0);
    }
    const float covered = (portrait.getCamera()->getPosition() - start).getLength() / (desired - start).getLength();
    EXPECT_NEAR(covered, 0.92f, 0.01f);
    // -45 degrees at the start, then a tenth of a turn in the second.
    EXPECT_NEAR(portrait.getGround().getRotation()[0], std::cos(-81.0 * 3.14159265 / 180.0), 1e-3);
    EXPECT_NEAR(portrait.getGround().getRotation()[1], std::sin(-81.0 * 3.14159265 / 180.0), 1e-3);

    portrait.resetView();
    const std::vector<std::uint8_t> withUnit = drawPortrait(harness);
    ASSERT_EQ(withUnit.size(), empty.size());
    EXPECT_GT(countDiffering(withUnit, empty, 12), 40u);

    // Its own shadow map, fitted around the ground, and its own chain: glow and FXAA, whose
    // scratch follows the portrait's size, the glow's blurs at a quarter of it.
    ASSERT_NE(portrait.getShadowMap(), nullptr);
    EXPECT_NE(portrait.getShadowMap(), scene.getShadowMap());
    // Fitted once the shared shadow targets exist (the map's first frame builds them).
    scene.getSceneShadowMap().build();
    scene.updatePortrait(0);
    EXPECT_GT(portrait.getShadowMap()->getTexelSize().x, 0.0f);
    ASSERT_NE(portrait.getPostEffects().findGlow(), nullptr);
    ASSERT_NE(portrait.getPostEffects().findFXAA(), nullptr);
    EXPECT_EQ(portrait.getPostEffects().findCloudShadows(), nullptr);
    portrait.setSize(ferun::core::Vector(400.0f, 200.0f, 0.0f, 0.0f));
    ferun::video::TextureManager& textures = harness.getVideo().getVideo().getTextureManager();
    for (const auto& [name, width, height] : {std::tuple<const char*, float, float>{"PortraitBlur1", 100, 50},
                                              {"PortraitBlur2", 100, 50}, {"PortraitFXAA", 400, 200},
                                              {"PortraitGlow", 400, 200}, {"PortraitBuffer", 400, 200}}) {
        EXPECT_EQ(textures.get(name, false).getSize().x, width) << name;
        EXPECT_EQ(textures.get(name, false).getSize().y, height) << name;
    }
    EXPECT_FLOAT_EQ(portrait.getCamera()->getFrustum().left, -0.5f);
    EXPECT_FLOAT_EQ(portrait.getCamera()->getFrustum().right, 0.5f);
    EXPECT_FLOAT_EQ(portrait.getCamera()->getFrustum().bottom, -0.25f);
    EXPECT_FLOAT_EQ(portrait.getCamera()->getFrustum().top, 0.25f);
    EXPECT_EQ(drawPortrait(harness).size(), 400u * 200u * 4u);

    portrait.setActor(nullptr);
    EXPECT_EQ(portrait.getUnit(), nullptr);
    const ferun::core::Matrix still = portrait.getGround().getRotation();
    scene.updatePortrait(0.5);
    EXPECT_TRUE(portrait.getGround().getRotation() == still);

    // A type that lets light through in parts casts its shadow through its occluder palette.
    const std::vector<std::uint8_t> emptyAgain = drawPortrait(harness);
    brennix::world::Unit& seeThrough = *const_cast<brennix::world::Unit*>(shown);
    seeThrough.setTypeAndPlayer(world.getUnitTypeManager().get("Ossurns/TranscendentVhor"), seeThrough.getPlayer());
    portrait.setActor(&seeThrough);
    ASSERT_NE(portrait.getUnit(), nullptr);
    std::vector<std::string> occluders;
    for (const auto& entry : portrait.getUnit()->getRenderQueues()) {
        if (entry.queue.find("Occluders") != std::string::npos) {
            occluders.push_back(entry.queue);
        }
    }
    EXPECT_EQ(occluders, std::vector<std::string>{"PortraitTransparentAnimatedModelOccluders"});
    portrait.resetView();
    const std::vector<std::uint8_t> seeThroughFrame = drawPortrait(harness);
    ASSERT_EQ(seeThroughFrame.size(), emptyAgain.size());
    EXPECT_GT(countDiffering(seeThroughFrame, emptyAgain, 12), 40u);

    // A jump pack's flames burn at the thruster bones of the shipped mesh.
    portrait.setActor(nullptr);
    seeThrough.setTypeAndPlayer(world.getUnitTypeManager().get("Alpha/Flyer"), seeThrough.getPlayer());
    portrait.setActor(&seeThrough);
    ASSERT_NE(portrait.getUnit(), nullptr);
    EXPECT_NE(portrait.getUnit()->findBone(".Thruster0"), static_cast<std::uint32_t>(-1));
    EXPECT_TRUE(harness.getVideo().getValidationReports().empty());
}

} // namespace
