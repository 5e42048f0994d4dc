#pragma once

#include "Brennix/World/QuestRegistries.h"
#include "Brennix/World/SaveGame.h"
#include "Brennix/World/TurnEndWatch.h"
#include "Brennix/World/UpdateEntry.h"
#include "Brennix/World/Entity/TemporaryScope.h"
#include "Brennix/World/Message/WorldListener.h"
#include "Ferun/Core/CRC32.h"
#include "Ferun/Core/CPU.h"
#include "Ferun/Core/Listenable.h"
#include "Ferun/Core/MersenneTwister.h"
#include "Ferun/Core/Serializable.h"
#include "Ferun/Core/Timer.h"
#include "Ferun/Core/Vector.h"
#include "Ferun/Core/Version.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace ferun::core {
class BlueprintManager;
class Configuration;
class Language;
class Packet;
class ThreadPool;
class Updatable;
} // namespace ferun::core

namespace brennix::world {

class Application;
class BuildingGroupManager;
class BuildingManager;
class BuildingTypeManager;
class CityManager;
class CityTypeManager;
class Climate;
class ComputerPlayers;
class EffectFactory;
class Entity;
class Events;
class Faction;
class FactionManager;
class FeatureManager;
class FeatureTypeManager;
class ItemManager;
class ItemTypeManager;
class MapGeneration;
class NotificationFactory;
class NotificationManager;
class Pathfinder;
class Player;
class PlayerManager;
class Serializer;
class TileManager;
class TraitManager;
class TraitTypeManager;
class UnitManager;
class UnitTypeManager;
class UpdateMarks;
class UpgradeManager;
class WeaponManager;
class WeaponTypeManager;
namespace action {
class ActionFactory;
class ActionManager;
class ActionTypeManager;
} // namespace action
namespace ai {
class AI;
}
namespace generator {
class WorldGenerator;
}
namespace parameter {
class WorldParameters;
}
namespace quest {
class QuestManager;
class QuestTypeManager;
} // namespace quest

// The game world: the registries of the game's definitions, the factories that read them, the
// set-up of a game and the managers of its entities. It stands on the engine alone and reaches
// the program that runs it only through world::Application.
//
// Start-up: the registries are created empty here; addDataDirectory registers the definition
// files of each data directory (mods first, the base data last), and computeDataChecksum, on
// the loading thread, configures, loads and sorts them. From then on they are only read.
//
// World-wide changes (a game made or torn down, turns, the turn timer) reach its listeners as
// world messages.
class World : public ferun::core::Listenable<WorldListener>, public ferun::core::Serializable {
public:
    explicit World(Application& application);
    World(const World&) = delete;
    World& operator=(const World&) = delete;
    virtual ~World();

    // Registers the definition files under one "World" directory: its blueprints, then each
    // registry's folder in load order. A missing folder holds nothing.
    void addDataDirectory(const std::filesystem::path& directory);

    // The world's data load: blueprints, each registry's blueprint, each registry loaded on up
    // to that many threads (one registry after another), the lists sorted, then the checksum of
    // all definition files logged as "World data checksum: <value>". A type that fails stops
    // the load with the type's name and file in the exception chain; the data then do not
    // count as loaded.
    void computeDataChecksum(unsigned threads = ferun::core::CPU::getHardwareConcurrency());
    bool isDataLoaded() const { return dataLoaded; }
    std::uint32_t getDataChecksum() const { return dataChecksum; }

    // One player's turn steps of the entity managers, in their fixed order: features, units,
    // buildings, building groups, cities, traits, items. On the game's first turn only features
    // and traits take theirs.
    void processManagerTurnSteps(Player& player);

    // The removal passes of the entity managers, as the world's update runs them.
    void updateManagers();

    // One frame of the game, on the main thread; nothing happens before a game is loaded or
    // while updates are held (a hotseat hand-over). The turn timer advances; a replica stops
    // there (it changes through the host's messages). Then one stretch of the update pass: when
    // the list is empty it is rebuilt, each manager in the world's fixed order (tiles, actions,
    // features, cities, units, items, traits, buildings, building groups, quests, players,
    // notifications) adding its entities in id order (units shuffled, those on overwatch
    // first), then itself. The frame resumes where the last one stopped and stops once the
    // budget is spent; reaching the end empties the list, so every entity is updated at most
    // once per pass. A completed pass may end the turn group: when the timer has run out or
    // every player of the group has ended its turn, and no actor is busy, the second such pass
    // in a row ends it. While busy actors hold it up, their wait is summed from the time steps, and
    // one warning names them once an actor has waited TurnEndWatch::warningDelay.
    void update(double elapsedTime);
    // The wall time one frame may spend on the list (5 ms unless set). A frame slower than
    // World::fluentFrame adds a quarter of what it took beyond that: where the drawing alone takes
    // seconds (a software renderer, a loaded machine) the world still keeps its share of the time
    // instead of 5 ms in every few seconds, which would leave a turn's start waiting for minutes.
    void setUpdateBudget(std::chrono::nanoseconds next) { updateBudget = next; }
    // Entries left in the pass in progress (0 when none is in progress); a manager's entities
    // that only publish their change count by the ids still to reach.
    std::size_t getPendingUpdateCount() const;

    // A new game from the lobby's players and parameters: the world is cleared (the players
    // stay), "Random" factions and missing colours are drawn, the map is made from the seed,
    // every player is set up, and the game begins at turn 1, group 0 (announced with
    // WorldCreatedMessage, not TurnStartedMessage). This machine controls player 0. When the map
    // leaves a player no start (too many players for its size) the game is not made: the world
    // is cleared again, the seats are as they were (their factions, names and colours), and the
    // result says why, for the player to read; it is empty when the game was made.
    std::string create();

    // Announces the current turn group: TurnStartedMessage and "Turn <turn>.<group> started.".
    void startTurn();
    // The turn timer of a human group starts afresh with the game's duration; without one (0)
    // it stays stopped and nothing is sent.
    void resetTurnTimer();
    // A computer group runs without the timer: stopped with no time left (duration kept).
    void stopTurnTimer();
    // Stops and restarts the timer keeping its time (the in-game menu, the host's order).
    void pauseTurnTimer();
    void unpauseTurnTimer();
    ferun::core::Timer& getTurnTimer() { return turnTimer; }
    const ferun::core::Timer& getTurnTimer() const { return turnTimer; }
    // Completed passes in a row at which the turn group could end (0 or 1).
    std::uint32_t getEndOfTurnCounter() const { return endOfTurnCounter; }
    // The actors the end of the turn group waits on, and the one warning when it waits too long.
    const TurnEndWatch& getTurnEndWatch() const { return turnEndWatch; }

    // An update pass is in progress, or a building group, city, player or unit is busy.
    bool isBusy() const;

    // Empties the world of its game: every entity's removal is announced first, then the
    // entities are deleted, then WorldDestroyedMessage is sent. The players, quests and actions
    // stay unless full; the definitions, parameters (but for the turn), timer, controller and
    // authority always do.
    void clear(bool full);

    // The map's extent in world space for the chosen size: width x 256 + 128, height x 222.
    ferun::core::Vector getMapExtent() const;

    // A game is made or loaded and not cleared since: the world updates, and entities announce
    // their changes, only then.
    bool isGameLoaded() const { return live; }
    void setGameLoaded(bool next) { live = next; }
    // The game was read whole, from a save file or (on a joined machine) from the host's world:
    // its records already count what happened in it.
    bool isLoadedFromSave() const { return loadedFromSave; }
    void setLoadedFromSave(bool next) { loadedFromSave = next; }
    // Held while a hotseat game waits for the next player to take over.
    bool isUpdatesEnabled() const { return updatesEnabled; }
    void setUpdatesEnabled(bool next) { updatesEnabled = next; }

    // The five passes of every save, load and network form, and the context of what is read.
    Serializer& getSerializer() const { return *serializer; }

    Application& getApplication() const { return application; }
    ferun::core::Language& getLanguage() const;
    ferun::core::Configuration& getConfiguration() const;

    ferun::core::BlueprintManager& getBlueprintManager() const { return *blueprintManager; }
    EffectFactory& getEffectFactory() const { return *effectFactory; }
    action::ActionFactory& getActionFactory() const { return *actionFactory; }
    NotificationFactory& getNotificationFactory() const { return *notificationFactory; }
    parameter::WorldParameters& getWorldParameters() const { return *worldParameters; }
    // Makes a new game's map (host and single player only). The generator defines it, as it stands
    // above the world.
    generator::WorldGenerator& getWorldGenerator() const;

    action::ActionTypeManager& getActionTypeManager() const { return *actionTypeManager; }
    // The factions' quest templates, by full name.
    quest::QuestTypeManager& getQuestTypeManager() const { return *questTypeManager; }
    BuildingTypeManager& getBuildingTypeManager() const { return *buildingTypeManager; }
    CityTypeManager& getCityTypeManager() const { return *cityTypeManager; }
    FactionManager& getFactionManager() const { return *factionManager; }
    FeatureTypeManager& getFeatureTypeManager() const { return *featureTypeManager; }
    ItemTypeManager& getItemTypeManager() const { return *itemTypeManager; }
    TraitTypeManager& getTraitTypeManager() const { return *traitTypeManager; }
    UnitTypeManager& getUnitTypeManager() const { return *unitTypeManager; }
    UpgradeManager& getUpgradeManager() const { return *upgradeManager; }
    WeaponTypeManager& getWeaponTypeManager() const { return *weaponTypeManager; }

    action::ActionManager& getActionManager() const { return *actionManager; }
    BuildingGroupManager& getBuildingGroupManager() const { return *buildingGroupManager; }
    BuildingManager& getBuildingManager() const { return *buildingManager; }
    CityManager& getCityManager() const { return *cityManager; }
    FeatureManager& getFeatureManager() const { return *featureManager; }
    ItemManager& getItemManager() const { return *itemManager; }
    PlayerManager& getPlayerManager() const { return *playerManager; }
    TileManager& getTileManager() const { return *tileManager; }
    TraitManager& getTraitManager() const { return *traitManager; }
    UnitManager& getUnitManager() const { return *unitManager; }
    WeaponManager& getWeaponManager() const { return *weaponManager; }
    NotificationManager& getNotificationManager() const { return *notificationManager; }
    quest::QuestManager& getQuestManager() const { return *questManager; }
    // The world events (the wandering neutral unit).
    Events& getEvents() const { return *events; }

    Climate& getClimate() const { return *climate; }

    // One pathfinder per hardware thread, the first serving the main thread; the parallel map
    // searches give each of their jobs one of the others. initializePathfinders copies the tile
    // links into each, after a map is made or loaded.
    const std::vector<std::unique_ptr<Pathfinder>>& getPathfinders() const { return pathfinders; }
    // The calling thread's pathfinder: the main thread's, or a computer players' worker's own.
    Pathfinder& getPathfinder() const;
    void initializePathfinders();
    // The world's pool for the map's parallel searches, made when first asked for (main thread).
    ferun::core::ThreadPool& getThreadPool();
    // The two pools of the resource computation: 0 runs the unit and city jobs, 1 the building
    // group jobs (a city job waits for its groups, so they never share a pool). Each has one
    // worker per hardware thread unless set, and is made when first asked for (main thread).
    ferun::core::ThreadPool& getResourcePool(std::size_t index);
    // Remakes both pools with that many workers each (0 counts as 1).
    void setResourceThreads(std::size_t threads);

    // The game-loaded flag by its older name.
    bool isLive() const { return live; }
    void setLive(bool next) { live = next; }
    // The player this machine controls, by id: "Entity does not exist." when the id names no
    // player (none is set until a game is made, loaded or joined).
    Player& getControlledPlayer() const;
    Player* findControlledPlayer() const;
    void setControlledPlayer(Player* player);
    std::uint32_t getControllerID() const { return controllerID; }
    void setControllerID(std::uint32_t next) { controllerID = next; }

    // Where the world's five-pass serializer is: the pass (1 to 5) and the version of the data
    // (the running one when writing, the stream's when reading), which records ask to learn
    // which fields they hold.
    int getSerializerPass() const;
    const ferun::core::Version& getSerializerVersion() const;
    void setSerializerState(int pass, const ferun::core::Version& version);

    // This machine runs the rules (a single-player world or a host); a joined client's world
    // is a replica.
    bool isAuthoritative() const { return authoritative; }
    void setAuthoritative(bool next) { authoritative = next; }

    // While at least one scope is open, entities made are previews (the scope's class stands
    // with the entities, whose folders open it).
    using TemporaryScope = ::brennix::world::TemporaryScope;
    bool isTemporary() const { return temporaryScopes.load() != 0; }
    // Keeps a preview's object until the outermost scope ends (any thread).
    void parkTemporary(std::unique_ptr<ferun::core::Updatable> object);

    // The entities and managers the world updates each frame; an entity leaves it when it is
    // destroyed, so a pass in progress never reaches a freed one.
    void addUpdatable(ferun::core::Updatable* updatable);
    void removeUpdatable(ferun::core::Updatable* updatable);

    // The whole game, one pass at a time (the five-pass serializer calls these once per pass):
    // the world-wide values of the pass, the parameters, the climate and the events (first pass),
    // then every entity manager in a fixed order. A save's body and the world a joining client
    // receives. Reading expects a cleared world; a read that fails leaves the packet invalid.
    // The first pass carries the whole state of the random engine the game draws from (the
    // calling thread's, which is the main thread's, as the world is saved and played there); a
    // read keeps it until the load is complete, and loadFromPacket hands it to the engine last.
    using ferun::core::Serializable::deserialize;
    void serialize(ferun::core::Packet& packet) const override;
    void deserialize(ferun::core::Packet& packet) override;
    // The lobby's form: the parameters and the players, first-pass records only.
    void serializeLobby(ferun::core::Packet& packet) const;
    void deserializeLobby(ferun::core::Packet& packet);

    // Starts a save of the game as it is now: the packets are built here and written on a
    // thread of the save's own (a save still being written is waited for first). False, with a
    // warning, when the save could not be started; the outcome of the writing arrives later as
    // GameSaveFailedMessage when it failed.
    bool saveToFile(const std::filesystem::path& path);
    // Waits until the save being written, if any, is on disk and reports its outcome.
    void waitForSave();
    // Turns the world into the saved game; throws on failure (the world is then cleared and
    // may be partly filled).
    void loadFromFile(const std::filesystem::path& path);
    // The same from a packet holding a save's header and the world, read position at the header.
    void loadFromPacket(ferun::core::Packet& packet);
    // Announces every existing entity again, kind after kind in id order, between
    // SendingCreationMessagesStartedMessage and SendingCreationMessagesCompleteMessage, for a
    // scene built after the world was filled. The scene builds itself on a thread of its own, so
    // the announcement holds the world's creation lock: a frame of the main thread that finds it
    // held leaves the world alone, and emptying the world waits for it.
    void sendCreationMessages();
    bool isSendingCreationMessages() const { return sendingCreationMessages; }
    // The game is being cleared: what is removed now is not lost in play.
    bool isClearing() const { return clearing; }

    // The computer players' driver (its callers include it; defined where its type is known).
    ai::AI& getAI() const;
    ComputerPlayers& getComputerPlayers() const { return *ai; }
    // Remakes the driver with that many workers (between passes only; 0 counts as 1).
    void setAIWorkers(std::size_t workers);

private:
    friend class ::brennix::world::TemporaryScope;

    // The outcome of the last save's writer, sent to the listeners once it is known (main thread).
    // Polling, only once the writer is done; otherwise after joining it.
    void reportSaveOutcome(bool poll);
    void closeTemporaryScope();
    void rebuildUpdateList();
    // Runs the update list within the budget; true when the pass completed.
    bool runUpdatePass(double elapsedTime);
    bool isAnyActorBusy() const;
    // The engine state a load read, or for a save older than that state a reseed from the saved
    // seed and turn (logged): the game then draws as it would have drawn had it not been saved.
    void restoreRandomEngine();

    // A seat as the lobby left it, before a new game resolves it.
    struct SeatChoice {
        Player* player;
        const Faction* faction;
        std::string name;
        ferun::core::Vector color;
        std::string colorName;
    };
    // Undoes a creation the map could not seat: the unfinished map and its neutral player go,
    // and each seat takes back what the lobby chose (each announced as updated).
    void refuseCreation(const std::vector<SeatChoice>& choices);

    Application& application;
    bool authoritative = true;
    std::uint32_t controllerID = 0xFFFFFFFF;
    bool live = false;
    bool loadedFromSave = false;
    // The random engine's state read by the load in progress, none for an older save.
    std::optional<ferun::core::MersenneTwister::State> loadedRandomState;
    bool updatesEnabled = true;
    std::uint32_t endOfTurnCounter = 0;
    TurnEndWatch turnEndWatch;
    ferun::core::Timer turnTimer{0.0};
    std::unique_ptr<Serializer> serializer;
    std::atomic<std::uint32_t> temporaryScopes{0};
    std::mutex temporaryMutex;
    std::vector<std::unique_ptr<ferun::core::Updatable>> temporaryObjects;
    std::chrono::nanoseconds updateBudget = std::chrono::milliseconds(5);
    static constexpr double fluentFrame = 0.05;
    mutable std::mutex updateMutex;
    std::vector<UpdateEntry> updateList;
    std::size_t updatePosition = 0;
    // The next id of the marked entry at the position.
    std::uint32_t markedPosition = 0;
    bool dataLoaded = false;
    std::uint32_t dataChecksum = 0;
    std::atomic<bool> sendingCreationMessages{false};
    // Held while the entities are announced and while a frame or a clear changes the world.
    std::mutex creationMutex;
    bool clearing = false;
    // The save being written and the path it goes to; its thread sets the text of what went
    // wrong (empty on success) before it ends.
    std::thread saveThread;
    std::filesystem::path savePath;
    std::shared_ptr<SaveGame::Outcome> saveOutcome;

    // Declared so that entities go before the types they point to, and the types before the
    // action templates and factories.
    std::unique_ptr<ferun::core::BlueprintManager> blueprintManager;
    std::unique_ptr<EffectFactory> effectFactory;
    std::unique_ptr<action::ActionFactory> actionFactory;
    std::unique_ptr<NotificationFactory> notificationFactory;
    std::unique_ptr<parameter::WorldParameters> worldParameters;
    std::unique_ptr<MapGeneration> worldGenerator;
    std::unique_ptr<action::ActionTypeManager> actionTypeManager;
    std::unique_ptr<CityTypeManager> cityTypeManager;
    std::unique_ptr<UpgradeManager> upgradeManager;
    std::unique_ptr<TraitTypeManager> traitTypeManager;
    std::unique_ptr<WeaponTypeManager> weaponTypeManager;
    std::unique_ptr<BuildingTypeManager> buildingTypeManager;
    std::unique_ptr<FactionManager> factionManager;
    std::unique_ptr<FeatureTypeManager> featureTypeManager;
    std::unique_ptr<ItemTypeManager> itemTypeManager;
    std::unique_ptr<UnitTypeManager> unitTypeManager;
    // Quest templates name item, unit and trait types: they go before the registries.
    QuestRegistries::TemplatesPointer questTypeManager;
    std::unique_ptr<action::ActionManager> actionManager;
    std::unique_ptr<TraitManager> traitManager;
    std::unique_ptr<FeatureManager> featureManager;
    std::unique_ptr<CityManager> cityManager;
    std::unique_ptr<BuildingGroupManager> buildingGroupManager;
    std::unique_ptr<BuildingManager> buildingManager;
    std::unique_ptr<ItemManager> itemManager;
    std::unique_ptr<PlayerManager> playerManager;
    std::unique_ptr<UnitManager> unitManager;
    std::unique_ptr<WeaponManager> weaponManager;
    std::unique_ptr<TileManager> tileManager;
    QuestRegistries::RunningPointer questManager;
    std::unique_ptr<NotificationManager> notificationManager;
    std::unique_ptr<Events> events;
    std::unique_ptr<Climate> climate;
    std::vector<std::unique_ptr<Pathfinder>> pathfinders;
    // Stopped first on destruction: its workers read the whole world.
    std::unique_ptr<ComputerPlayers> ai;
    std::unique_ptr<ferun::core::ThreadPool> threadPool;
    std::size_t resourceThreads = 0;
    std::unique_ptr<ferun::core::ThreadPool> resourcePools[2];
};

} // namespace brennix::world
