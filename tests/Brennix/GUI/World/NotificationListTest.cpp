#include "Brennix/GUI/World/CompendiumHUD.h"
#include "Brennix/GUI/World/NotificationList.h"
#include "Brennix/GUI/World/NotificationListItem.h"
#include "Brennix/GUI/World/QuestList.h"
#include "Brennix/GUI/World/ReportPanel.h"
#include "Brennix/GUI/World/ResearchHUD.h"
#include "Brennix/GUI/World/StatsPanel.h"
#include "Brennix/Scene/CameraManager.h"
#include "Brennix/Scene/Scene.h"
#include "Brennix/World/City/City.h"
#include "Brennix/World/Message/WorldMessage.h"
#include "Brennix/World/Notification/CityGrownNotification.h"
#include "Brennix/World/Notification/GenericNotification.h"
#include "Brennix/World/Notification/NotificationManager.h"
#include "Brennix/World/Notification/PlayerWonEliminationNotification.h"
#include "Brennix/World/Notification/ResearchCompletedNotification.h"
#include "Brennix/World/Notification/UnitAttackedNotification.h"
#include "Brennix/World/Notification/UnitCapturedNotification.h"
#include "Brennix/World/Notification/UnitTypeDiscoveredNotification.h"
#include "Brennix/World/Parameter/WorldParameters.h"
#include "Brennix/World/Quest/Quest.h"
#include "Brennix/World/Quest/Quests.h"
#include "Brennix/World/Type/Unit/UnitType.h"
#include "Brennix/World/Type/Faction/UpgradeManager.h"
#include "Brennix/World/Type/Faction/Upgrade.h"
#include "Brennix/World/Unit/UnitListener.h"
#include "Brennix/World/Unit/UnitManager.h"
#include "Ferun/Audio/Audio.h"
#include "Ferun/Audio/CachedSound.h"
#include "Ferun/Audio/CachedSoundManager.h"
#include "Ferun/Audio/CachedSource.h"
#include "Ferun/GUI/Button.h"
#include "Ferun/GUI/HintContainer.h"
#include "Ferun/GUI/Label.h"
#include "Ferun/GUI/List.h"
#include "Ferun/GUI/ScrollBar.h"
#include "Ferun/Input/Event.h"
#include "Ferun/Input/EventQueue.h"
#include "Ferun/Input/Input.h"

#include "Brennix/GUI/Support/HUDPanels.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace bw = brennix::world;
using brennix::gui::world::NotificationList;
using brennix::gui::world::NotificationListItem;
using brennix::test::HUDPanels;

NotificationList& notificationList() { return *HUDPanels::hud().getNotificationList(); }
brennix::gui::world::ReportPanel& reportPanel() { return *HUDPanels::hud().getReportPanel(); }

// Stored and announced as the world announces a notification that occurs.
template <typename N, typename... Arguments>
N& announce(Arguments&&... arguments)
{
    bw::NotificationManager& notifications = HUDPanels::world().getNotificationManager();
    N& stored = notifications.add(std::make_unique<bw::GenericNotification<N>>(std::forward<Arguments>(arguments)...));
    notifications.getListeners().send(bw::NotificationOccuredMessage<N>(stored));
    return stored;
}

std::vector<const bw::Notification*> listedNotifications()
{
    std::vector<const bw::Notification*> listed;
    for (std::uint32_t index = 0; index < notificationList().getItemCount(); ++index) {
        listed.push_back(&dynamic_cast<NotificationListItem&>(notificationList().getItem(index)).getNotification());
    }
    return listed;
}

bw::Unit& someoneElsesUnit()
{
    for (bw::Unit* unit : HUDPanels::world().getUnitManager().getEntities()) {
        if (unit != nullptr && unit->findPlayer() != nullptr && unit->findPlayer() != &HUDPanels::player() &&
            unit->findTile() != nullptr) {
            return *unit;
        }
    }
    ADD_FAILURE() << "the map holds units of another player";
    return *HUDPanels::hero;
}

TEST_F(HUDPanels, TheTurnsNewsAreListedAndAPressLeadsToThePlaceAndTakesTheEntry)
{
    notificationList().clear();
    bw::City& city = *player().getCities().front();
    bw::Notification& grown = announce<bw::CityGrownNotification>(city, "3 / 4");
    ASSERT_EQ(listedNotifications(), (std::vector<const bw::Notification*>{&grown}));
    auto& item = dynamic_cast<NotificationListItem&>(notificationList().getItem(0));
    EXPECT_EQ(item.getLabel()->getCaption().toUTF8(), grown.getSummary());

    // News of another player never shows.
    bw::Unit& other = someoneElsesUnit();
    if (!other.getPlayer().getCities().empty()) {
        announce<bw::CityGrownNotification>(*other.getPlayer().getCities().front(), "2 / 4");
        EXPECT_EQ(notificationList().getItemCount(), 1u);
    }

    controller().selectUnit(*hero);
    notificationList().selectItem(&item, true);
    EXPECT_EQ(controller().getSelectedCity(), &city);
    EXPECT_EQ(application().getScene()->getCameraManager().getDestination(), city.getTile().getPosition());
    EXPECT_TRUE(frameUntil([] { return notificationList().getItemCount() == 0; })) << "the entry goes";
    controller().selectUnit(*hero);
}

// The summary stays for three seconds of the time the entry is seen, counted from the end of its
// appearance while the HUD is up, and shows again while the pointer rests on the entry.
TEST_F(HUDPanels, ANotificationsSummaryShowsForThreeSecondsOfSeenTimeAndWhileThePointerRestsOnIt)
{
    notificationList().clear();
    bw::City& city = *player().getCities().front();
    announce<bw::CityGrownNotification>(city, "3 / 4");
    auto& item = dynamic_cast<NotificationListItem&>(notificationList().getItem(0));
    const ferun::gui::Label& label = *item.getLabel();
    EXPECT_TRUE(label.isVisible());
    EXPECT_FALSE(item.isProgressive()) << "the count starts once the entry has appeared";
    ASSERT_TRUE(frameUntil([&] { return item.isProgressive(); }));
    const double left = item.getLabelTimer().getRemainingTime();
    ASSERT_GT(left, 0.0);
    item.update(left - 0.1);
    EXPECT_TRUE(label.isVisible());
    item.update(0.2);
    EXPECT_FALSE(label.isVisible());
    EXPECT_FALSE(item.isProgressive());
    EXPECT_FALSE(item.getLabelTimer().isRunning());
    item.setHovered(true);
    EXPECT_TRUE(label.isVisible());
    item.setHovered(false);
    EXPECT_FALSE(label.isVisible());
    // Its time up, the entry shows its icon alone rather than an empty bar; the pointer resting
    // on it is the entry's, not the map's, and brings the summary back whole on its ground.
    EXPECT_FALSE(item.getSurface()->isVisible());
    EXPECT_TRUE(item.getImage()->isVisible());
    gui().rearrange();
    mouse(ferun::input::Event::CursorMoved, centreOf(item));
    EXPECT_EQ(gui().getFocusedComponent(), &item);
    EXPECT_TRUE(label.isVisible());
    EXPECT_TRUE(item.getSurface()->isVisible());
    EXPECT_EQ(gui().getHintContainer()->getHintComponent(), nullptr) << "no hint repeats the whole summary over it";
    gui().rearrange();
    EXPECT_LE(label.getTextWidth(), label.getSize().x);
    EXPECT_FALSE(label.isCut()) << "the summary ends without \"...\"";
    mouse(ferun::input::Event::CursorMoved, ferun::core::Vector(2, 2, 0, 1));
    EXPECT_FALSE(label.isVisible());
    // The HUD shown again does not count again for an entry whose time is up.
    hud().setVisible(false, true, false);
    hud().setVisible(true, true, false);
    EXPECT_FALSE(item.isProgressive());

    // An entry that arrives behind a full-screen view keeps its summary until the HUD is back;
    // the pointer's visit stops the count, which goes on at the HUD's next showing.
    hud().setVisible(false, true, false);
    announce<bw::CityGrownNotification>(city, "4 / 4");
    auto& late = dynamic_cast<NotificationListItem&>(notificationList().getItem(1));
    for (int step = 0; step < 60; ++step) {
        frame();
    }
    EXPECT_FALSE(late.isProgressive());
    EXPECT_TRUE(late.getLabel()->isVisible());
    EXPECT_DOUBLE_EQ(late.getLabelTimer().getElapsedTime(), 0.0);
    hud().setVisible(true, true, false);
    EXPECT_TRUE(late.isProgressive());
    late.update(1.0);
    late.setHovered(true);
    EXPECT_FALSE(late.isProgressive());
    late.setHovered(false);
    EXPECT_FALSE(late.getLabel()->isVisible());
    EXPECT_TRUE(late.getLabelTimer().isRunning());
    hud().setVisible(false, true, false);
    hud().setVisible(true, true, false);
    ASSERT_TRUE(late.isProgressive());
    late.update(2.1);
    EXPECT_FALSE(late.isProgressive());
    EXPECT_FALSE(late.getLabelTimer().isRunning());
    notificationList().clear();
}

// More news than the column holds: its bar shows beside the entries, the newest in view while the
// player acts, and the wheel over the column brings the first back.
TEST_F(HUDPanels, MoreNewsThanTheColumnHoldsAreReachedWithItsScrollBarAndTheWheel)
{
    notificationList().clear();
    bw::City& city = *player().getCities().front();
    for (int entry = 0; entry < 7; ++entry) {
        announce<bw::CityGrownNotification>(city, std::to_string(entry) + " / 8");
    }
    ASSERT_EQ(notificationList().getItemCount(), 7u);
    const ferun::gui::Container& area = *notificationList().getVisibleContentContainer();
    const auto inView = [&](std::uint32_t index) {
        const ferun::core::Box box = notificationList().getItem(index).getBox();
        const ferun::core::Box shown = area.getBox();
        return box.getMin().y >= shown.getMin().y && box.getMax().y <= shown.getMax().y;
    };
    // As the main loop lays out a frame.
    const auto laidOut = [](const std::function<bool()>& done) {
        return frameUntil([&] {
            gui().rearrange();
            return done();
        });
    };
    const ferun::gui::ScrollBar& bar = *notificationList().getVerticalScrollBar();
    ASSERT_TRUE(laidOut([&] { return bar.isShown() && inView(6); })) << "the newest shows below its bar";
    EXPECT_FALSE(inView(0));
    EXPECT_FALSE(notificationList().getHorizontalScrollBar()->isShown()) << "the entries leave the bar room";
    EXPECT_LE(notificationList().getItem(0).getBox().getMax().x, bar.getBox().getMin().x);

    ferun::input::Input& input = *application().getInput();
    const ferun::core::Vector over = centreOf(notificationList());
    mouse(ferun::input::Event::CursorMoved, over);
    for (int notch = 0; notch < 20 && !inView(0); ++notch) {
        ferun::input::Event wheel;
        wheel.type = ferun::input::Event::Scrolled;
        wheel.position = over;
        wheel.scroll = ferun::core::Vector(0, 1, 0, 1);
        input.getEventQueue().push(wheel);
        while (input.getEventQueue().next()) {
            gui().processInput();
        }
        laidOut([] { return true; });
    }
    EXPECT_TRUE(inView(0)) << "the wheel scrolls back to the first entry";
    EXPECT_FALSE(inView(6));
    mouse(ferun::input::Event::CursorMoved, ferun::core::Vector(2, 2, 0, 1));
    notificationList().clear();
}

TEST_F(HUDPanels, AnAttackOnTheControlledPlayersUnitWaitsUntilTheMapHasShownItOnTheDefender)
{
    notificationList().clear();
    bw::Unit& enemy = someoneElsesUnit();
    // Three attacks on the hero, and one by it, which is no news to its player.
    std::vector<const bw::Notification*> attacks;
    for (int attack = 0; attack < 3; ++attack) {
        attacks.push_back(&announce<bw::UnitAttackedNotification>(enemy, 10.0, *hero, 10.0 - attack));
    }
    announce<bw::UnitAttackedNotification>(*hero, 10.0, enemy, 10.0);
    EXPECT_EQ(notificationList().getItemCount(), 0u);
    EXPECT_EQ(notificationList().getPendingCount(), 3u);
    // Another unit's overlay shows nothing of them; the defender's shows all three, in order.
    notificationList().onMessage(bw::UnitOverlayUpdatedMessage(enemy, world()));
    EXPECT_EQ(notificationList().getItemCount(), 0u);
    notificationList().onMessage(bw::UnitOverlayUpdatedMessage(*hero, world()));
    EXPECT_EQ(listedNotifications(), attacks);
    EXPECT_EQ(notificationList().getPendingCount(), 0u);

    // One that waits when the next turn starts is never shown.
    announce<bw::UnitAttackedNotification>(enemy, 10.0, *hero, 9.0);
    notificationList().onMessage(bw::TurnStartedMessage(world()));
    notificationList().onMessage(bw::UnitOverlayUpdatedMessage(*hero, world()));
    EXPECT_EQ(notificationList().getItemCount(), 3u);

    // A right press takes an entry without leading anywhere.
    notificationList().getListListeners().send(
        ferun::gui::ListItemRightPressedMessage(notificationList(), notificationList().getItem(0)));
    EXPECT_TRUE(frameUntil([] { return notificationList().getItemCount() == 2; }));
}

TEST_F(HUDPanels, TheNewsAreListedAgainFromTheStoredNotificationsOnTheMainThreadAfterTheScenesBuild)
{
    notificationList().clear();
    bw::City& city = *player().getCities().front();
    const bw::Notification& grown = announce<bw::CityGrownNotification>(city, "3 / 4");
    const bw::Notification& attack = announce<bw::UnitAttackedNotification>(someoneElsesUnit(), 10.0, *hero, 8.0);
    // A capture whose attacker is gone (a damaged record): dropped, with a warning.
    announce<bw::UnitCapturedNotification>(world());
    announce<bw::ResearchCompletedNotification>(player(), *world().getUpgradeManager().getAll().front());
    notificationList().clear();
    reportPanel().dismissAllReports();
    brennix::gui::world::QuestList& quests = *hud().getQuestList();
    quests.clear();
    std::size_t running = 0;
    for (const bw::quest::Quest* quest : player().getQuests().getActiveQuests()) {
        running += quest != nullptr && quest->getCurrentStage() != nullptr ? 1 : 0;
    }

    // The scene's build announces the world on its own thread: nothing changes there.
    std::thread build([] {
        notificationList().onMessage(bw::SendingCreationMessagesCompleteMessage(world()));
        reportPanel().onMessage(bw::SendingCreationMessagesCompleteMessage(world()));
        hud().getQuestList()->onMessage(bw::SendingCreationMessagesCompleteMessage(world()));
        screen().getResearchHUD()->onMessage(bw::SendingCreationMessagesCompleteMessage(world()));
    });
    build.join();
    EXPECT_EQ(notificationList().getItemCount(), 0u);
    EXPECT_FALSE(reportPanel().isVisible());
    EXPECT_EQ(quests.getItemCount(), 0u);
    // Joined, the HUD reads the world again: the attack shows at once this time.
    hud().refresh();
    const std::vector<const bw::Notification*> listed = listedNotifications();
    EXPECT_NE(std::find(listed.begin(), listed.end(), &grown), listed.end());
    EXPECT_NE(std::find(listed.begin(), listed.end(), &attack), listed.end());
    EXPECT_EQ(quests.getItemCount(), running);
    EXPECT_TRUE(reportPanel().isVisible());
    notificationList().clear();
    reportPanel().dismissAllReports();
}

// The controlled player's victory closes its report into the statistics; reports arriving while
// those show wait behind them, and one more turn brings them in their order; hiding the panel
// silences its voice.
TEST_F(HUDPanels, AVictoryReportLeadsToTheStatisticsAndReportsWaitWhileTheyShow)
{
    reportPanel().dismissAllReports();
    brennix::gui::world::StatsPanel& statistics = *hud().getStatsPanel();
    const bw::Upgrade& upgrade = *world().getUpgradeManager().getAll().front();
    const bw::Notification& won = announce<bw::PlayerWonEliminationNotification>(player());
    ASSERT_TRUE(reportPanel().isVisible());
    EXPECT_EQ(reportPanel().getCurrentReport(), &won);
    const bw::Notification& first = announce<bw::ResearchCompletedNotification>(player(), upgrade);
    EXPECT_EQ(reportPanel().getQueuedCount(), 1u);
    click(*reportPanel().getOKButton());
    EXPECT_FALSE(reportPanel().isVisible());
    ASSERT_TRUE(statistics.isVisible());
    const bw::Notification& second = announce<bw::ResearchCompletedNotification>(player(), upgrade);
    EXPECT_FALSE(reportPanel().isVisible());
    EXPECT_EQ(reportPanel().getQueuedCount(), 2u);
    click(*statistics.getJustOneMoreTurnButton());
    EXPECT_FALSE(statistics.isVisible());
    ASSERT_TRUE(reportPanel().isVisible());
    EXPECT_EQ(reportPanel().getCurrentReport(), &first);
    click(*reportPanel().getOKButton());
    EXPECT_EQ(reportPanel().getCurrentReport(), &second);
    // A voice line never outlives its report.
    ferun::audio::CachedSource& voice = *reportPanel().getVoiceSource();
    voice.setSound(&application().getAudio()->getCachedSoundManager().get("Interface/Report", true));
    voice.play();
    ASSERT_TRUE(voice.isPlaying());
    reportPanel().dismissAllReports();
    EXPECT_FALSE(voice.isPlaying());
    notificationList().clear();
    // The statistics shown before anybody had won switched this game's achievements off.
    world().getWorldParameters().achievementsEnabled = true;
}

TEST_F(HUDPanels, ReportsWaitBehindEachOtherCountedOnTheDismissButton)
{
    reportPanel().dismissAllReports();
    std::vector<const bw::Upgrade*> upgrades;
    for (const bw::Upgrade* upgrade : world().getUpgradeManager().getAll()) {
        if (upgrades.size() < 3) {
            upgrades.push_back(upgrade);
        }
    }
    ASSERT_EQ(upgrades.size(), 3u);
    std::vector<const bw::Notification*> reports;
    for (const bw::Upgrade* upgrade : upgrades) {
        reports.push_back(&announce<bw::ResearchCompletedNotification>(player(), *upgrade));
    }
    ferun::gui::Button& dismiss = *reportPanel().getDismissButton();
    const auto count = [&] { return dismiss.getLabel()->getCaption().toUTF8(); };
    ASSERT_TRUE(reportPanel().isVisible());
    EXPECT_EQ(reportPanel().getCurrentReport(), reports[0]);
    EXPECT_EQ(reportPanel().getHeadingLabel()->getCaption().toUTF8(), reports[0]->getInfoTitle());
    EXPECT_TRUE(dismiss.isVisible());
    EXPECT_NE(count().find('3'), std::string::npos) << count();
    click(*reportPanel().getOKButton());
    EXPECT_EQ(reportPanel().getCurrentReport(), reports[1]);
    EXPECT_NE(count().find('2'), std::string::npos) << count();
    click(*reportPanel().getOKButton());
    EXPECT_EQ(reportPanel().getCurrentReport(), reports[2]);
    EXPECT_FALSE(dismiss.isVisible());
    click(*reportPanel().getOKButton());
    EXPECT_FALSE(reportPanel().isVisible());

    // The dismiss button closes the shown one and those waiting; a later one shows again.
    for (const bw::Upgrade* upgrade : upgrades) {
        announce<bw::ResearchCompletedNotification>(player(), *upgrade);
    }
    click(dismiss);
    EXPECT_FALSE(reportPanel().isVisible());
    EXPECT_EQ(reportPanel().getQueuedCount(), 0u);
    const bw::Notification& later = announce<bw::ResearchCompletedNotification>(player(), *upgrades[0]);
    EXPECT_TRUE(reportPanel().isVisible());
    EXPECT_EQ(reportPanel().getCurrentReport(), &later);
    reportPanel().dismissAllReports();
}

TEST_F(HUDPanels, ADiscoveredUnitTypesEntryOpensTheCompendiumAtTheType)
{
    notificationList().clear();
    const bw::UnitType& type = hero->getType();
    announce<bw::UnitTypeDiscoveredNotification>(player(), false, *hero->findTile(), type);
    ASSERT_EQ(notificationList().getItemCount(), 1u);
    notificationList().selectItem(static_cast<std::uint32_t>(0), true);
    brennix::gui::world::CompendiumHUD& compendium = *screen().getCompendiumHUD();
    ASSERT_TRUE(compendium.isVisible());
    EXPECT_FALSE(hud().isVisible());
    ASSERT_NE(compendium.getList()->getSelectedItem(), nullptr);
    EXPECT_EQ(compendium.getList()->getSelectedItem()->getName(), "Units/" + type.getName());
    EXPECT_TRUE(compendium.getList()->getSelectedItem()->isVisible()) << "its folders open";
    EXPECT_EQ(compendium.getHeadingLabel()->getCaption().toUTF8(), type.getLocalizedName());
    click(*compendium.getOKButton());
    EXPECT_TRUE(hud().isVisible());
    EXPECT_TRUE(frameUntil([&] { return !compendium.isVisible(); }));
}

} // namespace
