#pragma once

#include "Brennix/World/Message/WorldListener.h"
#include "Brennix/World/Quest/QuestListener.h"
#include "Ferun/GUI/List.h"
#include "Ferun/GUI/ListListener.h"

#include <atomic>
#include <unordered_map>

namespace brennix::world::quest {
class Quest;
}
namespace brennix::gui {
class GUI;
}

namespace brennix::gui::world {

class QuestObjectiveListItem;
class WorldHUD;

// The HUD's list of the controlled player's running quests with the objectives of each quest's
// stage; the map highlights the tiles those objectives point at. Choosing a quest moves the
// camera to the nearest of its tiles and opens the quest log at it.
class QuestList : public ferun::gui::List,
                  public ferun::gui::ListListener,
                  public brennix::world::quest::QuestListener,
                  public brennix::world::WorldListener {
public:
    explicit QuestList(GUI& gui);
    ~QuestList() override;

    // Empties the list and the map's quest highlights.
    void clear() override;
    // An entry for a running quest of the controlled player.
    void addQuest(brennix::world::quest::Quest& quest);
    // Every running quest of the controlled player, in its order.
    void addControlledPlayersQuests();
    void refreshQuestHighlights();
    // What the scene's build asked for, now on the main thread.
    void refresh() override;

    QuestObjectiveListItem* findItem(const brennix::world::quest::Quest& quest) const;

    using ferun::gui::ListListener::onMessage;
    void onMessage(const ferun::gui::ListItemSelectedMessage& message) override;
    using brennix::world::quest::QuestListener::onMessage;
    void onMessage(const brennix::world::quest::QuestStartedMessage& message) override;
    void onMessage(const brennix::world::quest::QuestUpdatedMessage& message) override;
    // The quest's entry goes before the quest is freed.
    void onMessage(const brennix::world::quest::QuestRemovedMessage& message) override;
    using brennix::world::WorldListener::onMessage;
    void onMessage(const brennix::world::WorldDestroyedMessage& message) override;
    void onMessage(const brennix::world::SendingCreationMessagesCompleteMessage& message) override;
    void onMessage(const brennix::world::ControllerChangedMessage& message) override;

private:
    bool isControlledPlayers(const brennix::world::quest::Quest& quest) const;
    void focus(QuestObjectiveListItem& item);

    WorldHUD& worldHUD;
    std::unordered_map<const brennix::world::quest::Quest*, QuestObjectiveListItem*> items;
    std::atomic<bool> fillWanted = false;
};

} // namespace brennix::gui::world
