#include "Brennix/Scene/Feature/FeatureManager.h"

#include "Brennix/Scene/Feature/FeatureFactory.h"
#include "Brennix/Scene/Scene.h"
#include "Brennix/Scene/Tile.h"
#include "Brennix/World/City/Building.h"
#include "Brennix/World/City/BuildingManager.h"
#include "Brennix/World/City/City.h"
#include "Brennix/World/City/CityManager.h"
#include "Brennix/World/Map/Feature.h"
#include "Brennix/World/Map/FeatureManager.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Parameter/WorldParameters.h"
#include "Brennix/World/Type/Map/FeatureType.h"
#include "Brennix/World/World.h"
#include "Ferun/Core/BlueprintManager.h"
#include "Ferun/Core/Exception.h"
#include "Ferun/Core/Logger.h"
#include "Ferun/Core/Random.h"
#include "Ferun/Scene/SimpleModelOccluder.h"
#include "Ferun/Video/BoundingSphere.h"
#include "Ferun/Video/BoundingVolumes.h"
#include "Ferun/Video/MaterialManager.h"
#include "Ferun/Video/Mesh.h"
#include "Ferun/Video/MeshManager.h"
#include "Ferun/Video/PipelineManager.h"
#include "Ferun/Video/Video.h"


namespace brennix::scene::feature {

FeatureManager::FeatureManager(Scene& scene)
    : factory(std::make_unique<FeatureFactory>(scene)), scene(scene)
{
    world::World& world = scene.getWorld();
    world.getBuildingManager().getListeners().add(static_cast<world::BuildingListener&>(*this));
    world.getCityManager().getListeners().add(static_cast<world::CityListener&>(*this));
    world.getFeatureManager().getListeners().add(static_cast<world::FeatureListener&>(*this));
}

FeatureManager::~FeatureManager()
{
    factory.reset();
    world::BuildingListener::clearFromListeners();
    world::CityListener::clearFromListeners();
    world::FeatureListener::clearFromListeners();
    clear();
}

void FeatureManager::clear()
{
    // The pictures of one game repeat from build to build: the visual variation starts from the
    // game's seed each time (in an engine of the scene's own, never the world's).
    {
        const std::lock_guard<std::mutex> lock(randomMutex);
        random.seed(scene.getWorld().getWorldParameters().getSeed() ^ 0x5eedf00du);
    }
    for (Feature* feature : getAll()) {
        if (feature != nullptr) {
            remove(feature->getID());
        }
    }
}

bool FeatureManager::isLive() const
{
    const world::World& world = scene.getWorld();
    return world.isLive() && !world.isSendingCreationMessages();
}

bool FeatureManager::mirrors(const world::Tile& tile) const
{
    const Tile* sceneTile = scene.getTiles().find(tile.getID());
    return sceneTile != nullptr && &sceneTile->getWorldTile() == &tile;
}

void FeatureManager::onMessage(const world::FeatureAddedMessage& message)
{
    const world::Feature& worldFeature = message.getEntity();
    // A world being generated or loaded before the scene's build announces its features to
    // nobody yet: the build's announcement makes them.
    if (!mirrors(worldFeature.getTile())) {
        return;
    }
    std::unique_ptr<Feature> built = factory->build(worldFeature);
    if (!built) {
        return;
    }
    Feature* feature = add(std::move(built));
    scene.getTiles().get(worldFeature.getTile().getID()).addComponent(*feature->getComponent(), 1, false);
    feature->refresh();
    if (isLive()) {
        feature->appear();
    }
}

void FeatureManager::onMessage(const world::FeatureUpdatedMessage& message)
{
    const world::Feature& worldFeature = message.getEntity();
    if (worldFeature.findType() == nullptr || worldFeature.getType().getModel() == nullptr ||
        (find(worldFeature.getID()) == nullptr && !mirrors(worldFeature.getTile()))) {
        return;
    }
    get(worldFeature.getID()).refresh();
}

void FeatureManager::onMessage(const world::FeatureRemovedMessage& message)
{
    const world::Feature& worldFeature = message.getEntity();
    if (worldFeature.findType() == nullptr || worldFeature.getType().getModel() == nullptr) {
        return;
    }
    std::unique_ptr<Feature> feature = remove(worldFeature.getID());
    if (!feature || !isLive()) {
        return;
    }
    feature->disappear();
    if (feature->isDeletable()) {
        return;
    }
    // The deletion list owns it from here on, through its component, which stays on its scene
    // tile until the removal effect is over: a fading block field stays drawn while it fades.
    ferun::scene::Component* component = feature.release()->getComponent();
    scene.addToDeletionQueue(std::unique_ptr<ferun::scene::Component>(component));
}

void FeatureManager::onMessage(const world::CityFoundedMessage& message) { refreshBuildings(message.getEntity()); }

void FeatureManager::onMessage(const world::CityPopulationChangedMessage& message)
{
    refreshBuildings(message.getEntity());
}

void FeatureManager::onMessage(const world::BuildingConstructedMessage& message)
{
    refreshBuildings(message.getEntity().getCity());
}

void FeatureManager::refreshBuildings(const world::City& city)
{
    for (const world::Tile* tile : city.getTiles()) {
        const world::Feature* buildingsFeature = tile->getCityFeature();
        FERUN_ASSERT(buildingsFeature);
        // A faction whose city type draws no buildings has no scene feature there, nor has a
        // tile the scene does not show yet.
        if (buildingsFeature->getType().getModel() == nullptr ||
            (find(buildingsFeature->getID()) == nullptr && !mirrors(*tile))) {
            continue;
        }
        get(buildingsFeature->getID()).refresh();
    }
}

void FeatureManager::warnOnce(const std::string& kind, const std::string& name)
{
    const std::lock_guard<std::mutex> lock(warnedMutex);
    if (warned.insert(kind + "\n" + name).second) {
        FERUN_LOG_WARNING(kind + " \"" + name + "\" does not exist.");
    }
}

ferun::core::Blueprint* FeatureManager::findBlueprint(const std::string& name)
{
    ferun::core::Blueprint* blueprint = scene.getBlueprintManager().find(name);
    if (blueprint == nullptr) {
        warnOnce("Blueprint", name);
    }
    return blueprint;
}

ferun::video::Material* FeatureManager::getMaterial(const std::string& name)
{
    ferun::video::MaterialManager& materials = scene.getVideo().getMaterialManager();
    if (ferun::video::Material* material = materials.find(name)) {
        return material;
    }
    warnOnce("Material", name);
    return materials.find("Features/Missing");
}

ferun::video::Mesh& FeatureManager::getMesh(const std::string& name) const
{
    return scene.getVideo().getMeshManager().get(name, true);
}

float FeatureManager::getRadius(const ferun::video::Mesh& mesh)
{
    const ferun::video::BoundingVolumes* volumes = mesh.getBoundingVolumes();
    if (volumes != nullptr && !volumes->getBoundingSpheres().empty() && volumes->getBoundingSpheres().front().getRadius() > 0) {
        return volumes->getBoundingSpheres().front().getRadius();
    }
    warnOnce("Bounding volume of mesh", mesh.getName());
    return 16.0f;
}

std::unique_ptr<ferun::video::Renderable> FeatureManager::makeOccluder(ferun::scene::SimpleModel& model) const
{
    auto occluder = std::make_unique<ferun::scene::SimpleModelOccluder>(model);
    occluder->setPipeline(scene.getVideo().getPipelineManager().find("FeatureOccluder"));
    return occluder;
}

float FeatureManager::drawReal(float min, float max)
{
    const std::lock_guard<std::mutex> lock(randomMutex);
    return ferun::core::Random::getReal(random, min, max);
}

double FeatureManager::drawReal(double min, double max)
{
    const std::lock_guard<std::mutex> lock(randomMutex);
    return ferun::core::Random::getReal(random, min, max);
}

std::int32_t FeatureManager::drawInteger(std::int32_t min, std::int32_t max)
{
    const std::lock_guard<std::mutex> lock(randomMutex);
    return ferun::core::Random::getInt(random, min, max);
}

std::uint32_t FeatureManager::getLayoutSeed(const world::Tile& tile) const
{
    return scene.getWorld().getWorldParameters().getSeed() + tile.getID();
}

} // namespace brennix::scene::feature
