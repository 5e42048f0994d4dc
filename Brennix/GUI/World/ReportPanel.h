#pragma once

#include "Brennix/World/Message/WorldListener.h"
#include "Brennix/World/Notification/NotificationListener.h"
#include "Ferun/GUI/Panel.h"

#include <atomic>
#include <deque>
#include <memory>

namespace ferun::audio {
class CachedSound;
class CachedSource;
} // namespace ferun::audio
namespace ferun::gui {
class Button;
class Image;
class Label;
class ScrollableContainer;
} // namespace ferun::gui
namespace brennix::world {
class Notification;
}
namespace brennix::gui {
class GUI;
}

namespace brennix::gui::world {

class WorldHUD;

// The window of a turn's important news, one report at a time: factions met and defeated, the
// game won or lost, quests begun, advanced and completed, research finished. Each shows its
// title, heading, icon, picture and text and speaks its voice line; the others wait, counted on
// the dismiss button, which closes them all. The end of the game for the controlled player
// leads on to the statistics panel, when the HUD has one.
class ReportPanel : public ferun::gui::Panel,
                    public brennix::world::NotificationListener,
                    public brennix::world::WorldListener {
public:
    explicit ReportPanel(GUI& gui);
    ~ReportPanel() override;

    void onBlueprintBuilt() override;
    using ferun::gui::Panel::onMessage;
    void onMessage(const ferun::gui::ComponentHiddenMessage& message) override;
    void onMessage(const ferun::gui::ComponentClickedMessage& message) override;

    using brennix::world::NotificationListener::onMessage;
    void onMessage(const brennix::world::NotificationOccuredMessage<brennix::world::PlayerDiscoveredNotification>&
                       message) override;
    void onMessage(
        const brennix::world::NotificationOccuredMessage<brennix::world::PlayerLostNotification>& message) override;
    void onMessage(const brennix::world::NotificationOccuredMessage<brennix::world::PlayerWonEliminationNotification>&
                       message) override;
    void onMessage(const brennix::world::NotificationOccuredMessage<brennix::world::PlayerWonQuestNotification>&
                       message) override;
    void onMessage(
        const brennix::world::NotificationOccuredMessage<brennix::world::QuestAddedNotification>& message) override;
    void onMessage(
        const brennix::world::NotificationOccuredMessage<brennix::world::QuestCompletedNotification>& message) override;
    void onMessage(
        const brennix::world::NotificationOccuredMessage<brennix::world::QuestUpdatedNotification>& message) override;
    void onMessage(const brennix::world::NotificationOccuredMessage<brennix::world::ResearchCompletedNotification>&
                       message) override;
    void onMessage(const brennix::world::NotificationPressedMessage<brennix::world::PlayerDiscoveredNotification>&
                       message) override;

    using brennix::world::WorldListener::onMessage;
    void onMessage(const brennix::world::WorldDestroyedMessage& message) override;
    void onMessage(const brennix::world::SendingCreationMessagesCompleteMessage& message) override;
    void onMessage(const brennix::world::ControllerChangedMessage& message) override;

    // Queues a report current for the controlled player and shows it unless another is shown.
    void enqueueReport(brennix::world::Notification& notification);
    void showNextReport();
    // Closes the shown report and forgets the waiting ones (the end of the player's turn).
    void dismissAllReports();
    void updateDismissButton();
    // The queue again from the world's stored notifications.
    void rebuild();
    // What the scene's build asked for, now on the main thread.
    void refresh() override;

    brennix::world::Notification* getCurrentReport() const { return currentReport; }
    std::size_t getQueuedCount() const { return reportQueue.size(); }
    ferun::gui::Button* getDismissButton() const { return dismissButton; }
    ferun::gui::Button* getOKButton() const { return okButton; }
    ferun::gui::Label* getHeadingLabel() const { return headingLabel; }
    ferun::gui::Label* getInfoLabel() const { return infoLabel; }
    ferun::gui::Image* getIcon() const { return icon; }
    ferun::gui::Image* getImage() const { return image; }
    ferun::audio::CachedSource* getVoiceSource() const { return voiceSource.get(); }

private:
    // The report ends the game for the controlled player: its victory or its own defeat.
    bool endsGame(const brennix::world::Notification& notification) const;
    // The statistics panel is open: reports wait until it closes.
    bool isStatisticsShown() const;
    void showStatistics();

    WorldHUD& worldHUD;
    std::deque<brennix::world::Notification*> reportQueue;
    brennix::world::Notification* currentReport = nullptr;
    ferun::audio::CachedSound* reportSound = nullptr;
    std::unique_ptr<ferun::audio::CachedSource> voiceSource;
    std::atomic<bool> rebuildWanted = false;
    ferun::gui::Button* dismissButton = nullptr;
    ferun::gui::Label* headingLabel = nullptr;
    ferun::gui::Image* icon = nullptr;
    ferun::gui::Image* image = nullptr;
    ferun::gui::ScrollableContainer* infoContainer = nullptr;
    ferun::gui::Label* infoLabel = nullptr;
    ferun::gui::Button* okButton = nullptr;
};

} // namespace brennix::gui::world
