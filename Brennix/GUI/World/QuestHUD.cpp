#include "Brennix/GUI/World/QuestHUD.h"

#include "Brennix/GUI/GUI.h"
#include "Brennix/GUI/World/QuestListItem.h"
#include "Brennix/GUI/World/WorldHUD.h"
#include "Brennix/GUI/World/WorldScreen.h"
#include "Brennix/World/Player.h"
#include "Brennix/World/Quest/Quest.h"
#include "Brennix/World/Quest/QuestManager.h"
#include "Brennix/World/Quest/Quests.h"
#include "Brennix/World/Type/Faction/Faction.h"
#include "Brennix/World/World.h"
#include "Ferun/Core/BlueprintManager.h"
#include "Ferun/Core/UTF32String.h"
#include "Ferun/GUI/Button.h"
#include "Ferun/GUI/ComponentMessage.h"
#include "Ferun/GUI/Image.h"
#include "Ferun/GUI/Label.h"
#include "Ferun/GUI/List.h"
#include "Ferun/GUI/ListListener.h"
#include "Ferun/GUI/ScrollBar.h"
#include "Ferun/GUI/ScrollableContainer.h"

namespace brennix::gui::world {

namespace bw = brennix::world;
namespace bq = brennix::world::quest;

QuestHUD::QuestHUD(GUI& gui) : FullScreenView(gui), world(gui.getWorld())
{
    worldScreen.assignRegisteredComponent(*this, "questHUD");
    registerComponent("okButton", okButton);
    registerComponent("questImage", questImage);
    registerComponent("questInfoContainer", questInfoContainer);
    registerComponent("questInfoLabel", questInfoLabel);
    registerComponent("questList", questList);
    registerComponent("questTitleLabel", questTitleLabel);
    setBlueprint(&gui.getBlueprintManager().get("World/QuestHUD", true));
    hideAtOnce();
}

QuestHUD::~QuestHUD() { listen(false); }

void QuestHUD::onBlueprintBuilt()
{
    FullScreenView::onBlueprintBuilt();
    okButton->getListeners().add(static_cast<ferun::gui::ComponentListener&>(*this));
    questList->getListListeners().add(*this);
}

void QuestHUD::listen(bool on)
{
    if (on == listening) {
        return;
    }
    listening = on;
    if (on) {
        world.getQuestManager().getListeners().add(*this);
    } else {
        world.getQuestManager().getListeners().remove(*this);
    }
}

bool QuestHUD::isControlledPlayers(const bq::Quest& quest) const
{
    const bw::Player* controlled = world.findControlledPlayer();
    return controlled != nullptr && quest.findPlayer() == controlled;
}

void QuestHUD::rebuild()
{
    questList->clear();
    items.clear();
    questInfoLabel->setCaption(ferun::core::UTF32String(std::string()));
    const bw::Player* player = world.findControlledPlayer();
    if (player == nullptr) {
        return;
    }
    if (const bw::Faction* faction = player->findFaction()) {
        questImage->setTexture("Images/" + faction->getName() + "/Quest");
    }
    const bq::Quests& quests = player->getQuests();
    for (const std::vector<bq::Quest*>* group : {&quests.getActiveQuests(), &quests.getCompletedQuests()}) {
        for (bq::Quest* quest : *group) {
            if (quest == nullptr) {
                continue;
            }
            auto item = std::make_unique<QuestListItem>(gameGUI, *quest);
            items[quest] = item.get();
            questList->addItem(std::move(item));
        }
    }
    if (questList->getItemCount() > 0) {
        questList->selectItem(static_cast<std::uint32_t>(0), true);
    }
}

void QuestHUD::showTexts(const bq::Quest& quest)
{
    questImage->setTexture(quest.getImage());
    questTitleLabel->setCaption(ferun::core::UTF32String(quest.getName()));
    questInfoLabel->setCaption(ferun::core::UTF32String(quest.getDescription()));
}

void QuestHUD::showQuest(const bq::Quest& quest)
{
    showTexts(quest);
    if (ferun::gui::ScrollBar* bar = questInfoContainer->getVerticalScrollBar()) {
        bar->setPosition(0);
    }
}

void QuestHUD::close()
{
    listen(false);
    closeView();
}

void QuestHUD::onMessage(const ferun::gui::ComponentShownMessage& message)
{
    if (&message.component != this) {
        return;
    }
    rebuild();
    listen(true);
}

void QuestHUD::onMessage(const ferun::gui::ComponentClickedMessage& message)
{
    if (&message.component == okButton) {
        close();
    }
}

void QuestHUD::onMessage(const ferun::gui::ListItemSelectedMessage& message)
{
    if (&message.list != questList) {
        return;
    }
    if (auto* item = dynamic_cast<QuestListItem*>(&message.item)) {
        showQuest(item->getQuest());
    }
}

void QuestHUD::onMessage(const bq::QuestStartedMessage& message)
{
    const bq::Quest* quest = message.findEntity();
    if (quest != nullptr && isControlledPlayers(*quest)) {
        rebuild();
    }
}

void QuestHUD::onMessage(const bq::QuestUpdatedMessage& message)
{
    const bq::Quest* quest = message.findEntity();
    if (quest == nullptr || !isControlledPlayers(*quest)) {
        return;
    }
    const auto found = items.find(quest);
    if (found == items.end()) {
        return;
    }
    if (quest->getCurrentStage() == nullptr) {
        // Over: it moves among the finished quests.
        rebuild();
        return;
    }
    found->second->refresh();
    if (questList->getSelectedItem() == found->second) {
        showTexts(*quest);
    }
}

void QuestHUD::onMessage(const bq::QuestRemovedMessage& message)
{
    const bq::Quest* quest = message.findEntity();
    if (quest != nullptr && items.count(quest) != 0) {
        rebuild();
    }
}

} // namespace brennix::gui::world
