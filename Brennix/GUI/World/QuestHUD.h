#pragma once

#include "Brennix/GUI/World/FullScreenView.h"
#include "Brennix/World/Quest/QuestListener.h"
#include "Ferun/GUI/ListListener.h"

#include <unordered_map>

namespace ferun::gui {
class Button;
class Image;
class Label;
class List;
class ScrollableContainer;
} // namespace ferun::gui
namespace brennix::world {
class World;
}
namespace brennix::world::quest {
class Quest;
}
namespace brennix::gui {
class GUI;
}

namespace brennix::gui::world {

class QuestListItem;

// The quest log over the whole screen: the controlled player's quests, running ones first, and
// the chosen quest's picture, name and text. It follows the player's quests while open.
class QuestHUD : public FullScreenView,
                 public ferun::gui::ListListener,
                 public brennix::world::quest::QuestListener {
public:
    explicit QuestHUD(GUI& gui);
    ~QuestHUD() override;

    void onBlueprintBuilt() override;

    using FullScreenView::onMessage;
    void onMessage(const ferun::gui::ComponentShownMessage& message) override;
    void onMessage(const ferun::gui::ComponentClickedMessage& message) override;
    using ferun::gui::ListListener::onMessage;
    void onMessage(const ferun::gui::ListItemSelectedMessage& message) override;
    using brennix::world::quest::QuestListener::onMessage;
    void onMessage(const brennix::world::quest::QuestStartedMessage& message) override;
    void onMessage(const brennix::world::quest::QuestUpdatedMessage& message) override;
    // A listed quest that leaves is rebuilt away before it is freed.
    void onMessage(const brennix::world::quest::QuestRemovedMessage& message) override;

    void rebuild();
    void showQuest(const brennix::world::quest::Quest& quest);
    // Hides the log, stops following the quests and brings the world HUD back.
    void close() override;

    ferun::gui::List* getQuestList() const { return questList; }
    ferun::gui::Label* getQuestTitleLabel() const { return questTitleLabel; }
    ferun::gui::Label* getQuestInfoLabel() const { return questInfoLabel; }
    ferun::gui::Image* getQuestImage() const { return questImage; }
    ferun::gui::Button* getOKButton() const { return okButton; }
    bool isFollowingQuests() const { return listening; }

private:
    void listen(bool on);
    bool isControlledPlayers(const brennix::world::quest::Quest& quest) const;
    // The chosen quest's picture, name and text, the scroll position left alone.
    void showTexts(const brennix::world::quest::Quest& quest);

    brennix::world::World& world;
    std::unordered_map<const brennix::world::quest::Quest*, QuestListItem*> items;
    bool listening = false;
    ferun::gui::Button* okButton = nullptr;
    ferun::gui::Image* questImage = nullptr;
    ferun::gui::ScrollableContainer* questInfoContainer = nullptr;
    ferun::gui::Label* questInfoLabel = nullptr;
    ferun::gui::List* questList = nullptr;
    ferun::gui::Label* questTitleLabel = nullptr;
};

} // namespace brennix::gui::world
