#include "Brennix/GUI/World/QuestList.h"

#include "Brennix/GUI/GUI.h"
#include "Brennix/GUI/Texts.h"
#include "Brennix/GUI/World/QuestHUD.h"
#include "Brennix/GUI/World/QuestObjectiveListItem.h"
#include "Brennix/GUI/World/WorldHUD.h"
#include "Brennix/GUI/World/WorldScreen.h"
#include "Brennix/Scene/CameraManager.h"
#include "Brennix/Scene/Overlay/Overlay.h"
#include "Brennix/Scene/Overlay/QuestHighlights.h"
#include "Brennix/Scene/Scene.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Player.h"
#include "Brennix/World/Quest/Objective/Objective.h"
#include "Brennix/World/Quest/Quest.h"
#include "Brennix/World/Quest/QuestManager.h"
#include "Brennix/World/Quest/Quests.h"
#include "Brennix/World/Quest/Stage.h"
#include "Brennix/World/World.h"
#include "Ferun/Core/BlueprintManager.h"
#include "Ferun/GUI/ListListener.h"

#include <vector>

namespace brennix::gui::world {

namespace bw = brennix::world;
namespace bq = brennix::world::quest;

namespace {

// The tiles the objectives of the quest's running stage point at, in objective order.
std::vector<bw::Tile*> questTargetTiles(const bq::Quest& quest)
{
    std::vector<bw::Tile*> tiles;
    if (const bq::Stage* stage = quest.getCurrentStage()) {
        for (const auto& objective : stage->getObjectives()) {
            for (bw::Tile* tile : objective->getTiles()) {
                if (tile != nullptr) {
                    tiles.push_back(tile);
                }
            }
        }
    }
    return tiles;
}

} // namespace

QuestList::QuestList(GUI& gui) : ferun::gui::List(gui, nullptr), worldHUD(*gui.getWorldScreen()->getWorldHUD())
{
    worldHUD.assignRegisteredComponent(*this, "questList");
    setBlueprint(&gui.getBlueprintManager().get("World/QuestList", true));
    setHighlightOnHover(true);
    setHighlightOnSelect(false);
    setHandleSelf(false);
    bw::World& world = worldHUD.getWorld();
    getListListeners().add(*this);
    world.getListeners().add(*this);
    world.getQuestManager().getListeners().add(*this);
}

QuestList::~QuestList()
{
    bw::World& world = worldHUD.getWorld();
    world.getQuestManager().getListeners().remove(*this);
    world.getListeners().remove(*this);
}

bool QuestList::isControlledPlayers(const bq::Quest& quest) const
{
    const bw::Player* controlled = worldHUD.getWorld().findControlledPlayer();
    return controlled != nullptr && quest.findPlayer() == controlled;
}

QuestObjectiveListItem* QuestList::findItem(const bq::Quest& quest) const
{
    const auto found = items.find(&quest);
    return found != items.end() ? found->second : nullptr;
}

void QuestList::clear()
{
    items.clear();
    ferun::gui::List::clear();
    if (scene::Scene* scene = worldHUD.getWorldScreen().getScene(); scene != nullptr && scene->isSetUp()) {
        scene->getOverlay().getQuestHighlights().set({});
    }
}

void QuestList::addQuest(bq::Quest& quest)
{
    if (!isControlledPlayers(quest) || quest.getCurrentStage() == nullptr || findItem(quest) != nullptr) {
        return;
    }
    auto item = std::make_unique<QuestObjectiveListItem>(worldHUD.getGameGUI(), quest);
    QuestObjectiveListItem& added = *item;
    addItem(std::move(item));
    added.setVisible(false, false, false);
    added.setVisible(true, true, true);
    items[&quest] = &added;
    refreshQuestHighlights();
}

void QuestList::addControlledPlayersQuests()
{
    fillWanted = false;
    const bw::Player* player = worldHUD.getWorld().findControlledPlayer();
    if (player == nullptr) {
        return;
    }
    for (bq::Quest* quest : player->getQuests().getActiveQuests()) {
        if (quest != nullptr) {
            addQuest(*quest);
        }
    }
}

void QuestList::refreshQuestHighlights()
{
    scene::Scene* scene = worldHUD.getWorldScreen().getScene();
    const bw::Player* player = worldHUD.getWorld().findControlledPlayer();
    if (scene == nullptr || !scene->isSetUp() || player == nullptr) {
        return;
    }
    std::vector<const bw::Tile*> tiles;
    for (const bq::Quest* quest : player->getQuests().getActiveQuests()) {
        if (quest != nullptr) {
            for (bw::Tile* tile : questTargetTiles(*quest)) {
                tiles.push_back(tile);
            }
        }
    }
    scene->getOverlay().getQuestHighlights().set(tiles);
}

void QuestList::refresh()
{
    if (fillWanted.load()) {
        clear();
        addControlledPlayersQuests();
    }
}

void QuestList::focus(QuestObjectiveListItem& item)
{
    WorldScreen& screen = worldHUD.getWorldScreen();
    if (scene::Scene* scene = screen.getScene()) {
        scene::CameraManager& camera = scene->getCameraManager();
        const ferun::core::Vector target = camera.getDestination();
        const bw::Tile* nearest = nullptr;
        float best = 0.0f;
        for (const bw::Tile* tile : questTargetTiles(item.getQuest())) {
            const float distance = (tile->getPosition() - target).getLengthSquared();
            if (nearest == nullptr || distance < best) {
                nearest = tile;
                best = distance;
            }
        }
        if (nearest != nullptr) {
            camera.moveTo(nearest->getPosition(), 0.125);
        }
    }
    QuestHUD* log = screen.getQuestHUD();
    if (log == nullptr) {
        return;
    }
    worldHUD.setVisible(false, true, true);
    log->setVisible(true, true, true);
    log->bringToFront();
    log->getQuestList()->selectItem(item.getName(), true);
}

void QuestList::onMessage(const ferun::gui::ListItemSelectedMessage& message)
{
    if (&message.list != this) {
        return;
    }
    if (auto* item = dynamic_cast<QuestObjectiveListItem*>(&message.item)) {
        focus(*item);
    }
}

void QuestList::onMessage(const bq::QuestStartedMessage& message)
{
    if (!isOnMainThread(*this)) {
        // The entry cannot be made from here; the next refresh adds it from the player's quests.
        fillWanted = true;
        return;
    }
    if (bq::Quest* quest = message.findEntity()) {
        addQuest(*quest);
    }
}

void QuestList::onMessage(const bq::QuestUpdatedMessage& message)
{
    bq::Quest* quest = message.findEntity();
    if (!isOnMainThread(*this) || quest == nullptr || !isControlledPlayers(*quest)) {
        return;
    }
    QuestObjectiveListItem* item = findItem(*quest);
    if (item == nullptr) {
        return;
    }
    if (quest->getCurrentStage() != nullptr) {
        item->refresh();
    } else {
        items.erase(quest);
        removeItem(*item);
    }
    refreshQuestHighlights();
}

void QuestList::onMessage(const bq::QuestRemovedMessage& message)
{
    if (!isOnMainThread(*this)) {
        // The entry cannot go from here; the next refresh rebuilds the list from the player's
        // quests, which no longer hold it.
        fillWanted = true;
        return;
    }
    const bq::Quest* quest = message.findEntity();
    QuestObjectiveListItem* item = quest != nullptr ? findItem(*quest) : nullptr;
    if (item == nullptr) {
        return;
    }
    items.erase(quest);
    removeItem(*item);
    refreshQuestHighlights();
}

void QuestList::onMessage(const bw::WorldDestroyedMessage&)
{
    if (isOnMainThread(*this)) {
        clear();
    }
}

void QuestList::onMessage(const bw::SendingCreationMessagesCompleteMessage&)
{
    if (!isOnMainThread(*this)) {
        fillWanted = true;
        return;
    }
    addControlledPlayersQuests();
}

void QuestList::onMessage(const bw::ControllerChangedMessage&)
{
    if (!isOnMainThread(*this)) {
        fillWanted = true;
        return;
    }
    clear();
    addControlledPlayersQuests();
}

} // namespace brennix::gui::world
