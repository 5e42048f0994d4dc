#include "Brennix/World/World.h"

#include "Brennix/World/City/ComputerPlayers.h"
#include "Brennix/World/MapGeneration.h"
#include "Brennix/World/Action/ActionFactory.h"
#include "Brennix/World/Action/ActionManager.h"
#include "Brennix/World/Action/ActionTypeManager.h"
#include "Brennix/World/Application.h"
#include "Brennix/World/City/BuildingGroupManager.h"
#include "Brennix/World/City/BuildingManager.h"
#include "Brennix/World/Type/City/BuildingTypeManager.h"
#include "Brennix/World/City/CityManager.h"
#include "Brennix/World/Type/City/CityTypeManager.h"
#include "Brennix/World/Type/Map/Climate.h"
#include "Brennix/World/Effect/EffectFactory.h"
#include "Brennix/World/Type/Faction/Faction.h"
#include "Brennix/World/Type/Faction/FactionManager.h"
#include "Brennix/World/Map/FeatureManager.h"
#include "Brennix/World/Type/Map/FeatureTypeManager.h"
#include "Brennix/World/Type/ForEachOnPool.h"
#include "Brennix/World/Unit/ItemManager.h"
#include "Brennix/World/Type/Unit/ItemTypeManager.h"
#include "Brennix/World/Message/Events.h"
#include "Brennix/World/City/Building.h"
#include "Brennix/World/City/BuildingGroup.h"
#include "Brennix/World/City/City.h"
#include "Brennix/World/Type/ClonedEntityTypeSerializer.h"
#include "Brennix/World/Entity/Entity.h"
#include "Brennix/World/Type/EntityManagerSerialization.h"
#include "Brennix/World/Entity/EntityMessage.h"
#include "Brennix/World/Map/Feature.h"
#include "Brennix/World/Unit/Item.h"
#include "Brennix/World/Unit/Order.h"
#include "Brennix/World/SaveGame.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Type/Trait/Trait.h"
#include "Brennix/World/Unit/Unit.h"
#include "Ferun/Core/Configuration.h"
#include "Brennix/World/Notification/NotificationFactory.h"
#include "Brennix/World/Notification/NotificationManager.h"
#include "Brennix/World/Map/Pathfinder.h"
#include "Brennix/World/Player.h"
#include "Brennix/World/PlayerManager.h"
#include "Brennix/World/Map/PlayerQuests.h"
#include "Brennix/World/Serializer.h"
#include "Brennix/World/Map/TileManager.h"
#include "Brennix/World/Unit/TraitManager.h"
#include "Brennix/World/Type/Unit/TraitTypeManager.h"
#include "Brennix/World/Unit/UnitManager.h"
#include "Brennix/World/Type/Unit/UnitTypeManager.h"
#include "Brennix/World/Type/Faction/UpgradeManager.h"
#include "Brennix/World/Unit/WeaponManager.h"
#include "Brennix/World/Type/Unit/WeaponTypeManager.h"
#include "Brennix/World/Parameter/WorldParameters.h"
#include "Ferun/Core/Blueprint.h"
#include "Ferun/Core/BlueprintManager.h"
#include "Ferun/Core/Exception.h"
#include "Ferun/Core/ExceptionHandler.h"
#include "Ferun/Core/HeldWarnings.h"
#include "Ferun/Core/Language.h"
#include "Ferun/Core/Random.h"
#include "Ferun/Core/Logger.h"
#include "Ferun/Core/Packet.h"

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <exception>
#include <filesystem>
#include <functional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace brennix::world {

World::World(Application& application)
    : application(application), blueprintManager(std::make_unique<ferun::core::BlueprintManager>()),
      effectFactory(std::make_unique<EffectFactory>(*this)),
      actionFactory(std::make_unique<action::ActionFactory>(*this)), notificationFactory(std::make_unique<NotificationFactory>(*this)),
      worldParameters(std::make_unique<parameter::WorldParameters>(*this)),
      worldGenerator(MapGeneration::create(*this)),
      actionTypeManager(std::make_unique<action::ActionTypeManager>()),
      cityTypeManager(std::make_unique<CityTypeManager>(*this)),
      upgradeManager(std::make_unique<UpgradeManager>(*this)),
      traitTypeManager(std::make_unique<TraitTypeManager>(*this)),
      weaponTypeManager(std::make_unique<WeaponTypeManager>(*this)),
      buildingTypeManager(std::make_unique<BuildingTypeManager>(*this)),
      factionManager(std::make_unique<FactionManager>(*this)),
      featureTypeManager(std::make_unique<FeatureTypeManager>(*this)),
      itemTypeManager(std::make_unique<ItemTypeManager>(*this)),
      unitTypeManager(std::make_unique<UnitTypeManager>(*this)),
      questTypeManager(QuestRegistries::createTemplates()),
      actionManager(std::make_unique<action::ActionManager>(*this)),
      traitManager(std::make_unique<TraitManager>(*this)), featureManager(std::make_unique<FeatureManager>(*this)),
      cityManager(std::make_unique<CityManager>(*this)),
      buildingGroupManager(std::make_unique<BuildingGroupManager>(*this)),
      buildingManager(std::make_unique<BuildingManager>(*this)), itemManager(std::make_unique<ItemManager>(*this)),
      playerManager(std::make_unique<PlayerManager>(*this)), unitManager(std::make_unique<UnitManager>(*this)),
      weaponManager(std::make_unique<WeaponManager>(*this)),
      tileManager(std::make_unique<TileManager>(*this)), questManager(QuestRegistries::createRunning()),
      notificationManager(std::make_unique<NotificationManager>(*this)), events(std::make_unique<Events>(*this)), climate(std::make_unique<Climate>(*this))
{
    const unsigned count = std::max(1u, ferun::core::CPU::getHardwareConcurrency());
    for (unsigned index = 0; index < count; ++index) {
        pathfinders.push_back(std::make_unique<Pathfinder>(*this));
    }
    serializer = std::make_unique<Serializer>(*this);
    ai = ComputerPlayers::create(*this);
    // No turn timer until a game sets its duration.
    turnTimer.setProgressInterval(1.0);
    turnTimer.stop();
}

World::~World()
{
    // A save being written is completed before anything goes.
    if (saveThread.joinable()) {
        saveThread.join();
    }
    // The game is emptied as between two games, so every listener still registered hears the
    // removals while the whole world exists. A destructor cannot fail: what goes wrong is logged
    // and the members go all the same.
    try {
        clear(true);
    } catch (const std::exception& exception) {
        FERUN_LOG_WARNING(std::string("Error clearing the world at its end: ") + exception.what());
    }
    // The computer players' workers read the whole world: they stop before any of it goes.
    ai.reset();
    // Entities first, while the types, templates and the update list they refer to exist. The
    // world is no longer live, so nothing detaches or announces itself on the way out; tiles go
    // last, after the features that take themselves off them.
    live = false;
    ++temporaryScopes;
    temporaryObjects.clear();
    --temporaryScopes;
    threadPool.reset();
    pathfinders.clear();
    notificationManager.reset();
    unitManager.reset();
    // Units take their weapons out as they go; what is left (a replica's) goes after them.
    weaponManager.reset();
    itemManager.reset();
    buildingManager.reset();
    buildingGroupManager.reset();
    cityManager.reset();
    featureManager.reset();
    traitManager.reset();
    tileManager.reset();
    // Players are actors: their actions go back to the action manager, which goes last.
    playerManager.reset();
    actionManager.reset();
}

void World::initializePathfinders()
{
    for (const auto& pathfinder : pathfinders) {
        pathfinder->initialize();
    }
}

Pathfinder& World::getPathfinder() const
{
    Pathfinder* worker = ai != nullptr ? ai->findWorkerPathfinder() : nullptr;
    return worker != nullptr ? *worker : *pathfinders.front();
}

void World::setAIWorkers(std::size_t workers)
{
    ai.reset();
    ai = ComputerPlayers::create(*this, std::max<std::size_t>(workers, 1));
    if (live) {
        ai->initialize();
    }
}

ferun::core::ThreadPool& World::getThreadPool()
{
    if (threadPool == nullptr) {
        threadPool = std::make_unique<ferun::core::ThreadPool>(pathfinders.size());
    }
    return *threadPool;
}

ferun::core::ThreadPool& World::getResourcePool(std::size_t index)
{
    FERUN_ASSERT(index < 2);
    // Both at once: the main thread asks for the first before any job can ask for the second.
    if (resourcePools[0] == nullptr || resourcePools[1] == nullptr) {
        const std::size_t threads = resourceThreads != 0 ? resourceThreads : ferun::core::CPU::getHardwareConcurrency();
        for (std::unique_ptr<ferun::core::ThreadPool>& pool : resourcePools) {
            if (pool == nullptr) {
                pool = std::make_unique<ferun::core::ThreadPool>(std::max<std::size_t>(threads, 1));
            }
        }
    }
    return *resourcePools[index];
}

void World::setResourceThreads(std::size_t threads)
{
    resourceThreads = std::max<std::size_t>(threads, 1);
    resourcePools[0].reset();
    resourcePools[1].reset();
}

Player& World::getControlledPlayer() const { return playerManager->get(controllerID); }

Player* World::findControlledPlayer() const { return playerManager->find(controllerID); }

void World::setControlledPlayer(Player* player) { controllerID = player != nullptr ? player->getID() : 0xFFFFFFFF; }

int World::getSerializerPass() const { return serializer->getPass(); }

const ferun::core::Version& World::getSerializerVersion() const { return serializer->getVersion(); }

void World::setSerializerState(int pass, const ferun::core::Version& version)
{
    serializer->setPass(pass);
    serializer->setVersion(version);
}

ferun::core::Language& World::getLanguage() const { return application.getLanguage(); }

ferun::core::Configuration& World::getConfiguration() const { return application.getConfiguration(); }

void World::addDataDirectory(const std::filesystem::path& directory)
{
    blueprintManager->addDirectory(directory / "Blueprints");
    cityTypeManager->addDataDirectory(directory);
    upgradeManager->addDataDirectory(directory);
    traitTypeManager->addDataDirectory(directory);
    weaponTypeManager->addDataDirectory(directory);
    buildingTypeManager->addDataDirectory(directory);
    factionManager->addDataDirectory(directory);
    featureTypeManager->addDataDirectory(directory);
    itemTypeManager->addDataDirectory(directory);
    unitTypeManager->addDataDirectory(directory);
}

namespace {

// A registry's resources in name order, for its share of the data checksum. Each name is asked
// once (it comes as a copy), not twice per comparison; names are unique.
template <typename Manager>
std::vector<const ferun::core::Resource*> byName(const Manager& manager)
{
    using Resource = std::remove_pointer_t<typename std::decay_t<decltype(manager.getAll())>::value_type>;
    std::vector<std::pair<std::string, const Resource*>> named;
    named.reserve(manager.getAll().size());
    for (const Resource* resource : manager.getAll()) {
        named.emplace_back(resource->getName(), resource);
    }
    std::sort(named.begin(), named.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<const ferun::core::Resource*> sorted;
    sorted.reserve(named.size());
    for (const auto& entry : named) {
        sorted.push_back(entry.second);
    }
    return sorted;
}

// One registry's part of the world's data load, without its type: its types are loaded, their
// shown names looked up and its list sorted by the world's passes over all registries at once.
struct RegistryLoad {
    template <typename Manager>
    explicit RegistryLoad(Manager& manager)
        : registry(&manager), count(manager.getAll().size()),
          start([](void* registry) { static_cast<Manager*>(registry)->startLoad(); }),
          loadOne([](void* registry, std::size_t index) {
              auto& manager = *static_cast<Manager*>(registry);
              manager.loadOne(manager.getAll()[index]);
          }),
          finish([](void* registry) { static_cast<Manager*>(registry)->finishLoad(); }),
          shownName([](const void* registry, std::size_t index) {
              return static_cast<const Manager*>(registry)->getAll()[index]->getLocalizedName();
          }),
          sort([](void* registry, std::vector<std::string> shownNames) {
              static_cast<Manager*>(registry)->sortByShownNames(std::move(shownNames));
          })
    {
    }

    void* registry;
    std::size_t count;
    void (*start)(void*);
    void (*loadOne)(void*, std::size_t);
    void (*finish)(void*);
    std::string (*shownName)(const void*, std::size_t);
    void (*sort)(void*, std::vector<std::string>);
};

// One step for every type of the registries, in the registries' order and each registry's list
// order: the registry and the type's place in its list.
std::vector<std::pair<std::size_t, std::size_t>> listSteps(const std::vector<RegistryLoad>& registries)
{
    std::vector<std::pair<std::size_t, std::size_t>> steps;
    for (std::size_t registry = 0; registry < registries.size(); ++registry) {
        for (std::size_t index = 0; index < registries[registry].count; ++index) {
            steps.emplace_back(registry, index);
        }
    }
    return steps;
}

// Runs step(index) for every index below count on up to that many workers of the shared pool
// (in order on the calling thread for fewer than two), while the calling thread runs beside()
// (first, on one thread). The warnings of each call are held and then written in the indices'
// order, after those of beside(), so the log is that of the loop on one thread whatever worker
// ran what. A failing call stops no other; its exception is kept in its place of the list
// returned. beside() counts as coming first: when it fails, its failure reaches the caller once
// all calls have returned, and the calls count as never made (their warnings are dropped).
template <typename Step, typename Beside>
std::vector<std::exception_ptr> runHoldingWarnings(std::size_t count, std::size_t workers, Step step, Beside beside)
{
    std::vector<std::exception_ptr> failures(count);
    // The first list is beside()'s, then one for each step.
    std::vector<ferun::core::HeldWarnings> warnings(count + 1);
    const auto run = [&](std::size_t index) {
        const ferun::core::HeldWarnings::Scope hold(warnings[index + 1]);
        try {
            step(index);
        } catch (...) {
            failures[index] = std::current_exception();
        }
    };
    std::exception_ptr besideFailure;
    const auto runBeside = [&] {
        const ferun::core::HeldWarnings::Scope hold(warnings[0]);
        try {
            beside();
        } catch (...) {
            besideFailure = std::current_exception();
        }
    };
    if (workers < 2 || count < 2) {
        runBeside();
        for (std::size_t index = 0; index < count && !besideFailure; ++index) {
            run(index);
        }
    } else {
        ferun::core::ThreadPool::getShared().forEach(count, workers, run, runBeside);
    }
    if (besideFailure) {
        warnings[0].write();
        std::rethrow_exception(besideFailure);
    }
    ferun::core::HeldWarnings::write(warnings);
    return failures;
}

} // namespace

void World::computeDataChecksum(unsigned threads)
{
    dataLoaded = false;
    // The whole stage runs on the engine's shared pool, whose workers outlive it. Below a few
    // dozen files per worker, waking the workers costs more than they save (the base data alone
    // loads in a few milliseconds on one thread), so small data loads on the calling thread.
    const std::size_t files = blueprintManager->getAll().size() + cityTypeManager->getAll().size() +
                              upgradeManager->getAll().size() + traitTypeManager->getAll().size() +
                              weaponTypeManager->getAll().size() + buildingTypeManager->getAll().size() +
                              factionManager->getAll().size() + featureTypeManager->getAll().size() +
                              itemTypeManager->getAll().size() + unitTypeManager->getAll().size();
    constexpr std::size_t filesPerWorker = 32;
    const std::size_t workers = std::min<std::size_t>(threads, files / filesPerWorker);

    {
        const auto blueprints = blueprintManager->getAll();
        blueprintManager->setTotal(static_cast<std::uint32_t>(blueprints.size()));
        // A few blueprints load faster on the calling thread than the workers wake.
        const std::size_t blueprintWorkers = std::min(workers, blueprints.size() / filesPerWorker);
        forEachOnPool(blueprints, blueprintWorkers, [this](ferun::core::Blueprint* blueprint) {
            blueprint->load();
            blueprintManager->advance();
        });
        blueprintManager->publish();
    }

    // A registry without its blueprint keeps its defaults, as the language does without its:
    // the warning names what is missing and loading goes on.
    const auto blueprint = [this](const char* name) -> ferun::core::Blueprint* {
        if (blueprintManager->getFallbackName().empty() && blueprintManager->find(name) == nullptr) {
            FERUN_LOG_WARNING(std::string("Blueprint \"") + name + "\" not found.");
            return nullptr;
        }
        return &blueprintManager->get(name, true);
    };
    buildingTypeManager->setBlueprint(blueprint("BuildingTypeManager"));
    cityTypeManager->setBlueprint(blueprint("CityTypeManager"));
    factionManager->setBlueprint(blueprint("FactionManager"));
    featureTypeManager->setBlueprint(blueprint("FeatureTypeManager"));
    itemTypeManager->setBlueprint(blueprint("ItemTypeManager"));
    worldParameters->setBlueprint(blueprint("WorldParameters"));
    traitTypeManager->setBlueprint(blueprint("TraitTypeManager"));
    unitTypeManager->setBlueprint(blueprint("UnitTypeManager"));
    upgradeManager->setBlueprint(blueprint("UpgradeManager"));
    weaponTypeManager->setBlueprint(blueprint("WeaponTypeManager"));

    // Every registry holds all its names from the scan of the data directories on, and loading
    // adds none: published now, the look-ups the types make of each other while they load (an
    // upgrade's required upgrades, a trait's traits) take no lock. A registry that changed
    // meanwhile would answer under its lock again, with the same answers.
    cityTypeManager->publish();
    upgradeManager->publish();
    traitTypeManager->publish();
    weaponTypeManager->publish();
    buildingTypeManager->publish();
    factionManager->publish();
    featureTypeManager->publish();
    itemTypeManager->publish();
    unitTypeManager->publish();

    // The registries in their load order. A type reads of the others only what the scan made
    // (names, the objects' places), never what their loads fill in, so the types of all
    // registries load in one pass over the pool: the small registries no longer wait, each on
    // its own few workers, for the large ones before them. Their warnings reach the log as a load
    // of one registry after another on one thread writes them, and so does the first failure:
    // the registries before the failing one finish, and it and those after it do not count as
    // loaded.
    std::vector<RegistryLoad> registries{RegistryLoad(*cityTypeManager),     RegistryLoad(*upgradeManager),
                                         RegistryLoad(*traitTypeManager),    RegistryLoad(*weaponTypeManager),
                                         RegistryLoad(*buildingTypeManager), RegistryLoad(*factionManager),
                                         RegistryLoad(*featureTypeManager),  RegistryLoad(*itemTypeManager),
                                         RegistryLoad(*unitTypeManager)};
    const std::vector<std::pair<std::size_t, std::size_t>> steps = listSteps(registries);
    for (const RegistryLoad& registry : registries) {
        registry.start(registry.registry);
    }
    // Beside the load, the calling thread puts each registry's resources in name order for the
    // data checksum: the names are the scan's, which the loads leave as they are.
    std::vector<std::vector<const ferun::core::Resource*>> lists(10);
    const auto listByName = [&] {
        lists[0] = byName(*blueprintManager);
        lists[1] = byName(*cityTypeManager);
        lists[2] = byName(*upgradeManager);
        lists[3] = byName(*traitTypeManager);
        lists[4] = byName(*weaponTypeManager);
        lists[5] = byName(*buildingTypeManager);
        lists[6] = byName(*factionManager);
        lists[7] = byName(*featureTypeManager);
        lists[8] = byName(*itemTypeManager);
        lists[9] = byName(*unitTypeManager);
    };
    {
        // On one thread the load stops at the first failure, as loading one registry after
        // another did; on many, the types of the registries after a failing one are passed over
        // once the failure is known.
        std::atomic<std::size_t> failedRegistry{registries.size()};
        const std::vector<std::exception_ptr> failures =
            runHoldingWarnings(steps.size(), workers, [&](std::size_t step) {
                const auto [registry, index] = steps[step];
                const std::size_t failedBefore = failedRegistry.load(std::memory_order_relaxed);
                if (failedBefore < registries.size() && (workers < 2 || registry > failedBefore)) {
                    return;
                }
                try {
                    registries[registry].loadOne(registries[registry].registry, index);
                } catch (...) {
                    std::size_t failed = failedRegistry.load(std::memory_order_relaxed);
                    while (registry < failed && !failedRegistry.compare_exchange_weak(failed, registry)) {
                    }
                    throw;
                }
            }, listByName);
        // The registries before the failing one finish first, as they did when each loaded
        // before the next (their checks may fail first).
        std::size_t step = 0;
        for (std::size_t registry = 0; registry < registries.size(); ++registry) {
            for (std::size_t index = 0; index < registries[registry].count; ++index, ++step) {
                if (failures[step]) {
                    for (std::size_t before = 0; before < registry; ++before) {
                        registries[before].finish(registries[before].registry);
                    }
                    std::rethrow_exception(failures[step]);
                }
            }
        }
    }

    // The lists sorted for display. Every shown name is looked up once, in a pass over the pool
    // whose warnings (a missing text) are written in the order the sorts on one thread asked for
    // the names, while the calling thread finishes the registries in order (their checks across
    // types; the first that fails ends the load, and the registries from it on do not count as
    // loaded). Then each registry's sort runs as a step of its own, and beside them the calling
    // thread computes the data checksum: every resource's checksum combined in name order within
    // each registry and in the registries' order.
    std::vector<std::vector<std::string>> shownNames(registries.size());
    for (std::size_t registry = 0; registry < registries.size(); ++registry) {
        shownNames[registry].resize(registries[registry].count);
    }
    {
        const std::vector<std::exception_ptr> failures = runHoldingWarnings(
            steps.size(), workers,
            [&](std::size_t step) {
                const auto [registry, index] = steps[step];
                shownNames[registry][index] = registries[registry].shownName(registries[registry].registry, index);
            },
            [&] {
                for (const RegistryLoad& registry : registries) {
                    registry.finish(registry.registry);
                }
            });
        for (const std::exception_ptr& failure : failures) {
            if (failure) {
                std::rethrow_exception(failure);
            }
        }
    }
    ferun::core::CRC32 checksum;
    {
        std::vector<std::function<void()>> sorts{
            [&] { blueprintManager->sort([](const auto* a, const auto* b) { return a->getName() < b->getName(); }); }};
        for (std::size_t registry = 0; registry < registries.size(); ++registry) {
            sorts.emplace_back([&, registry] {
                registries[registry].sort(registries[registry].registry, std::move(shownNames[registry]));
            });
        }
        // The action and quest registries the types filled while they loaded are only read from
        // here on, by the computer players' agents on many threads at once: published, their
        // lookups by name take no lock.
        const auto combine = [&] {
            for (const std::vector<const ferun::core::Resource*>& list : lists) {
                for (const ferun::core::Resource* resource : list) {
                    checksum.combine(resource->getChecksum());
                }
            }
            actionTypeManager->publish();
            QuestRegistries::publish(*questTypeManager);
        };
        if (workers < 2) {
            combine();
            for (std::function<void()>& sort : sorts) {
                sort();
            }
        } else {
            ferun::core::ThreadPool::getShared().forEach(
                sorts.size(), workers, [&](std::size_t index) { sorts[index](); }, combine);
        }
    }
    dataChecksum = checksum.value();
    ferun::core::logger.log("World data checksum: " + std::to_string(dataChecksum));
    dataLoaded = true;
}

void World::processManagerTurnSteps(Player& player)
{
    const bool firstTurn = worldParameters->getTurn() <= 1;
    featureManager->processTurn(player);
    if (!firstTurn) {
        unitManager->processTurn(player);
        buildingManager->processTurn();
        buildingGroupManager->processTurn(player);
        cityManager->processTurn(player);
    }
    traitManager->processTurn(player);
    if (!firstTurn) {
        itemManager->processTurn(player);
    }
}

void World::updateManagers()
{
    actionManager->update(0.0);
    traitManager->update(0.0);
    featureManager->update(0.0);
    cityManager->update(0.0);
    buildingGroupManager->update(0.0);
    buildingManager->update(0.0);
    itemManager->update(0.0);
    unitManager->update(0.0);
    weaponManager->update(0.0);
    notificationManager->update(0.0);
}


void World::rebuildUpdateList()
{
    updateList.clear();
    updatePosition = 0;
    markedPosition = 0;
    appendUpdatables(*tileManager, updateList);
    appendUpdatables(*actionManager, updateList);
    appendUpdatables(*featureManager, updateList);
    appendUpdatables(*cityManager, updateList);
    std::vector<ferun::core::Updatable*> units;
    unitManager->collectUpdatables(units);
    for (ferun::core::Updatable* unit : units) {
        UpdateEntry entry;
        entry.updatable = unit;
        updateList.push_back(entry);
    }
    appendUpdatables(*itemManager, updateList);
    appendUpdatables(*traitManager, updateList);
    appendUpdatables(*buildingManager, updateList);
    appendUpdatables(*buildingGroupManager, updateList);
    QuestRegistries::appendUpdatables(*questManager, updateList);
    appendUpdatables(*playerManager, updateList);
    appendUpdatables(*notificationManager, updateList);
    appendUpdatables(*weaponManager, updateList);
}

void World::update(double elapsedTime)
{
    reportSaveOutcome(true);
    // While the scene's thread announces the entities, the frame is skipped rather than waited
    // for: the load screen keeps drawing.
    const std::unique_lock<std::mutex> creation(creationMutex, std::try_to_lock);
    if (!creation.owns_lock() || !live || !updatesEnabled) {
        return;
    }
    if (turnTimer.isRunning()) {
        turnTimer.update(elapsedTime);
    }
    if (!authoritative) {
        return;
    }
    // While the computer players think, the world stands still for them.
    ai->update(elapsedTime);
    if (ai->isRunning()) {
        return;
    }
    // Decided before the pass: what the pass changes counts at the next one.
    const bool mayEnd = turnTimer.isTriggered() || playerManager->isTurnGroupDone();
    turnEndWatch.addFrameTime(elapsedTime);
    if (!runUpdatePass(elapsedTime)) {
        return;
    }
    if (!mayEnd) {
        turnEndWatch.reset();
        return;
    }
    if (isAnyActorBusy()) {
        endOfTurnCounter = 0;
        // A turn that never ends is named in the log; it is not ended by force.
        turnEndWatch.observeBusy(*this);
        return;
    }
    turnEndWatch.reset();
    // The second qualifying pass in a row ends the group: one pass lets the orders given in
    // the last frame of the turn settle.
    if (endOfTurnCounter < 1) {
        ++endOfTurnCounter;
        return;
    }
    playerManager->endTurn();
    endOfTurnCounter = 0;
}

namespace {

// The next entity of a marked entry, from the id at position on, that has something to do: its
// mark up, there when the list was made and its flag up. Marks passed over whose entity has
// nothing to do (or is gone) are lowered; an entity that joined since keeps its mark for the
// next pass. Null when none is left below the entry's end.
template <typename Entry>
Entity* findRaisedEntity(const Entry& entry, std::uint32_t& position)
{
    for (;; ++position) {
        position = entry.marks->findMarked(position, entry.end);
        if (position >= entry.end) {
            return nullptr;
        }
        std::uint8_t& mark = entry.marks->at(position);
        if ((mark & UpdateMarks::joined) != 0) {
            continue;
        }
        Entity* entity = entry.find(entry.manager, position);
        if (entity != nullptr && entity->isUpdated()) {
            return entity;
        }
        mark = 0;
    }
}

} // namespace

bool World::runUpdatePass(double elapsedTime)
{
    constexpr std::size_t runLookahead = 8;
    constexpr std::uintptr_t cacheLine = 64;
    std::unique_lock<std::mutex> lock(updateMutex);
    if (updateList.empty()) {
        rebuildUpdateList();
    }
    const auto start = std::chrono::steady_clock::now();
    std::chrono::nanoseconds budget = updateBudget;
    if (elapsedTime > fluentFrame) {
        // Bounded by the pass itself: a frame after hours asleep at most finishes it.
        budget += std::chrono::duration_cast<std::chrono::nanoseconds>(
            std::chrono::duration<double>(std::min(elapsedTime - fluentFrame, 3600.0) / 4.0));
    }
    // Most entries take well under the time of a clock read: it is read before the second
    // entry that runs in the frame and then before every fourth.
    constexpr std::uint32_t entriesPerClockRead = 4;
    std::uint32_t ran = 0;
    for (;; ++ran) {
        // Entries with nothing to do are passed over under the lock: an entity destroyed since
        // the list was made, and the entities of a marked entry whose flags are down.
        Entity* marked = nullptr;
        while (updatePosition < updateList.size()) {
            const UpdateEntry& next = updateList[updatePosition];
            if (next.marks != nullptr) {
                marked = findRaisedEntity(next, markedPosition);
                if (marked != nullptr) {
                    break;
                }
                ++updatePosition;
                markedPosition = 0;
                continue;
            }
            // An entry that runs is most often a unit, whose update reads fields spread over the
            // whole object (its flag, its order state, its pending reactions): the lines of a
            // unit's size at the entry some places ahead are asked for early.
            if (updatePosition + runLookahead < updateList.size() && updateList[updatePosition + runLookahead].marks == nullptr &&
                updateList[updatePosition + runLookahead].updatable != nullptr) {
                const auto object = reinterpret_cast<std::uintptr_t>(updateList[updatePosition + runLookahead].updatable);
                for (std::uintptr_t line = object & ~(cacheLine - 1); line < object + sizeof(Unit); line += cacheLine) {
                    __builtin_prefetch(reinterpret_cast<const void*>(line));
                }
            }
            if (next.updatable != nullptr) {
                break;
            }
            ++updatePosition;
        }
        if (updatePosition >= updateList.size()) {
            updateList.clear();
            updatePosition = 0;
            markedPosition = 0;
            return true;
        }
        // Every frame moves the pass on by at least one entry, and runs at most three entries
        // past its budget.
        if (ran % entriesPerClockRead == 1 && std::chrono::steady_clock::now() - start > budget) {
            return false;
        }
        // The entry is taken and the position moved on before it runs: an entry that destroys
        // itself or later ones during its update clears only what is still ahead. A marked
        // entity's mark goes down first, so a flag it raises again waits for the next pass.
        ferun::core::Updatable* entry = nullptr;
        if (marked != nullptr) {
            updateList[updatePosition].marks->at(markedPosition++) = 0;
            entry = marked;
        } else {
            entry = updateList[updatePosition++].updatable;
        }
        lock.unlock();
        entry->update(elapsedTime);
        lock.lock();
    }
}

bool World::isAnyActorBusy() const
{
    bool busy = false;
    const auto test = [&busy](const Actor& actor) { busy = busy || actor.isBusy(); };
    buildingGroupManager->forEach(test);
    cityManager->forEach(test);
    playerManager->forEach(test);
    unitManager->forEach(test);
    return busy;
}

bool World::isBusy() const
{
    {
        std::lock_guard<std::mutex> lock(updateMutex);
        if (!updateList.empty()) {
            return true;
        }
    }
    return isAnyActorBusy();
}

namespace {

// While a game's map is made or a game is loaded, a crash ends the program through the
// application's step (which switches the mods off). The guard puts the engine's own back when
// the work returns or a caller catches its failure; an exception nobody catches ends the
// program before any unwinding, with the application's step still in place.
class GameCrashGuard {
public:
    explicit GameCrashGuard(const Application& application)
    {
        std::function<void()> terminate = application.getGameCrashTerminateFunction();
        if (terminate) {
            ferun::core::ExceptionHandler::setTerminateFunction(std::move(terminate));
            installed = true;
        }
    }
    GameCrashGuard(const GameCrashGuard&) = delete;
    GameCrashGuard& operator=(const GameCrashGuard&) = delete;
    ~GameCrashGuard()
    {
        if (installed) {
            ferun::core::ExceptionHandler::resetTerminateFunction();
        }
    }

private:
    bool installed = false;
};

// A faction for a "Random" seat: playable and not auxiliary; with duplicates avoided, only the
// ones fewest players have. Candidates are walked in the faction list's order.
const Faction& drawFaction(const World& world)
{
    std::vector<const Faction*> candidates;
    for (const Faction* faction : world.getFactionManager().getAll()) {
        if (faction != nullptr && faction->isPlayable() && !faction->isAuxiliary() &&
            std::find(candidates.begin(), candidates.end(), faction) == candidates.end()) {
            candidates.push_back(faction);
        }
    }
    if (world.getWorldParameters().avoidDuplicateRandomFactions && !candidates.empty()) {
        std::vector<std::size_t> counts;
        for (const Faction* candidate : candidates) {
            std::size_t count = 0;
            world.getPlayerManager().forEach([&count, candidate](const Player& player) {
                count += player.findFaction() == candidate ? 1 : 0;
            });
            counts.push_back(count);
        }
        const std::size_t minimum = *std::min_element(counts.begin(), counts.end());
        std::vector<const Faction*> fewest;
        for (std::size_t index = 0; index < candidates.size(); ++index) {
            if (counts[index] == minimum) {
                fewest.push_back(candidates[index]);
            }
        }
        candidates = fewest;
    }
    const std::int32_t total = static_cast<std::int32_t>(candidates.size()) * 100;
    if (total == 0) {
        FERUN_THROW(ferun::core::Exception::makeAssertionText("faction"));
    }
    const std::int32_t drawn = ferun::core::Random::getInt(0, total - 1);
    return *candidates[static_cast<std::size_t>(drawn / 100)];
}

// A seat's colour is chosen with its name; a seat without either has none yet.
bool hasNoColor(const Player& player)
{
    return player.getColorName().empty() || player.getColor() == ferun::core::Vector(-1.0f, -1.0f, -1.0f, -1.0f);
}

} // namespace

std::string World::create()
{
    ferun::core::logger.log("Creating world ...");
    ferun::core::logger.log("Seed: " + std::to_string(worldParameters->getSeed()));
    clear(false);
    controllerID = 0;
    // Random seats' factions, computer names and colours come from the game's seed too, so one
    // seed gives one game from its first byte.
    ferun::core::Random::seed(worldParameters->getSeed());

    // What the lobby chose, for a refused game to give back: a seat still "Random", still
    // without a colour, still called by the computers' generic name.
    std::vector<SeatChoice> choices;
    playerManager->forEach([&choices](Player& player) {
        choices.push_back({&player, player.findFaction(), player.getName(), player.getColor(), player.getColorName()});
    });

    const Faction* random = factionManager->find("Random");
    playerManager->forEach([this, random](Player& player) {
        if (random != nullptr && player.findFaction() == random) {
            player.setFaction(&drawFaction(*this));
        }
        player.chooseComputerName();
        if (hasNoColor(player)) {
            const std::vector<FactionManager::Color> available = playerManager->getAvailableColors(&player);
            if (available.empty()) {
                FERUN_THROW(ferun::core::Exception::makeAssertionText("!availableColors.empty()"));
            }
            const FactionManager::Color& color =
                available[ferun::core::Random::getInt(std::size_t{0}, available.size() - 1)];
            player.setColor(color.color);
            player.setColorName(color.name);
        }
    });

    {
        const GameCrashGuard guard(application);
        worldGenerator->generate();
    }
    if (const Player* unplaced = worldGenerator->findPlayerWithoutStart()) {
        const std::string name = unplaced->getName();
        FERUN_LOG_WARNING("World not created: no start tile for player " + std::to_string(unplaced->getID()) + " \"" +
                          name + "\".");
        refuseCreation(choices);
        std::string reason = getLanguage().get("Messages/NoStartTile", true);
        if (const std::size_t at = reason.find("%1%"); at != std::string::npos) {
            reason.replace(at, 3, name);
        }
        return reason;
    }
    ai->initialize();

    playerManager->forEach([](Player& player) {
        player.initialize();
        player.invalidateAllPlayersVisibility();
        player.setResourcesChanged(true);
    });
    events->initialize();
    worldParameters->setTurn(1);
    getListeners().send(WorldParametersUpdatedMessage(*this));
    resetTurnTimer();
    live = true;
    getListeners().send(WorldCreatedMessage(*this));
    getListeners().send(TurnTimerUpdatedMessage(*this));
    ferun::core::logger.log("World created.");
    return {};
}

void World::refuseCreation(const std::vector<SeatChoice>& choices)
{
    clear(false);
    // The generator's neutral player goes with its map: the next creation makes its own.
    std::vector<std::uint32_t> neutral;
    playerManager->forEach([&neutral](const Player& player) {
        if (player.isNeutral()) {
            neutral.push_back(player.getID());
        }
    });
    for (const std::uint32_t id : neutral) {
        playerManager->getListeners().send(PlayerRemovedMessage(playerManager->get(id), *this));
        playerManager->take(id);
    }
    for (const SeatChoice& choice : choices) {
        choice.player->setFaction(choice.faction);
        choice.player->setName(choice.name);
        choice.player->setColor(choice.color);
        choice.player->setColorName(choice.colorName);
        playerManager->getListeners().send(PlayerUpdatedMessage(*choice.player, *this));
    }
}

void World::startTurn()
{
    getListeners().send(TurnStartedMessage(*this));
    ferun::core::logger.log("Turn " + std::to_string(worldParameters->getTurn()) + "." +
                            std::to_string(static_cast<std::uint32_t>(playerManager->getCurrentTurnGroup())) + " started.");
}

void World::resetTurnTimer()
{
    turnTimer.stop();
    turnTimer.setDuration(worldParameters->getTurnTimerDuration());
    if (turnTimer.getDuration() != 0.0) {
        turnTimer.reset();
        turnTimer.start();
        getListeners().send(TurnTimerUpdatedMessage(*this));
    }
}

void World::stopTurnTimer()
{
    if (turnTimer.getDuration() == 0.0) {
        return;
    }
    turnTimer.stop();
    turnTimer.setRemainingTime(0.0);
    getListeners().send(TurnTimerUpdatedMessage(*this));
}

void World::pauseTurnTimer()
{
    turnTimer.stop();
    getListeners().send(TurnTimerUpdatedMessage(*this));
}

void World::unpauseTurnTimer()
{
    turnTimer.start();
    getListeners().send(TurnTimerUpdatedMessage(*this));
}

ferun::core::Vector World::getMapExtent() const
{
    const ferun::core::Vector& dimension = worldParameters->getSizes().getActive().getDimension();
    return {dimension.x * 256.0f + 128.0f, dimension.y * 222.0f, 0.0f, 1.0f};
}

void World::clear(bool full)
{
    // Before the lock: a scene build waiting for it to announce the entities finishes that step.
    application.onWorldClearing();
    const std::lock_guard<std::mutex> creation(creationMutex);
    ai->clear();
    {
        std::lock_guard<std::mutex> lock(updateMutex);
        updateList.clear();
        updatePosition = 0;
        markedPosition = 0;
    }
    endOfTurnCounter = 0;
    turnEndWatch.reset();
    loadedFromSave = false;
    updatesEnabled = true;

    // Objectives stop hearing the world before its removals reach them.
    playerManager->forEach([](Player& player) { player.getPlayerQuests().removeFromListeners(); });
    // Every removal is announced while the whole game still exists.
    clearing = true;
    itemManager->announceAll();
    unitManager->announceAll();
    buildingManager->announceAll();
    buildingGroupManager->announceAll();
    cityManager->announceAll();
    featureManager->announceAll();
    tileManager->announceAll();
    if (full) {
        QuestRegistries::announceAll(*questManager);
        playerManager->announceAll();
    }
    // From here on nothing announces itself or joins the update list.
    live = false;
    clearing = false;

    worldParameters->setTurn(0);
    playerManager->setCurrentTurnGroup(0);
    events->clear();

    // Owners before what they hold, as at destruction: units take their traits and weapons
    // along, tiles go after the features that leave them.
    notificationManager->clearEntities();
    unitManager->clearEntities();
    weaponManager->clearEntities();
    itemManager->clearEntities();
    buildingManager->clearEntities();
    buildingGroupManager->clearEntities();
    cityManager->clearEntities();
    featureManager->clearEntities();
    traitManager->clearEntities();
    // The kept players point at none of the map any more.
    playerManager->forEach([](Player& player) { player.forgetMap(); });
    tileManager->clearEntities();
    if (full) {
        QuestRegistries::clearEntities(*questManager);
        playerManager->clearEntities();
        actionManager->clearEntities();
    }
    getListeners().send(WorldDestroyedMessage(*this));
}

std::size_t World::getPendingUpdateCount() const
{
    std::lock_guard<std::mutex> lock(updateMutex);
    // A marked entry counts the ids it has still to reach.
    std::size_t pending = 0;
    for (std::size_t position = updatePosition; position < updateList.size(); ++position) {
        const UpdateEntry& entry = updateList[position];
        if (entry.marks == nullptr) {
            ++pending;
        } else {
            pending += entry.end - (position == updatePosition ? markedPosition : 0);
        }
    }
    return pending;
}

void World::parkTemporary(std::unique_ptr<ferun::core::Updatable> object)
{
    std::lock_guard<std::mutex> lock(temporaryMutex);
    temporaryObjects.push_back(std::move(object));
}

void World::closeTemporaryScope()
{
    std::vector<std::unique_ptr<ferun::core::Updatable>> released;
    {
        // The last scope to close frees what the previews parked; a scope opened meanwhile
        // keeps it.
        std::lock_guard<std::mutex> lock(temporaryMutex);
        if (--temporaryScopes == 0) {
            released.swap(temporaryObjects);
        }
    }
    // Freed outside the lock; a parked object is a temporary, whose destructor must not reach
    // the update list, so it goes inside a scope of its own.
    if (!released.empty()) {
        ++temporaryScopes;
        released.clear();
        --temporaryScopes;
    }
}

void World::addUpdatable(ferun::core::Updatable* updatable)
{
    std::lock_guard<std::mutex> lock(updateMutex);
    UpdateEntry entry;
    entry.updatable = updatable;
    updateList.push_back(entry);
}

void leaveUpdateList(World& world, ferun::core::Updatable* updatable)
{
    if (!world.isTemporary()) {
        world.removeUpdatable(updatable);
    }
}

void World::removeUpdatable(ferun::core::Updatable* updatable)
{
    std::lock_guard<std::mutex> lock(updateMutex);
    const auto found = std::find_if(updateList.begin() + static_cast<std::ptrdiff_t>(updatePosition), updateList.end(),
                                    [updatable](const UpdateEntry& entry) { return entry.updatable == updatable; });
    if (found != updateList.end()) {
        found->updatable = nullptr;
    }
}

namespace {

// From here on a save holds the player manager's turn-processing flag.
const ferun::core::Version& turnProcessingVersion()
{
    static const ferun::core::Version version("1.10.1");
    return version;
}

// From here on a save holds the whole state of the game's random engine.
const ferun::core::Version& randomStateVersion()
{
    static const ferun::core::Version version("1.14.3");
    return version;
}

// A seed for an older save's engine from its game's seed and turn, so its draws depend on the
// game alone and not on what the loading program drew before (a finalising mix, so nearby
// seeds and turns give unrelated streams).
std::uint32_t mixSeedAndTurn(std::uint32_t seed, std::uint32_t turn)
{
    std::uint64_t value = ((std::uint64_t{seed} << 32) | turn) + 0x9E3779B97F4A7C15ull;
    value = (value ^ (value >> 30)) * 0xBF58476D1CE4E5B9ull;
    value = (value ^ (value >> 27)) * 0x94D049BB133111EBull;
    return static_cast<std::uint32_t>(value ^ (value >> 31));
}

// Units are made empty, bound to the world, and read their type with their record.
class UnitTypeSerializer : public EntityTypeSerializer<Unit> {
public:
    std::unique_ptr<Unit> create(ferun::core::Packet&, World& world) const override { return makeEmptyEntity<Unit>(world); }
    void writeType(ferun::core::Packet&, const Unit&) const override {}
};

std::string joinMods(const std::vector<std::string>& mods)
{
    std::string text;
    for (const std::string& mod : mods) {
        text += (text.empty() ? "" : ", ") + mod;
    }
    return text;
}

template <typename T, typename Manager>
void readManager(ferun::core::Packet& packet, Manager& manager, const EntityTypeSerializer<T>& typeSerializer, World& world,
                 int pass)
{
    if (packet.isValid()) {
        deserializeEntityManager<T>(packet, manager, typeSerializer, world, pass);
    }
}

// Every entity of the manager, in id order, announced with its kind's Added message.
template <typename Message, typename Manager>
void announceAdded(World& world, Manager& manager)
{
    manager.forEach([&world, &manager](auto& entity) { manager.getListeners().send(Message(entity, world)); });
}

} // namespace

void World::serialize(ferun::core::Packet& packet) const
{
    const int pass = serializer->getPass();
    if (pass == 1) {
        packet.encode(Order::getLastID());
        packet.encode(playerManager->getCurrentTurnGroup());
        if (serializer->getVersion() >= turnProcessingVersion()) {
            packet.encode(playerManager->isTurnProcessing());
        }
        if (serializer->getVersion() >= randomStateVersion()) {
            const ferun::core::MersenneTwister::State state = ferun::core::Random::getEngine().getState();
            for (const std::uint32_t word : state.words) {
                packet.encode(word);
            }
            packet.encode(state.position);
        }
    } else if (pass == 2) {
        packet.encode(controllerID);
    }
    worldParameters->serialize(packet);
    if (pass == 1) {
        climate->serialize(packet);
    }
    events->serialize(packet);
    serializeEntityManager<action::Action>(packet, *actionManager,
                                           ClonedEntityTypeSerializer<action::Action, action::ActionTypeManager>(*actionTypeManager), pass);
    serializeEntityManager<Trait>(packet, *traitManager, DefaultEntityTypeSerializer<Trait>(), pass);
    serializeEntityManager<Player>(packet, *playerManager, DefaultEntityTypeSerializer<Player>(), pass);
    serializeEntityManager<Tile>(packet, *tileManager, DefaultEntityTypeSerializer<Tile>(), pass);
    serializeEntityManager<Feature>(packet, *featureManager, DefaultEntityTypeSerializer<Feature>(), pass);
    serializeEntityManager<City>(packet, *cityManager, DefaultEntityTypeSerializer<City>(), pass);
    serializeEntityManager<BuildingGroup>(packet, *buildingGroupManager, DefaultEntityTypeSerializer<BuildingGroup>(), pass);
    serializeEntityManager<Building>(packet, *buildingManager, DefaultEntityTypeSerializer<Building>(), pass);
    serializeEntityManager<Unit>(packet, *unitManager, UnitTypeSerializer(), pass);
    serializeEntityManager<Weapon>(packet, *weaponManager, DefaultEntityTypeSerializer<Weapon>(), pass);
    serializeEntityManager<Item>(packet, *itemManager, DefaultEntityTypeSerializer<Item>(), pass);
    QuestRegistries::serialize(packet, *questManager, *questTypeManager, pass);
    notificationManager->serialize(packet, pass);
}

void World::deserialize(ferun::core::Packet& packet)
{
    const int pass = serializer->getPass();
    if (pass == 1) {
        std::uint32_t lastOrderID = 0;
        std::int32_t turnGroup = 0;
        bool turnProcessing = playerManager->isTurnProcessing();
        packet.decode(lastOrderID);
        packet.decode(turnGroup);
        if (serializer->getVersion() >= turnProcessingVersion()) {
            packet.decode(turnProcessing);
        }
        loadedRandomState.reset();
        if (serializer->getVersion() >= randomStateVersion()) {
            // A fixed number of words: a short record fails the packet, and a state no seed
            // reaches (one that would draw only zeros from its next block) fails the save.
            ferun::core::MersenneTwister::State state;
            for (std::uint32_t& word : state.words) {
                packet.decode(word);
            }
            packet.decode(state.position);
            if (packet.isValid() && !ferun::core::MersenneTwister::isValid(state)) {
                packet.invalidate("The random engine's state is not one the engine can be in.");
            }
            if (packet.isValid()) {
                loadedRandomState = state;
            }
        }
        if (!packet.isValid()) {
            return;
        }
        Order::setLastID(lastOrderID);
        playerManager->setCurrentTurnGroup(turnGroup);
        playerManager->setTurnProcessing(turnProcessing);
    } else if (pass == 2) {
        std::uint32_t controller = 0;
        packet.decode(controller);
        if (!packet.isValid()) {
            return;
        }
        // Only a hotseat game hands the machine to the player whose turn it was.
        if (worldParameters->isHotseat()) {
            controllerID = controller;
        }
    }
    worldParameters->deserialize(packet);
    if (pass == 1 && packet.isValid()) {
        climate->deserialize(packet);
    }
    if (packet.isValid()) {
        events->deserialize(packet);
    }
    // Each manager reads only while everything before it was read whole.
    readManager<action::Action>(packet, *actionManager,
                                ClonedEntityTypeSerializer<action::Action, action::ActionTypeManager>(*actionTypeManager), *this, pass);
    readManager<Trait>(packet, *traitManager, DefaultEntityTypeSerializer<Trait>(), *this, pass);
    readManager<Player>(packet, *playerManager, DefaultEntityTypeSerializer<Player>(), *this, pass);
    readManager<Tile>(packet, *tileManager, DefaultEntityTypeSerializer<Tile>(), *this, pass);
    readManager<Feature>(packet, *featureManager, DefaultEntityTypeSerializer<Feature>(), *this, pass);
    readManager<City>(packet, *cityManager, DefaultEntityTypeSerializer<City>(), *this, pass);
    readManager<BuildingGroup>(packet, *buildingGroupManager, DefaultEntityTypeSerializer<BuildingGroup>(), *this, pass);
    readManager<Building>(packet, *buildingManager, DefaultEntityTypeSerializer<Building>(), *this, pass);
    readManager<Unit>(packet, *unitManager, UnitTypeSerializer(), *this, pass);
    readManager<Weapon>(packet, *weaponManager, DefaultEntityTypeSerializer<Weapon>(), *this, pass);
    readManager<Item>(packet, *itemManager, DefaultEntityTypeSerializer<Item>(), *this, pass);
    QuestRegistries::deserialize(packet, *questManager, *questTypeManager, *this, pass);
    if (packet.isValid()) {
        notificationManager->deserialize(packet, pass);
    }
}

void World::serializeLobby(ferun::core::Packet& packet) const
{
    serializer->setPass(1);
    worldParameters->serialize(packet);
    serializeEntityManager<Player>(packet, *playerManager, DefaultEntityTypeSerializer<Player>(), 1);
}

void World::deserializeLobby(ferun::core::Packet& packet)
{
    serializer->setPass(1);
    worldParameters->deserialize(packet);
    if (!packet.isValid()) {
        return;
    }
    if (!worldParameters->mods.empty()) {
        ferun::core::logger.log("World mods: " + joinMods(worldParameters->mods));
    }
    deserializeEntityManager<Player>(packet, *playerManager, DefaultEntityTypeSerializer<Player>(), *this, 1);
}

bool World::saveToFile(const std::filesystem::path& path)
{
    if (saveThread.joinable()) {
        saveThread.join();
        reportSaveOutcome(false);
    }
    try {
        ferun::core::logger.log("Saving game to \"" + path.string() + "\" ...");
        auto outcome = std::make_shared<SaveGame::Outcome>();
        saveThread = SaveGame::save(path, *this, outcome);
        saveOutcome = std::move(outcome);
        savePath = path;
        getListeners().send(GameSavedMessage(*this, path.string()));
        return true;
    } catch (const std::exception& exception) {
        FERUN_LOG_WARNING("Error saving game to \"" + path.string() + "\": " + exception.what());
        return false;
    }
}

void World::waitForSave()
{
    if (saveThread.joinable()) {
        saveThread.join();
    }
    reportSaveOutcome(false);
}

void World::reportSaveOutcome(bool poll)
{
    if (saveOutcome == nullptr || (poll && !saveOutcome->done.load(std::memory_order_acquire))) {
        return;
    }
    if (saveThread.joinable()) {
        saveThread.join();
    }
    const std::shared_ptr<SaveGame::Outcome> outcome = std::move(saveOutcome);
    saveOutcome.reset();
    if (!outcome->error.empty()) {
        getListeners().send(GameSaveFailedMessage(*this, savePath.string(), outcome->error));
    }
}

void World::loadFromFile(const std::filesystem::path& path)
{
    const std::uintmax_t size = std::filesystem::file_size(path);
    ferun::core::logger.log("Loading game from \"" + path.string() + "\" (" + std::to_string(SaveGame::toKilobytes(size)) +
                            " kB) ...");
    getListeners().send(LoadingGameMessage(*this, path.string()));
    controllerID = 0;
    worldParameters->setAnimationSpeed(getConfiguration().getFloat("General/AnimationSpeed"));
    ferun::core::Packet packet = SaveGame::load(path);
    loadFromPacket(packet);
    resetTurnTimer();
    getListeners().send(WorldCreatedMessage(*this));
    getListeners().send(TurnTimerUpdatedMessage(*this));
    // Listener registrations are no part of a save: the open objectives hear the world again.
    playerManager->forEach([](Player& player) {
        player.setResourcesChanged(true);
        if (!player.isLost()) {
            player.getPlayerQuests().addToListeners();
        }
    });
    loadedFromSave = true;
    getListeners().send(GameLoadedMessage(*this, path.string()));
    ferun::core::logger.log("Game loaded.");
}

void World::loadFromPacket(ferun::core::Packet& packet)
{
    clear(true);
    SaveGame::Header header;
    header.deserialize(packet);
    ferun::core::logger.log("World game version: " + header.version.getString() + " r" + header.version.getRevision());
    if (!header.version.isSupported()) {
        FERUN_THROW("Save not compatible.");
    }
    if (!packet.isValid()) {
        FERUN_THROW("The saved game's header is damaged.");
    }
    ferun::core::logger.log("World data checksum: " + std::to_string(header.checksum));
    if (!header.mods.empty()) {
        ferun::core::logger.log("World mods: " + joinMods(header.mods));
    }
    serializer->setVersion(header.version);
    {
        // Restores the running version whether the read succeeds or not.
        struct VersionRestorer {
            Serializer& serializer;
            ~VersionRestorer() { serializer.setVersion(ferun::core::Version::getRunning()); }
        } restorer{*serializer};
        const GameCrashGuard guard(application);
        serializer->deserialize(packet, *this);
    }
    if (!packet.isValid()) {
        FERUN_THROW("The saved game is damaged.");
    }
    tileManager->updateTiles();
    initializePathfinders();
    ai->initialize();
    // Last, so nothing of the load draws from the engine the game goes on with.
    restoreRandomEngine();
    live = true;
    ferun::core::logger.log("World seed: " + std::to_string(worldParameters->getSeed()));
}

void World::restoreRandomEngine()
{
    if (loadedRandomState) {
        // Checked when it was read.
        ferun::core::Random::getEngine().setState(*loadedRandomState);
        loadedRandomState.reset();
        return;
    }
    const std::uint32_t seed = worldParameters->getSeed();
    const std::uint32_t turn = worldParameters->getTurn();
    ferun::core::Random::seed(mixSeedAndTurn(seed, turn));
    ferun::core::logger.log("World random numbers: the save keeps no engine state; reseeded from seed " +
                            std::to_string(seed) + " and turn " + std::to_string(turn) + ".");
}

void World::sendCreationMessages()
{
    const std::lock_guard<std::mutex> lock(creationMutex);
    sendingCreationMessages = true;
    getListeners().send(SendingCreationMessagesStartedMessage(*this));
    announceAdded<PlayerAddedMessage>(*this, *playerManager);
    QuestRegistries::announceAdded(*this, *questManager);
    announceAdded<TileAddedMessage>(*this, *tileManager);
    announceAdded<FeatureAddedMessage>(*this, *featureManager);
    announceAdded<CityAddedMessage>(*this, *cityManager);
    announceAdded<BuildingGroupAddedMessage>(*this, *buildingGroupManager);
    announceAdded<BuildingAddedMessage>(*this, *buildingManager);
    announceAdded<UnitAddedMessage>(*this, *unitManager);
    announceAdded<WeaponAddedMessage>(*this, *weaponManager);
    announceAdded<TraitAddedMessage>(*this, *traitManager);
    getListeners().send(SendingCreationMessagesCompleteMessage(*this));
    sendingCreationMessages = false;
}

} // namespace brennix::world
