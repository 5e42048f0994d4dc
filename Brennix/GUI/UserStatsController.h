#pragma once

#include "Brennix/World/City/BuildingGroupListener.h"
#include "Brennix/World/City/BuildingListener.h"
#include "Brennix/World/City/CityListener.h"
#include "Brennix/World/Map/FeatureListener.h"
#include "Brennix/World/Message/WorldListener.h"
#include "Brennix/World/Notification/NotificationListener.h"
#include "Brennix/World/PlayerListener.h"
#include "Brennix/World/Unit/ItemListener.h"
#include "Brennix/World/Unit/UnitListener.h"

#include <atomic>
#include <cstdint>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace ferun::distribution {
class Distribution;
}
namespace brennix::world {
class Player;
class PlayerWonNotification;
class Unit;
class UnitEncounterNotification;
class World;
} // namespace brennix::world

namespace brennix::gui {

// Turns what happens in the local world into the local user's statistics and achievements on
// the store platform: each trigger is one call to the distribution object (which drops it
// unless the platform runs), nothing is counted here but the kills of the turn and the gun rigs
// built in it. It hears the world for its whole life; the notifications and the entity families
// only while the game's achievements switch is on.
//
// The creation messages that the scene's build re-sends arrive on the build thread: they are
// kept for the main thread, which runs them once the build is joined (afterSceneBuild).
class UserStatsController : public brennix::world::NotificationListener,
                            public brennix::world::BuildingGroupListener,
                            public brennix::world::BuildingListener,
                            public brennix::world::CityListener,
                            public brennix::world::FeatureListener,
                            public brennix::world::ItemListener,
                            public brennix::world::PlayerListener,
                            public brennix::world::UnitListener,
                            public brennix::world::WorldListener {
public:
    // Without a distribution object every trigger is evaluated and nothing is sent.
    UserStatsController(brennix::world::World& world, ferun::distribution::Distribution* distribution);
    ~UserStatsController() override;

    // Registers the notification and entity listeners with the world's lists while the game's
    // achievements are on, unregisters them otherwise; nothing while no game is created.
    void refreshRegistration();
    // The main thread's turn for creation messages heard on the scene's build thread.
    void afterSceneBuild();
    // The end-of-game evaluation of one winner.
    void onVictory(const brennix::world::PlayerWonNotification& notification, bool quest);

    using brennix::world::NotificationListener::onMessage;
    void onMessage(const brennix::world::NotificationOccuredMessage<brennix::world::FeatureExploredNotification>&
                       message) override;
    void onMessage(const brennix::world::NotificationOccuredMessage<brennix::world::ResearchCompletedNotification>&
                       message) override;
    void onMessage(
        const brennix::world::NotificationOccuredMessage<brennix::world::TileAcquiredNotification>& message) override;
    void onMessage(
        const brennix::world::NotificationOccuredMessage<brennix::world::TileCapturedNotification>& message) override;
    void onMessage(
        const brennix::world::NotificationOccuredMessage<brennix::world::TileClearedNotification>& message) override;
    void onMessage(
        const brennix::world::NotificationOccuredMessage<brennix::world::UnitAttackedNotification>& message) override;
    void onMessage(const brennix::world::NotificationOccuredMessage<brennix::world::UnitGainedTraitNotification>&
                       message) override;
    void onMessage(
        const brennix::world::NotificationOccuredMessage<brennix::world::UnitKilledNotification>& message) override;
    void onMessage(const brennix::world::NotificationOccuredMessage<brennix::world::UnitTransformedNotification>&
                       message) override;
    void onMessage(const brennix::world::NotificationOccuredMessage<brennix::world::PlayerWonEliminationNotification>&
                       message) override;
    void onMessage(const brennix::world::NotificationOccuredMessage<brennix::world::PlayerWonQuestNotification>&
                       message) override;

    using brennix::world::BuildingGroupListener::onMessage;
    void onMessage(const brennix::world::BuildingGroupOrderExecutedMessage& message) override;
    using brennix::world::BuildingListener::onMessage;
    void onMessage(const brennix::world::BuildingConstructedMessage& message) override;
    using brennix::world::CityListener::onMessage;
    void onMessage(const brennix::world::CityUpdatedMessage& message) override;
    void onMessage(const brennix::world::CityOrderBegunMessage& message) override;
    void onMessage(const brennix::world::CityFoundedMessage& message) override;
    using brennix::world::FeatureListener::onMessage;
    void onMessage(const brennix::world::FeatureAddedMessage& message) override;
    using brennix::world::ItemListener::onMessage;
    void onMessage(const brennix::world::ItemAddedMessage& message) override;
    using brennix::world::PlayerListener::onMessage;
    void onMessage(const brennix::world::PlayerUpdatedMessage& message) override;
    void onMessage(const brennix::world::PlayerOrderEndedMessage& message) override;
    using brennix::world::UnitListener::onMessage;
    void onMessage(const brennix::world::UnitUpdatedMessage& message) override;
    void onMessage(const brennix::world::UnitRemovedMessage& message) override;
    void onMessage(const brennix::world::UnitProducedMessage& message) override;
    void onMessage(const brennix::world::UnitOrderEndedMessage& message) override;
    void onMessage(const brennix::world::UnitOrderBegunMessage& message) override;

    using brennix::world::WorldListener::onMessage;
    void onMessage(const brennix::world::WorldParametersUpdatedMessage& message) override;
    void onMessage(const brennix::world::TurnStartedMessage& message) override;
    void onMessage(const brennix::world::SendingCreationMessagesCompleteMessage& message) override;

    // Kills of this turn by attacking unit id.
    const std::map<std::uint32_t, std::uint32_t>& getKillsThisTurn() const { return dozeruKills; }
    std::int32_t getGunrigsThisTurn() const { return gunrigsThisTurn; }
    bool isRegistered() const { return registered; }

private:
    void unlock(const std::string& name) const;
    void add(const std::string& name, std::int32_t delta) const;
    bool isControlled(const brennix::world::Player* player) const;
    bool isMainThread() const { return std::this_thread::get_id() == mainThread; }
    // The team walk of a created, loaded or joined game.
    void onCreationComplete();
    void onEncounter(const brennix::world::UnitEncounterNotification& notification);
    void onKill(brennix::world::Unit& attacker, brennix::world::Unit& victim);
    // The ended orders of the controlled player's unit that no class names, by the action's name.
    void onOtherOrderEnded(const brennix::world::Unit& unit, const std::string& action);

    std::map<std::uint32_t, std::uint32_t> dozeruKills;
    brennix::world::World& world;
    ferun::distribution::Distribution* distribution;
    std::int32_t gunrigsThisTurn = 0;
    bool registered = false;
    std::atomic<bool> creationPending = false;
    std::thread::id mainThread = std::this_thread::get_id();
};

} // namespace brennix::gui
