#include "Brennix/GUI/World/ReportPanel.h"

#include "Brennix/GUI/GUI.h"
#include "Brennix/GUI/Menu/FormatText.h"
#include "Brennix/GUI/Texts.h"
#include "Brennix/GUI/World/WorldHUD.h"
#include "Brennix/GUI/World/WorldScreen.h"
#include "Brennix/Scene/CameraManager.h"
#include "Brennix/Scene/Scene.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Notification/NotificationManager.h"
#include "Brennix/World/Notification/PlayerDiscoveredNotification.h"
#include "Brennix/World/Notification/PlayerLostNotification.h"
#include "Brennix/World/Notification/PlayerWonEliminationNotification.h"
#include "Brennix/World/Notification/PlayerWonQuestNotification.h"
#include "Brennix/World/Notification/QuestAddedNotification.h"
#include "Brennix/World/Notification/QuestCompletedNotification.h"
#include "Brennix/World/Notification/QuestUpdatedNotification.h"
#include "Brennix/World/Notification/ResearchCompletedNotification.h"
#include "Brennix/World/Player.h"
#include "Brennix/World/PlayerManager.h"
#include "Brennix/World/World.h"
#include "Ferun/Audio/Audio.h"
#include "Ferun/Audio/CachedSound.h"
#include "Ferun/Audio/CachedSoundManager.h"
#include "Ferun/Audio/CachedSource.h"
#include "Ferun/Audio/SourceFactory.h"
#include "Ferun/Core/BlueprintManager.h"
#include "Ferun/Core/Exception.h"
#include "Ferun/Core/LexicalCast.h"
#include "Ferun/Core/Logger.h"
#include "Ferun/Core/UTF32String.h"
#include "Ferun/GUI/Button.h"
#include "Ferun/GUI/ComponentMessage.h"
#include "Ferun/GUI/Image.h"
#include "Ferun/GUI/Label.h"
#include "Ferun/GUI/ScrollBar.h"
#include "Ferun/GUI/ScrollableContainer.h"

#include <algorithm>

namespace brennix::gui::world {

namespace bw = brennix::world;

ReportPanel::ReportPanel(GUI& gui) : ferun::gui::Panel(gui, nullptr), worldHUD(*gui.getWorldScreen()->getWorldHUD())
{
    if (ferun::audio::Audio* audio = getAudio()) {
        reportSound = &audio->getCachedSoundManager().get("Interface/Report", true);
        voiceSource = audio->getSourceFactory().createCachedSource("Voice", nullptr);
    }
    worldHUD.assignRegisteredComponent(*this, "reportPanel");
    registerComponent("dismissButton", dismissButton);
    registerComponent("headingLabel", headingLabel);
    registerComponent("icon", icon);
    registerComponent("image", image);
    registerComponent("infoContainer", infoContainer);
    registerComponent("infoLabel", infoLabel);
    registerComponent("okButton", okButton);
    applyOwnBlueprint(&gui.getBlueprintManager().get("World/ReportPanel", true));
    setVisible(false, false, false);
    bw::World& world = worldHUD.getWorld();
    world.getListeners().add(*this);
    world.getNotificationManager().getListeners().add(*this);
    getListeners().add(static_cast<ferun::gui::ComponentListener&>(*this));
}

ReportPanel::~ReportPanel()
{
    bw::World& world = worldHUD.getWorld();
    world.getNotificationManager().getListeners().remove(*this);
    world.getListeners().remove(*this);
}

void ReportPanel::onBlueprintBuilt()
{
    ferun::gui::Panel::onBlueprintBuilt();
    dismissButton->getListeners().add(static_cast<ferun::gui::ComponentListener&>(*this));
    okButton->getListeners().add(static_cast<ferun::gui::ComponentListener&>(*this));
}

bool ReportPanel::endsGame(const bw::Notification& notification) const
{
    const bw::Player* controlled = worldHUD.getWorld().findControlledPlayer();
    return controlled != nullptr && notification.isFinal() && notification.findPlayer() == controlled;
}

bool ReportPanel::isStatisticsShown() const
{
    const ferun::gui::Component* statistics = worldHUD.getStatisticsPanel();
    return statistics != nullptr && statistics->isVisible();
}

void ReportPanel::showStatistics()
{
    if (ferun::gui::Component* statistics = worldHUD.getStatisticsPanel()) {
        statistics->setVisible(true, true, true);
    }
}

void ReportPanel::enqueueReport(bw::Notification& notification)
{
    if (!notification.isRecent()) {
        return;
    }
    reportQueue.push_back(&notification);
    showNextReport();
}

void ReportPanel::showNextReport()
{
    if (isStatisticsShown()) {
        return;
    }
    if (isVisible()) {
        updateDismissButton();
        return;
    }
    if (reportQueue.empty()) {
        return;
    }
    bw::Notification& report = *reportQueue.front();
    reportQueue.pop_front();
    currentReport = &report;
    if (ferun::gui::Label* title = getTitleLabel()) {
        title->setCaption(ferun::core::UTF32String(report.getTitle()));
    }
    headingLabel->setCaption(ferun::core::UTF32String(report.getInfoTitle()));
    const std::string iconName = report.getInfoIcon();
    if (!iconName.empty()) {
        icon->setTexture(iconName);
        icon->setColor(report.getColor());
    }
    icon->setVisible(!iconName.empty(), true, true);
    infoLabel->setCaption(ferun::core::UTF32String(report.getInfo()));
    if (ferun::gui::ScrollBar* bar = infoContainer->getVerticalScrollBar()) {
        bar->setPosition(0);
    }
    const std::string imageName = report.getImage();
    if (!imageName.empty()) {
        image->setTexture(imageName);
    }
    image->setVisible(!imageName.empty(), true, true);
    updateDismissButton();
    setVisible(true, true, true);
    if (ferun::audio::Audio* audio = getAudio()) {
        if (ferun::audio::CachedSource* once = audio->getSourceFactory().createOneShotSource("Interface", reportSound)) {
            once->play();
        }
        if (ferun::audio::CachedSound* voice = audio->getCachedSoundManager().find(report.getSound());
            voice != nullptr && voiceSource != nullptr) {
            voiceSource->stop();
            voiceSource->setSound(voice);
            voiceSource->play();
        }
    }
    report.notifyPressed(*this);
}

void ReportPanel::updateDismissButton()
{
    if (!okButton->isVisible()) {
        return;
    }
    const std::size_t waiting = reportQueue.size();
    if (waiting >= 1) {
        dismissButton->getLabel()->setCaption(ferun::core::UTF32String(menu::formatText(
            getText(*this, "GUI/DismissReports"), ferun::core::toString(static_cast<unsigned long long>(waiting + 1)))));
        dismissButton->setVisible(true, true, true);
    } else {
        dismissButton->setVisible(false, true, true);
    }
    setRearrangeRequired(true);
}

void ReportPanel::dismissAllReports()
{
    reportQueue.clear();
    setVisible(false, true, true);
}

void ReportPanel::rebuild()
{
    rebuildWanted = false;
    reportQueue.clear();
    setVisible(false, true, true);
    worldHUD.getWorld().getNotificationManager().notifyAll(*this);
}

void ReportPanel::refresh()
{
    if (rebuildWanted.load()) {
        rebuild();
    }
}

void ReportPanel::onMessage(const ferun::gui::ComponentHiddenMessage& message)
{
    if (&message.component == this && voiceSource != nullptr) {
        voiceSource->stop();
    }
}

void ReportPanel::onMessage(const ferun::gui::ComponentClickedMessage& message)
{
    if (&message.component == okButton) {
        setVisible(false, true, true);
        if (currentReport != nullptr && endsGame(*currentReport)) {
            showStatistics();
        } else {
            showNextReport();
        }
    } else if (&message.component == dismissButton) {
        bool final = currentReport != nullptr && endsGame(*currentReport);
        for (const bw::Notification* waiting : reportQueue) {
            final = final || endsGame(*waiting);
        }
        reportQueue.clear();
        setVisible(false, true, true);
        if (final) {
            showStatistics();
        }
    }
}

void ReportPanel::onMessage(const bw::NotificationOccuredMessage<bw::PlayerDiscoveredNotification>& message)
{
    if (bw::Notification* notification = message.findNotification(); notification != nullptr && isOnMainThread(*this)) {
        enqueueReport(*notification);
    }
}

void ReportPanel::onMessage(const bw::NotificationOccuredMessage<bw::PlayerLostNotification>& message)
{
    bw::PlayerLostNotification* notification = message.findNotification();
    if (notification == nullptr || !isOnMainThread(*this)) {
        return;
    }
    const bw::World& world = worldHUD.getWorld();
    const bw::Player* controlled = world.findControlledPlayer();
    // Once somebody has won, the defeats that follow are no news.
    if ((controlled != nullptr && notification->findPlayer() == controlled) || !world.getPlayerManager().hasWinner()) {
        enqueueReport(*notification);
    }
}

void ReportPanel::onMessage(const bw::NotificationOccuredMessage<bw::PlayerWonEliminationNotification>& message)
{
    bw::Notification* notification = message.findNotification();
    if (notification != nullptr && isOnMainThread(*this) &&
        notification->findPlayer() == worldHUD.getWorld().findControlledPlayer()) {
        enqueueReport(*notification);
    }
}

void ReportPanel::onMessage(const bw::NotificationOccuredMessage<bw::PlayerWonQuestNotification>& message)
{
    bw::Notification* notification = message.findNotification();
    if (notification != nullptr && isOnMainThread(*this) &&
        notification->findPlayer() == worldHUD.getWorld().findControlledPlayer()) {
        enqueueReport(*notification);
    }
}

void ReportPanel::onMessage(const bw::NotificationOccuredMessage<bw::QuestAddedNotification>& message)
{
    if (bw::Notification* notification = message.findNotification(); notification != nullptr && isOnMainThread(*this)) {
        enqueueReport(*notification);
    }
}

void ReportPanel::onMessage(const bw::NotificationOccuredMessage<bw::QuestCompletedNotification>& message)
{
    if (bw::Notification* notification = message.findNotification(); notification != nullptr && isOnMainThread(*this)) {
        enqueueReport(*notification);
    }
}

void ReportPanel::onMessage(const bw::NotificationOccuredMessage<bw::QuestUpdatedNotification>& message)
{
    if (bw::Notification* notification = message.findNotification(); notification != nullptr && isOnMainThread(*this)) {
        enqueueReport(*notification);
    }
}

void ReportPanel::onMessage(const bw::NotificationOccuredMessage<bw::ResearchCompletedNotification>& message)
{
    if (bw::Notification* notification = message.findNotification(); notification != nullptr && isOnMainThread(*this)) {
        enqueueReport(*notification);
    }
}

void ReportPanel::onMessage(const bw::NotificationPressedMessage<bw::PlayerDiscoveredNotification>& message)
{
    scene::Scene* scene = worldHUD.getWorldScreen().getScene();
    if (scene == nullptr) {
        return;
    }
    // A meeting read from a save may have lost its place: the report shows without the camera.
    try {
        scene->getCameraManager().moveTo(message.getNotification().getTile().getPosition(), 0.125);
    } catch (const ferun::core::Exception& error) {
        FERUN_LOG_WARNING(std::string("The faction met has no place to show: ") + error.what());
    }
}

void ReportPanel::onMessage(const bw::WorldDestroyedMessage&)
{
    if (!isOnMainThread(*this)) {
        return;
    }
    reportQueue.clear();
    currentReport = nullptr;
    setVisible(false, true, true);
}

void ReportPanel::onMessage(const bw::SendingCreationMessagesCompleteMessage&)
{
    if (!isOnMainThread(*this)) {
        rebuildWanted = true;
        return;
    }
    rebuild();
}

void ReportPanel::onMessage(const bw::ControllerChangedMessage&)
{
    if (!isOnMainThread(*this)) {
        rebuildWanted = true;
        return;
    }
    rebuild();
}

} // namespace brennix::gui::world
