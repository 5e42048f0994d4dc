#include "Brennix/Scene/Feature/Buildings.h"

#include "Brennix/Scene/Feature/BlockLayout.h"
#include "Brennix/Scene/Feature/FeatureManager.h"
#include "Brennix/Scene/Feature/MaskedGroundDecal.h"
#include "Brennix/Scene/Feature/MeshAppend.h"
#include "Brennix/Scene/Feature/ModelElement.h"
#include "Brennix/Scene/Ground.h"
#include "Brennix/Scene/RenderQueue/SceneUniforms.h"
#include "Brennix/Scene/TerrainSize.h"
#include "Brennix/Scene/Tile.h"
#include "Brennix/World/Type/Action.h"
#include "Brennix/World/Action/ActionModel.h"
#include "Brennix/World/Type/Actions.h"
#include "Brennix/World/City/Building.h"
#include "Brennix/World/City/City.h"
#include "Brennix/World/City/CityResources.h"
#include "Brennix/World/Map/Feature.h"
#include "Brennix/World/Map/FeatureManager.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Player.h"
#include "Brennix/World/Type/Faction/Faction.h"
#include "Brennix/World/Type/Map/FeatureType.h"
#include "Brennix/World/Type/Unit/UnitType.h"
#include "Brennix/World/Type/Unit/UnitTypeManager.h"
#include "Brennix/World/World.h"
#include "Ferun/Core/Exception.h"
#include "Ferun/Core/Math.h"
#include "Ferun/Core/Random.h"
#include "Ferun/Core/UpdateQueueManager.h"
#include "Ferun/Scene/AnimatedParticleSystem.h"
#include "Ferun/Scene/SimpleModel.h"
#include "Ferun/Scene/SimpleModelUniforms.h"
#include "Ferun/Scene/SimpleParticleSystem.h"
#include "Ferun/Scene/SphereParticleEmitter.h"
#include "Ferun/Video/Mesh.h"
#include "Ferun/Video/UniformBufferManager.h"
#include "Ferun/Video/Video.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace brennix::scene::feature {

struct Buildings::Destruction {
    std::unique_ptr<ferun::scene::SimpleParticleSystem> dust;
    std::unique_ptr<ferun::scene::AnimatedParticleSystem> explosions;
    ferun::core::Vector position;
    double time = 0;
};

namespace {

// The faction of the tile's city.
const world::Faction& getBuildingsFaction(const world::Tile& tile)
{
    FERUN_ASSERT(tile.getCity());
    return tile.getCity()->getFaction();
}

// A blueprint's particle emitter placed at the point.
void addBuildingEmitter(ferun::scene::ParticleSystem& system, FeatureManager& manager, const std::string& name,
                const ferun::core::Vector& position)
{
    ferun::core::Blueprint* blueprint = manager.findBlueprint(name);
    if (blueprint == nullptr) {
        return;
    }
    auto emitter = std::make_unique<ferun::scene::SphereParticleEmitter>(system.getScene());
    emitter->setBlueprint(blueprint);
    emitter->setPosition(position);
    emitter->updateTransformation();
    system.addEmitter(std::move(emitter));
}

} // namespace

Buildings::Block::Block(Buildings& buildings, std::uint32_t slot, std::uint32_t variant)
    : buildings(buildings), slot(slot), angle(BlockLayout::getAngle(slot)), variant(variant)
{
    const ferun::core::Vector& centre = buildings.getWorldTile().getPosition();
    position = BlockLayout::getPosition(centre, slot);
    transformation = BlockLayout::getTransformation(centre, slot);
}

void Buildings::Block::deserializeNode(const Node& node)
{
    if (node.first != "model") {
        return;
    }
    const ModelElement element = ModelElement::read(node, true);
    FeatureManager& manager = buildings.gameScene.getFeatureManager();
    const ferun::video::Mesh& mesh = manager.getMesh("Buildings/" + buildings.factionName + "/" + element.mesh);
    ferun::core::Matrix world = transformation * element.getTransformation();
    world[14] += buildings.gameScene.getGround().getHeight(ferun::core::Vector(world[12], world[13], 0, 1));
    appendMesh(buildings.modelMesh.get(), mesh, world);
}

Buildings::Buildings(Scene& scene, const world::Feature& feature, const world::BuildingsModel&)
    : GenericFeature<ferun::scene::Container>(scene, feature),
      modelMesh(scene.getVideo(), false),
      maskMesh(scene.getVideo(), true),
      random(scene.getFeatureManager().getLayoutSeed(feature.getTile()))
{
    FeatureManager& manager = scene.getFeatureManager();
    const world::Tile& tile = getWorldTile();
    const world::Faction& faction = getBuildingsFaction(tile);
    factionName = faction.getName();
    segmentMesh = &manager.getMesh("Terrain/TileSegment");
    const std::int32_t variations = std::max(faction.getBuildingVariations(), 1);
    for (std::uint32_t slot = 0; slot < blocks.size(); ++slot) {
        blocks[slot] = std::make_unique<Block>(*this, slot,
                                               static_cast<std::uint32_t>(ferun::core::Random::getInt(random, 0, variations - 1)));
    }

    model = std::make_unique<ferun::scene::SimpleModel>(&scene);
    model->setAbsoluteCoordinates(true);
    model->setMesh(&modelMesh.get());
    model->setColor(tile.getCity()->getPlayer().getColor());
    model->setMaterial(manager.getMaterial("Buildings/" + factionName + "/Buildings"));
    model->addRenderQueue("IndividualFeatures", nullptr);
    model->addRenderQueue("SimpleModelOccluders", manager.makeOccluder(*model));
    add(*model);

    groundMask = std::make_unique<MaskedGroundDecal>(scene);
    groundMask->setMesh(&maskMesh.get());
    groundMask->setMaterial(manager.getMaterial("Buildings/" + factionName + "/BuildingsGround"));
    groundMask->addRenderQueue("MaskedGroundDecals", nullptr);
    add(*groundMask);

    footprint = std::make_unique<ferun::video::Mesh>(scene.getVideo(), "");
    footprint->getVertices().getLayout().clear();
    footprint->getVertices().getLayout().addAttribute("vertexPosition", 3);
    footprint->setIndices(nullptr, false);
    updateTransformation();
}

Buildings::~Buildings()
{
    destruction.reset();
    groundMask.reset();
    model.reset();
}

const world::City& Buildings::getCity() const
{
    const world::Tile& tile = getWorldTile();
    FERUN_ASSERT(tile.getCity());
    return *tile.getCity();
}

template <class Predicate>
Buildings::Block* Buildings::pick(Predicate predicate)
{
    std::vector<Block*> candidates;
    for (const std::unique_ptr<Block>& block : blocks) {
        if (predicate(*block)) {
            candidates.push_back(block.get());
        }
    }
    if (candidates.empty()) {
        return nullptr;
    }
    return candidates[ferun::core::Random::getInt(random, std::size_t(0), candidates.size() - 1)];
}

void Buildings::refresh()
{
    const world::City& city = getCity();
    const world::Tile& tile = getWorldTile();
    FeatureManager& manager = gameScene.getFeatureManager();
    const bool live = manager.isLive();
    const bool cityTile = city.findTile() == &tile;
    std::uint32_t constructed = 0;
    for (const world::Building* building : tile.getBuildings()) {
        constructed += building->isConstructed() ? 1 : 0;
    }
    std::uint32_t target = std::min<std::uint32_t>(3 * constructed, 9);
    if (cityTile) {
        target = target > 3 ? target - 3 : 0;
    }
    // The founding tile's inner places carry only ground: its blocks stand on the outer ring.
    const auto usable = [cityTile](const Block& block) { return !cityTile || block.slot >= BlockLayout::innerCount; };

    const std::uint32_t previousCount = blockCount;
    if (blockCount < target) {
        // A faction's construction sound is optional: one that names none goes up silently.
        const std::string& sound = getBuildingsFaction(tile).getConstructSound();
        if (live && !sound.empty()) {
            Tile& sceneTile = gameScene.getTiles().get(tile.getID());
            sceneTile.playSound(sound, gameScene.getGround().getPosition(tile.getPosition()),
                                ferun::core::Vector(0, 0, 0, 1), manager.drawPitch(), true);
        }
        while (blockCount < target) {
            Block* block = pick([&usable](const Block& candidate) { return candidate.level == 0 && usable(candidate); });
            if (block == nullptr) {
                break;
            }
            block->level = 1;
            ++blockCount;
            if (live) {
                putUpDust(*block);
            }
        }
    }
    while (blockCount > target) {
        Block* block = pick([&usable](const Block& candidate) { return candidate.level > 0 && usable(candidate); });
        if (block == nullptr) {
            break;
        }
        extraLevels -= block->level - 1;
        block->level = 0;
        --blockCount;
    }

    const std::uint32_t previousLevels = extraLevels;
    const double population = static_cast<double>(city.getResources().getPopulation());
    const auto density = static_cast<std::uint32_t>(std::lround(population / 3.0 * blockCount / 9.0));
    while (extraLevels < density) {
        Block* block = pick([](const Block& candidate) { return candidate.level == 1 || candidate.level == 2; });
        if (block == nullptr) {
            break;
        }
        ++block->level;
        ++extraLevels;
    }
    while (extraLevels > density) {
        Block* block = pick([](const Block& candidate) { return candidate.level > 1; });
        if (block == nullptr) {
            break;
        }
        --block->level;
        --extraLevels;
    }
    // The first refresh lays the founding tile's inner ground even without a block.
    if (blockCount != previousCount || extraLevels != previousLevels || (cityTile && maskMesh.get().getVertices().getData().empty())) {
        build();
    }
}

void Buildings::putUpDust(const Block& block)
{
    FeatureManager& manager = gameScene.getFeatureManager();
    ferun::core::Blueprint* blueprint = manager.findBlueprint("Effects/BuildingDust");
    if (blueprint == nullptr) {
        return;
    }
    auto dust = std::make_unique<ferun::scene::SimpleParticleSystem>(&gameScene);
    dust->setBlueprint(blueprint);
    addBuildingEmitter(*dust, manager, "Effects/BuildingDustEmitter", gameScene.getGround().getPosition(block.position));
    model->add(*dust);
    dust->updateTransformation();
    gameScene.addToDeletionQueue(std::move(dust));
}

void Buildings::build()
{
    const world::City& city = getCity();
    const world::Tile& tile = getWorldTile();
    FeatureManager& manager = gameScene.getFeatureManager();
    modelMesh.clear();
    maskMesh.clear();
    footprint->getVertices().getData().clear();
    const ferun::video::Mesh& mask = manager.getMesh("BuildingsGroundMask");
    const bool cityTile = city.findTile() == &tile;
    const ferun::video::Vertices& segment = segmentMesh->getVertices();
    const std::uint32_t segmentStride = segment.getLayout().getSize();
    for (const std::unique_ptr<Block>& block : blocks) {
        if (block->level == 0 && !(cityTile && block->slot < BlockLayout::innerCount)) {
            continue;
        }
        gameScene.getGround().projectMesh(maskMesh.get(), mask, block->position, block->angle, 1.0f,
                                          TerrainSize::sampleSpacingX * std::sqrt(2.0f), false, true);
        const ferun::core::Matrix placed =
            block->transformation * ferun::core::Math::getScalingMatrix(ferun::core::Vector(0.75f, 0.75f, 0.75f, 1));
        std::vector<float>& out = footprint->getVertices().getData();
        for (std::size_t at = 0; segmentStride >= 3 && at + segmentStride <= segment.getData().size(); at += segmentStride) {
            const ferun::core::Vector point =
                placed * ferun::core::Vector(segment.getData()[at], segment.getData()[at + 1], segment.getData()[at + 2], 1);
            out.insert(out.end(), {point.x, point.y, point.z});
        }
        if (block->level > 0) {
            const std::string name = "Buildings/" + factionName + "/Buildings" + std::to_string(block->variant) + "Tier" +
                                     std::to_string(block->level - 1);
            if (ferun::core::Blueprint* blueprint = manager.findBlueprint(name)) {
                block->applyBlueprint(*blueprint);
            }
        }
    }
    modelMesh.invalidate();
    maskMesh.invalidate();

    // Plants, ruins and rocks around lay themselves out again around the new footprint: every
    // kind that keeps off footprints, whatever its category (light brush and wire weed grow
    // plants as well as brush and forests do).
    const auto follow = [&](const world::Tile& around) {
        for (const world::Feature* other : around.getFeatures()) {
            Feature* found = manager.find(other->getID());
            if (found != nullptr && found->avoidsFootprints()) {
                found->refresh();
            }
        }
    };
    follow(tile);
    for (const world::Tile* neighbor : tile.getNeighbors()) {
        if (neighbor != nullptr) {
            follow(*neighbor);
        }
    }
}

void Buildings::disappear()
{
    FeatureManager& manager = gameScene.getFeatureManager();
    // Drawn alone from here on: the mask fades with its own colour, the blocks sink.
    model->clearRenderQueues();
    model->addRenderQueue("IndividualFeatures", nullptr);
    model->addRenderQueue("SimpleModelOccluders", manager.makeOccluder(*model));
    groundMask->setUniformBufferPool(&gameScene.getVideo().getUniformBufferManager().getPool<renderqueue::GroundUniforms>());
    groundMask->clearRenderQueues();
    groundMask->addRenderQueue("IndividualMaskedGroundDecals", nullptr);
    clearUpdateQueues();
    addUpdateQueue(gameScene.getUpdateQueueManager().get("Parallel0"));

    destruction = std::make_unique<Destruction>();
    destruction->position = model->getPosition();
    destruction->dust = std::make_unique<ferun::scene::SimpleParticleSystem>(&gameScene);
    destruction->explosions = std::make_unique<ferun::scene::AnimatedParticleSystem>(&gameScene);
    if (ferun::core::Blueprint* blueprint = manager.findBlueprint("Effects/BuildingDust")) {
        destruction->dust->setBlueprint(blueprint);
    }
    if (ferun::core::Blueprint* blueprint = manager.findBlueprint("Effects/BuildingExplosions")) {
        destruction->explosions->setBlueprint(blueprint);
    }
    for (const std::unique_ptr<Block>& block : blocks) {
        if (block->level == 0) {
            continue;
        }
        const ferun::core::Vector ground = gameScene.getGround().getPosition(block->position);
        addBuildingEmitter(*destruction->dust, manager, "Effects/BuildingDustEmitter", ground);
        addBuildingEmitter(*destruction->explosions, manager, "Effects/BuildingExplosionsEmitter", ground);
    }
    add(*destruction->dust);
    add(*destruction->explosions);

    // The headquarters' death sound, when the faction's headquarters has one.
    const world::Tile& tile = getWorldTile();
    const world::UnitType* headquarters = gameScene.getWorld().getUnitTypeManager().find(factionName + "/Headquarters");
    const world::action::Action* die = headquarters != nullptr ? headquarters->getActions().getDie() : nullptr;
    if (die != nullptr && die->getData().model != nullptr && !die->getModel().sound.empty()) {
        const world::action::ActionModel& sound = die->getModel();
        std::string name = sound.sound;
        if (sound.soundCount > 1) {
            name += std::to_string(manager.drawInteger(0, static_cast<std::int32_t>(sound.soundCount) - 1));
        }
        gameScene.getTiles().get(tile.getID()).playSound(name, gameScene.getGround().getPosition(tile.getPosition()),
                                                         ferun::core::Vector(0, 0, 0, 1), manager.drawPitch(), true);
    }
}

double Buildings::getDestructionTime() const { return destruction ? destruction->time : 0.0; }

bool Buildings::isDeletable() const
{
    return !destruction ||
           (destruction->time >= 6.0 && destruction->dust->isDeletable() && destruction->explosions->isDeletable());
}

void Buildings::update(double frameTime)
{
    if (!destruction) {
        return;
    }
    destruction->time += frameTime;
    const ferun::core::Vector& start = destruction->position;
    model->setPosition(ferun::core::Vector(start.x, start.y, start.z - static_cast<float>(64.0 * destruction->time), start.w));
    model->updateTransformation();
    groundMask->setColor(ferun::core::Vector(1, 1, 1, 1 - static_cast<float>(std::min(destruction->time / 6.0, 1.0))));
}

} // namespace brennix::scene::feature
