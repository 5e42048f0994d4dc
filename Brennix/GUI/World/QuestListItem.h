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

// One quest of the quest log: its icon and name, named with the quest's id.
class QuestListItem : public ferun::gui::ListItem {
public:
    QuestListItem(GUI& gui, brennix::world::quest::Quest& quest);
    ~QuestListItem() override;

    void onBlueprintBuilt() override;
    // The name again.
    void refresh() override;

    brennix::world::quest::Quest& getQuest() const { return quest; }
    ferun::gui::Label* getLabel() const { return label; }

private:
    brennix::world::quest::Quest& quest;
    ferun::gui::Image* image = nullptr;
    ferun::gui::Label* label = nullptr;
};

} // namespace brennix::gui::world
