#pragma once

#include "Ferun/GUI/ListItem.h"

namespace ferun::gui {
class Image;
class Label;
} // namespace ferun::gui
namespace brennix::world::quest {
class Quest;
}
namespace brennix::gui {
class GUI;
}

namespace brennix::gui::world {

// One running quest of the HUD's quest list: its icon, its name and the objectives of its stage,
// named with the quest's id.
class QuestObjectiveListItem : public ferun::gui::ListItem {
public:
    QuestObjectiveListItem(GUI& gui, brennix::world::quest::Quest& quest);
    ~QuestObjectiveListItem() override;

    void onBlueprintBuilt() override;
    // Asserts that the quest has a stage running.
    void refresh() override;

    brennix::world::quest::Quest& getQuest() const { return quest; }
    ferun::gui::Label* getLabel() const { return label; }

private:
    brennix::world::quest::Quest& quest;
    ferun::gui::Image* image = nullptr;
    ferun::gui::Label* label = nullptr;
};

} // namespace brennix::gui::world
