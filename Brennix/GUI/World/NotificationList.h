#pragma once

#include "Brennix/World/Message/WorldListener.h"
#include "Brennix/World/Notification/NotificationListener.h"
#include "Brennix/World/Unit/UnitListener.h"
#include "Ferun/GUI/List.h"
#include "Ferun/GUI/ListListener.h"

#include <atomic>
#include <cstdint>
#include <map>

namespace brennix::world {
class Notification;
class Tile;
} // namespace brennix::world
namespace brennix::gui {
class GUI;
}

namespace brennix::gui::world {

class WorldHUD;

// The column of the controlled player's news since its last turn, one entry per notification.
// A press leads the camera to the event's place (and, for some kinds, selects the city there or
// opens the compendium at the discovered type) and takes the entry away; a right press only
// takes it away. An attack on one of the player's units is listed once the map has shown it on
// the defender, never before. After a load, a join or a change of the controlled player the
// list is made anew from every stored notification.
class NotificationList : public ferun::gui::List,
                         public ferun::gui::ListListener,
                         public brennix::world::NotificationListener,
                         public brennix::world::UnitListener,
                         public brennix::world::WorldListener {
public:
    explicit NotificationList(GUI& gui);
    ~NotificationList() override;

    // Empties the list; during a game the end-turn button counts again.
    void clear() override;
    void removeItem(ferun::gui::ListItem& item) override;

    // An entry for a notification current for the controlled player; others are passed over.
    void addNotification(brennix::world::Notification& notification);
    // The list again from the world's stored notifications, as if each arrived now.
    void rebuild();
    // What the scene's build asked for, now on the main thread.
    void refresh() override;

    std::size_t getPendingCount() const { return pendingNotifications.size(); }

    using ferun::gui::ListListener::onMessage;
    void onMessage(const ferun::gui::ListItemSelectedMessage& message) override;
    void onMessage(const ferun::gui::ListItemRightPressedMessage& message) override;
    using brennix::world::UnitListener::onMessage;
    void onMessage(const brennix::world::UnitOverlayUpdatedMessage& message) override;
    using brennix::world::WorldListener::onMessage;
    void onMessage(const brennix::world::TurnStartedMessage& message) override;
    void onMessage(const brennix::world::WorldDestroyedMessage& message) override;
    void onMessage(const brennix::world::SendingCreationMessagesCompleteMessage& message) override;
    void onMessage(const brennix::world::ControllerChangedMessage& message) override;
    using brennix::world::NotificationListener::onMessage;
    void onMessage(const brennix::world::NotificationOccuredMessage<brennix::world::BoneharrowerAppearedNotification>& message) override;
    void onMessage(const brennix::world::NotificationOccuredMessage<brennix::world::BoneharrowerDisappearedNotification>& message) override;
    void onMessage(const brennix::world::NotificationOccuredMessage<brennix::world::CityGrownNotification>& message) override;
    void onMessage(const brennix::world::NotificationOccuredMessage<brennix::world::FeatureExploredNotification>& message) override;
    void onMessage(const brennix::world::NotificationOccuredMessage<brennix::world::FeatureTypeDiscoveredNotification>& message) override;
    void onMessage(const brennix::world::NotificationOccuredMessage<brennix::world::PlayerLostNotification>& message) override;
    void onMessage(const brennix::world::NotificationOccuredMessage<brennix::world::PlayerWonEliminationNotification>& message) override;
    void onMessage(const brennix::world::NotificationOccuredMessage<brennix::world::PlayerWonQuestNotification>& message) override;
    void onMessage(const brennix::world::NotificationOccuredMessage<brennix::world::ProductionCompletedNotification>& message) override;
    void onMessage(const brennix::world::NotificationOccuredMessage<brennix::world::RegionDiscoveredNotification>& message) override;
    void onMessage(const brennix::world::NotificationOccuredMessage<brennix::world::TileAcquiredNotification>& message) override;
    void onMessage(const brennix::world::NotificationOccuredMessage<brennix::world::TileCapturedNotification>& message) override;
    void onMessage(const brennix::world::NotificationOccuredMessage<brennix::world::TileClearedNotification>& message) override;
    void onMessage(const brennix::world::NotificationOccuredMessage<brennix::world::UnitAttackedNotification>& message) override;
    void onMessage(const brennix::world::NotificationOccuredMessage<brennix::world::UnitCapturedNotification>& message) override;
    void onMessage(const brennix::world::NotificationOccuredMessage<brennix::world::UnitGainedTraitNotification>& message) override;
    void onMessage(const brennix::world::NotificationOccuredMessage<brennix::world::UnitKilledNotification>& message) override;
    void onMessage(const brennix::world::NotificationOccuredMessage<brennix::world::UnitTransformedNotification>& message) override;
    void onMessage(const brennix::world::NotificationOccuredMessage<brennix::world::UnitTypeDiscoveredNotification>& message) override;
    void onMessage(const brennix::world::NotificationOccuredMessage<brennix::world::UnitUsedActionOnNotification>& message) override;
    void onMessage(const brennix::world::NotificationPressedMessage<brennix::world::CityGrownNotification>& message) override;
    void onMessage(const brennix::world::NotificationPressedMessage<brennix::world::FeatureExploredNotification>& message) override;
    void onMessage(const brennix::world::NotificationPressedMessage<brennix::world::FeatureTypeDiscoveredNotification>& message) override;
    void onMessage(const brennix::world::NotificationPressedMessage<brennix::world::ProductionCompletedNotification>& message) override;
    void onMessage(const brennix::world::NotificationPressedMessage<brennix::world::RegionDiscoveredNotification>& message) override;
    void onMessage(const brennix::world::NotificationPressedMessage<brennix::world::TileAcquiredNotification>& message) override;
    void onMessage(const brennix::world::NotificationPressedMessage<brennix::world::TileCapturedNotification>& message) override;
    void onMessage(const brennix::world::NotificationPressedMessage<brennix::world::TileClearedNotification>& message) override;
    void onMessage(const brennix::world::NotificationPressedMessage<brennix::world::UnitAttackedNotification>& message) override;
    void onMessage(const brennix::world::NotificationPressedMessage<brennix::world::UnitCapturedNotification>& message) override;
    void onMessage(const brennix::world::NotificationPressedMessage<brennix::world::UnitGainedTraitNotification>& message) override;
    void onMessage(const brennix::world::NotificationPressedMessage<brennix::world::UnitKilledNotification>& message) override;
    void onMessage(const brennix::world::NotificationPressedMessage<brennix::world::UnitTransformedNotification>& message) override;
    void onMessage(const brennix::world::NotificationPressedMessage<brennix::world::UnitTypeDiscoveredNotification>& message) override;
    void onMessage(const brennix::world::NotificationPressedMessage<brennix::world::UnitUsedActionOnNotification>& message) override;

private:
    // Waits for the map to show the event on the unit of that id.
    void addWhenShown(brennix::world::Notification& notification, std::int32_t unitID,
                      const brennix::world::Player& actor);
    // The newest entry in view, while the controlled player may act.
    void scrollToEndWhileActing();
    // The list made again at once on the main thread, else at the next refresh.
    void rebuildNowOrOnRefresh();
    void moveCamera(const brennix::world::Tile& tile) const;
    void selectCity(const brennix::world::Tile& tile) const;
    // The compendium in place of the HUD, at the entry of that name.
    void openCompendium(const std::string& entry) const;

    WorldHUD& worldHUD;
    // By the id of the unit whose overlay update shows the event; equal ids keep their order.
    std::multimap<std::int32_t, brennix::world::Notification*> pendingNotifications;
    bool resending = false;
    std::atomic<bool> rebuildWanted = false;
};

} // namespace brennix::gui::world
