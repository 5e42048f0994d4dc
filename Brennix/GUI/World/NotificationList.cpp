#include "Brennix/GUI/World/NotificationList.h"

#include "Brennix/GUI/GUI.h"
#include "Brennix/GUI/Texts.h"
#include "Brennix/GUI/World/CompendiumHUD.h"
#include "Brennix/GUI/World/EndTurnButton.h"
#include "Brennix/GUI/World/NotificationListItem.h"
#include "Brennix/GUI/World/SelectionController.h"
#include "Brennix/GUI/World/WorldHUD.h"
#include "Brennix/GUI/World/WorldScreen.h"
#include "Brennix/Scene/CameraManager.h"
#include "Brennix/Scene/Scene.h"
#include "Brennix/World/Notification/BoneharrowerAppearedNotification.h"
#include "Brennix/World/Notification/BoneharrowerDisappearedNotification.h"
#include "Brennix/World/Notification/CityGrownNotification.h"
#include "Brennix/World/Notification/FeatureExploredNotification.h"
#include "Brennix/World/Notification/FeatureTypeDiscoveredNotification.h"
#include "Brennix/World/Notification/PlayerLostNotification.h"
#include "Brennix/World/Notification/PlayerWonEliminationNotification.h"
#include "Brennix/World/Notification/PlayerWonQuestNotification.h"
#include "Brennix/World/Notification/ProductionCompletedNotification.h"
#include "Brennix/World/Notification/RegionDiscoveredNotification.h"
#include "Brennix/World/Notification/TileAcquiredNotification.h"
#include "Brennix/World/Notification/TileCapturedNotification.h"
#include "Brennix/World/Notification/TileClearedNotification.h"
#include "Brennix/World/Notification/UnitAttackedNotification.h"
#include "Brennix/World/Notification/UnitCapturedNotification.h"
#include "Brennix/World/Notification/UnitEncounterNotification.h"
#include "Brennix/World/Notification/UnitGainedTraitNotification.h"
#include "Brennix/World/Notification/UnitKilledNotification.h"
#include "Brennix/World/Notification/UnitTransformedNotification.h"
#include "Brennix/World/Notification/UnitTypeDiscoveredNotification.h"
#include "Brennix/World/Notification/UnitUsedActionOnNotification.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Notification/NotificationManager.h"
#include "Brennix/World/Player.h"
#include "Brennix/World/Type/Map/FeatureType.h"
#include "Brennix/World/Type/Unit/UnitType.h"
#include "Brennix/World/Unit/Unit.h"
#include "Brennix/World/Unit/UnitManager.h"
#include "Brennix/World/World.h"
#include "Ferun/Core/BlueprintManager.h"
#include "Ferun/Core/Exception.h"
#include "Ferun/Core/Logger.h"
#include "Ferun/GUI/ListListener.h"
#include "Ferun/GUI/ScrollBar.h"

#include <algorithm>

namespace brennix::gui::world {

namespace bw = brennix::world;

namespace {

// A notification read from a save or a peer may name a player, tile or type that is gone; its
// accessors then throw. The entry is dropped with a warning rather than ending the game.
template <typename F>
void guardNotification(const bw::Notification& notification, F&& step)
{
    try {
        step();
    } catch (const ferun::core::Exception& error) {
        FERUN_LOG_WARNING("Notification \"" + notification.getName() + "\" names what is gone: " + error.what());
    }
}

} // namespace

NotificationList::NotificationList(GUI& gui)
    : ferun::gui::List(gui, nullptr), worldHUD(*gui.getWorldScreen()->getWorldHUD())
{
    worldHUD.assignRegisteredComponent(*this, "notificationList");
    setBlueprint(&gui.getBlueprintManager().get("World/NotificationList", true));
    setHighlightOnHover(true);
    setHighlightOnSelect(false);
    setHandleSelf(false);
    bw::World& world = worldHUD.getWorld();
    getListListeners().add(*this);
    world.getListeners().add(*this);
    world.getNotificationManager().getListeners().add(*this);
    world.getUnitManager().getListeners().add(*this);
}

NotificationList::~NotificationList()
{
    bw::World& world = worldHUD.getWorld();
    world.getUnitManager().getListeners().remove(*this);
    world.getNotificationManager().getListeners().remove(*this);
    world.getListeners().remove(*this);
}

void NotificationList::clear()
{
    ferun::gui::List::clear();
    if (worldHUD.getWorld().isGameLoaded()) {
        if (EndTurnButton* button = worldHUD.getEndTurnButton()) {
            button->refresh();
        }
    }
}

void NotificationList::removeItem(ferun::gui::ListItem& item)
{
    ferun::gui::List::removeItem(item);
    if (EndTurnButton* button = worldHUD.getEndTurnButton()) {
        button->refresh();
    }
}

void NotificationList::addNotification(bw::Notification& notification)
{
    if (!notification.isRecent()) {
        return;
    }
    auto item = std::make_unique<NotificationListItem>(worldHUD, notification);
    NotificationListItem& added = *item;
    addItem(std::move(item));
    // An entry that arrives plays its appearance; a list made again from the stored ones shows
    // them all at once: an effect lays the list out on its start, which for a thousand entries
    // would lay it out a thousand times.
    added.setVisible(false, false, false);
    added.setVisible(true, true, !resending);
    if (!resending) {
        scrollToEndWhileActing();
    }
}

void NotificationList::scrollToEndWhileActing()
{
    const bw::Player* player = worldHUD.getWorld().findControlledPlayer();
    if (player != nullptr && player->canAct()) {
        if (ferun::gui::ScrollBar* bar = getVerticalScrollBar()) {
            updateScrollBars();
            const std::uint32_t total = bar->getTotal();
            const std::uint32_t page = bar->getPage();
            bar->setPosition(std::max(total, page) - page);
        }
    }
}

void NotificationList::addWhenShown(bw::Notification& notification, std::int32_t unitID, const bw::Player& actor)
{
    if (&actor == worldHUD.getWorld().findControlledPlayer()) {
        return;
    }
    if (resending) {
        addNotification(notification);
    } else if (notification.isRecent()) {
        pendingNotifications.emplace(unitID, &notification);
    }
}

void NotificationList::rebuild()
{
    rebuildWanted = false;
    resending = true;
    try {
        clear();
        worldHUD.getWorld().getNotificationManager().notifyAll(*this);
    } catch (...) {
        resending = false;
        throw;
    }
    resending = false;
    scrollToEndWhileActing();
}

void NotificationList::refresh()
{
    if (rebuildWanted.load()) {
        rebuild();
    }
}

void NotificationList::moveCamera(const bw::Tile& tile) const
{
    if (scene::Scene* scene = worldHUD.getWorldScreen().getScene()) {
        scene->getCameraManager().moveTo(tile.getPosition(), 0.125);
    }
}

void NotificationList::selectCity(const bw::Tile& tile) const
{
    if (bw::City* city = tile.getCity()) {
        worldHUD.getWorldScreen().getSelectionController().select(*city);
    }
}

void NotificationList::openCompendium(const std::string& entry) const
{
    CompendiumHUD* compendium = worldHUD.getWorldScreen().getCompendiumHUD();
    if (compendium == nullptr) {
        return;
    }
    worldHUD.setVisible(false, true, true);
    // Shown first, the compendium has made its tree; a name it does not hold selects nothing.
    compendium->setVisible(true, true, true);
    compendium->bringToFront();
    compendium->getList()->selectItem(entry, true);
}

void NotificationList::onMessage(const ferun::gui::ListItemSelectedMessage& message)
{
    if (&message.list != this) {
        return;
    }
    if (auto* item = dynamic_cast<NotificationListItem*>(&message.item)) {
        bw::Notification& notification = item->getNotification();
        guardNotification(notification, [&] { notification.notifyPressed(*this); });
        removeItem(*item);
    }
}

void NotificationList::onMessage(const ferun::gui::ListItemRightPressedMessage& message)
{
    if (&message.list == this) {
        removeItem(message.item);
    }
}

void NotificationList::onMessage(const bw::UnitOverlayUpdatedMessage& message)
{
    const bw::Unit* unit = message.findEntity();
    if (unit == nullptr || !isOnMainThread(*this)) {
        return;
    }
    const auto [first, last] = pendingNotifications.equal_range(unit->getID());
    std::vector<bw::Notification*> shown;
    for (auto entry = first; entry != last; ++entry) {
        shown.push_back(entry->second);
    }
    pendingNotifications.erase(first, last);
    for (bw::Notification* notification : shown) {
        guardNotification(*notification, [&] { addNotification(*notification); });
    }
}

void NotificationList::onMessage(const bw::TurnStartedMessage&)
{
    if (isOnMainThread(*this)) {
        pendingNotifications.clear();
    }
}

void NotificationList::onMessage(const bw::WorldDestroyedMessage&)
{
    if (!isOnMainThread(*this)) {
        return;
    }
    clear();
    pendingNotifications.clear();
}

void NotificationList::rebuildNowOrOnRefresh()
{
    // Off the main thread the list may not be touched: the next refresh makes it again.
    if (!isOnMainThread(*this)) {
        rebuildWanted = true;
        return;
    }
    rebuild();
}

void NotificationList::onMessage(const bw::SendingCreationMessagesCompleteMessage&) { rebuildNowOrOnRefresh(); }

void NotificationList::onMessage(const bw::ControllerChangedMessage&) { rebuildNowOrOnRefresh(); }

void NotificationList::onMessage(const bw::NotificationOccuredMessage<bw::CityGrownNotification>& message)
{
    if (bw::CityGrownNotification* notification = message.findNotification(); notification != nullptr && isOnMainThread(*this)) {
        guardNotification(*notification, [&] { addNotification(*notification); });
    }
}

void NotificationList::onMessage(const bw::NotificationOccuredMessage<bw::FeatureExploredNotification>& message)
{
    if (bw::FeatureExploredNotification* notification = message.findNotification(); notification != nullptr && isOnMainThread(*this)) {
        guardNotification(*notification, [&] { addNotification(*notification); });
    }
}

void NotificationList::onMessage(const bw::NotificationOccuredMessage<bw::FeatureTypeDiscoveredNotification>& message)
{
    if (bw::FeatureTypeDiscoveredNotification* notification = message.findNotification(); notification != nullptr && isOnMainThread(*this)) {
        guardNotification(*notification, [&] { addNotification(*notification); });
    }
}

void NotificationList::onMessage(const bw::NotificationOccuredMessage<bw::BoneharrowerAppearedNotification>& message)
{
    if (bw::BoneharrowerAppearedNotification* notification = message.findNotification(); notification != nullptr && isOnMainThread(*this)) {
        guardNotification(*notification, [&] { addNotification(*notification); });
    }
}

void NotificationList::onMessage(const bw::NotificationOccuredMessage<bw::BoneharrowerDisappearedNotification>& message)
{
    if (bw::BoneharrowerDisappearedNotification* notification = message.findNotification(); notification != nullptr && isOnMainThread(*this)) {
        guardNotification(*notification, [&] { addNotification(*notification); });
    }
}

void NotificationList::onMessage(const bw::NotificationOccuredMessage<bw::PlayerLostNotification>& message)
{
    if (bw::PlayerLostNotification* notification = message.findNotification(); notification != nullptr && isOnMainThread(*this)) {
        guardNotification(*notification, [&] { addNotification(*notification); });
    }
}

void NotificationList::onMessage(const bw::NotificationOccuredMessage<bw::PlayerWonEliminationNotification>& message)
{
    if (bw::PlayerWonEliminationNotification* notification = message.findNotification(); notification != nullptr && isOnMainThread(*this)) {
        guardNotification(*notification, [&] { addNotification(*notification); });
    }
}

void NotificationList::onMessage(const bw::NotificationOccuredMessage<bw::PlayerWonQuestNotification>& message)
{
    if (bw::PlayerWonQuestNotification* notification = message.findNotification(); notification != nullptr && isOnMainThread(*this)) {
        guardNotification(*notification, [&] { addNotification(*notification); });
    }
}

void NotificationList::onMessage(const bw::NotificationOccuredMessage<bw::ProductionCompletedNotification>& message)
{
    if (bw::ProductionCompletedNotification* notification = message.findNotification(); notification != nullptr && isOnMainThread(*this)) {
        guardNotification(*notification, [&] { addNotification(*notification); });
    }
}

void NotificationList::onMessage(const bw::NotificationOccuredMessage<bw::RegionDiscoveredNotification>& message)
{
    if (bw::RegionDiscoveredNotification* notification = message.findNotification(); notification != nullptr && isOnMainThread(*this)) {
        guardNotification(*notification, [&] { addNotification(*notification); });
    }
}

void NotificationList::onMessage(const bw::NotificationOccuredMessage<bw::TileAcquiredNotification>& message)
{
    if (bw::TileAcquiredNotification* notification = message.findNotification(); notification != nullptr && isOnMainThread(*this)) {
        guardNotification(*notification, [&] { addNotification(*notification); });
    }
}

void NotificationList::onMessage(const bw::NotificationOccuredMessage<bw::TileCapturedNotification>& message)
{
    if (bw::TileCapturedNotification* notification = message.findNotification(); notification != nullptr && isOnMainThread(*this)) {
        guardNotification(*notification, [&] { addNotification(*notification); });
    }
}

void NotificationList::onMessage(const bw::NotificationOccuredMessage<bw::TileClearedNotification>& message)
{
    if (bw::TileClearedNotification* notification = message.findNotification(); notification != nullptr && isOnMainThread(*this)) {
        guardNotification(*notification, [&] { addNotification(*notification); });
    }
}

void NotificationList::onMessage(const bw::NotificationOccuredMessage<bw::UnitGainedTraitNotification>& message)
{
    if (bw::UnitGainedTraitNotification* notification = message.findNotification(); notification != nullptr && isOnMainThread(*this)) {
        guardNotification(*notification, [&] { addNotification(*notification); });
    }
}

void NotificationList::onMessage(const bw::NotificationOccuredMessage<bw::UnitTransformedNotification>& message)
{
    if (bw::UnitTransformedNotification* notification = message.findNotification(); notification != nullptr && isOnMainThread(*this)) {
        guardNotification(*notification, [&] { addNotification(*notification); });
    }
}

void NotificationList::onMessage(const bw::NotificationOccuredMessage<bw::UnitTypeDiscoveredNotification>& message)
{
    if (bw::UnitTypeDiscoveredNotification* notification = message.findNotification(); notification != nullptr && isOnMainThread(*this)) {
        guardNotification(*notification, [&] { addNotification(*notification); });
    }
}

void NotificationList::onMessage(const bw::NotificationOccuredMessage<bw::UnitCapturedNotification>& message)
{
    bw::UnitCapturedNotification* notification = message.findNotification();
    if (notification == nullptr || !isOnMainThread(*this)) {
        return;
    }
    guardNotification(*notification, [&] {
        if (&notification->getAttackerPlayer() != worldHUD.getWorld().findControlledPlayer()) {
            addNotification(*notification);
        }
    });
}

void NotificationList::onMessage(const bw::NotificationOccuredMessage<bw::UnitAttackedNotification>& message)
{
    bw::UnitAttackedNotification* notification = message.findNotification();
    if (notification == nullptr || !isOnMainThread(*this)) {
        return;
    }
    guardNotification(*notification,
                      [&] { addWhenShown(*notification, notification->getDefenderUnitID(), notification->getAttackerPlayer()); });
}

void NotificationList::onMessage(const bw::NotificationOccuredMessage<bw::UnitKilledNotification>& message)
{
    bw::UnitKilledNotification* notification = message.findNotification();
    if (notification == nullptr || !isOnMainThread(*this)) {
        return;
    }
    guardNotification(*notification,
                      [&] { addWhenShown(*notification, notification->getDefenderUnitID(), notification->getAttackerPlayer()); });
}

void NotificationList::onMessage(const bw::NotificationOccuredMessage<bw::UnitUsedActionOnNotification>& message)
{
    bw::UnitUsedActionOnNotification* notification = message.findNotification();
    if (notification == nullptr || !isOnMainThread(*this)) {
        return;
    }
    guardNotification(*notification,
                      [&] { addWhenShown(*notification, notification->getDefenderUnitID(), notification->getAttackerPlayer()); });
}

void NotificationList::onMessage(const bw::NotificationPressedMessage<bw::CityGrownNotification>& message)
{
    const bw::Tile& tile = message.getNotification().getTile();
    moveCamera(tile);
    selectCity(tile);
}

void NotificationList::onMessage(const bw::NotificationPressedMessage<bw::FeatureExploredNotification>& message)
{
    const bw::Tile& tile = message.getNotification().getTile();
    moveCamera(tile);
}

void NotificationList::onMessage(const bw::NotificationPressedMessage<bw::FeatureTypeDiscoveredNotification>& message)
{
    moveCamera(message.getNotification().getTile());
    openCompendium("Features/" + message.getNotification().getFeatureType().getName());
}

void NotificationList::onMessage(const bw::NotificationPressedMessage<bw::ProductionCompletedNotification>& message)
{
    const bw::Tile& tile = message.getNotification().getTile();
    moveCamera(tile);
    selectCity(tile);
}

void NotificationList::onMessage(const bw::NotificationPressedMessage<bw::RegionDiscoveredNotification>& message)
{
    const bw::Tile& tile = message.getNotification().getTile();
    moveCamera(tile);
}

void NotificationList::onMessage(const bw::NotificationPressedMessage<bw::TileAcquiredNotification>& message)
{
    const bw::Tile& tile = message.getNotification().getTile();
    moveCamera(tile);
    selectCity(tile);
}

void NotificationList::onMessage(const bw::NotificationPressedMessage<bw::TileCapturedNotification>& message)
{
    const bw::Tile& tile = message.getNotification().getTile();
    moveCamera(tile);
}

void NotificationList::onMessage(const bw::NotificationPressedMessage<bw::TileClearedNotification>& message)
{
    const bw::Tile& tile = message.getNotification().getTile();
    moveCamera(tile);
    selectCity(tile);
}

void NotificationList::onMessage(const bw::NotificationPressedMessage<bw::UnitAttackedNotification>& message)
{
    const bw::Tile& tile = message.getNotification().getTile();
    moveCamera(tile);
}

void NotificationList::onMessage(const bw::NotificationPressedMessage<bw::UnitCapturedNotification>& message)
{
    const bw::Tile& tile = message.getNotification().getTile();
    moveCamera(tile);
}

void NotificationList::onMessage(const bw::NotificationPressedMessage<bw::UnitGainedTraitNotification>& message)
{
    const bw::Tile& tile = message.getNotification().getTile();
    moveCamera(tile);
}

void NotificationList::onMessage(const bw::NotificationPressedMessage<bw::UnitKilledNotification>& message)
{
    const bw::Tile& tile = message.getNotification().getTile();
    moveCamera(tile);
}

void NotificationList::onMessage(const bw::NotificationPressedMessage<bw::UnitTransformedNotification>& message)
{
    const bw::Tile& tile = message.getNotification().getTile();
    moveCamera(tile);
}

void NotificationList::onMessage(const bw::NotificationPressedMessage<bw::UnitTypeDiscoveredNotification>& message)
{
    moveCamera(message.getNotification().getTile());
    openCompendium("Units/" + message.getNotification().getUnitType().getName());
}

void NotificationList::onMessage(const bw::NotificationPressedMessage<bw::UnitUsedActionOnNotification>& message)
{
    const bw::Tile& tile = message.getNotification().getTile();
    moveCamera(tile);
}

} // namespace brennix::gui::world
