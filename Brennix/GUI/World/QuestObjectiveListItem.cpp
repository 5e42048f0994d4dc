#include "Brennix/GUI/World/QuestObjectiveListItem.h"

#include "Brennix/GUI/GUI.h"
#include "Brennix/World/Quest/Quest.h"
#include "Brennix/World/Quest/Stage.h"
#include "Ferun/Core/BlueprintManager.h"
#include "Ferun/Core/Exception.h"
#include "Ferun/Core/LexicalCast.h"
#include "Ferun/Core/UTF32String.h"
#include "Ferun/GUI/Image.h"
#include "Ferun/GUI/Label.h"

namespace brennix::gui::world {

QuestObjectiveListItem::QuestObjectiveListItem(GUI& gui, brennix::world::quest::Quest& quest)
    : ferun::gui::ListItem(gui, WithoutBlueprint{}), quest(quest)
{
    setName(ferun::core::toString(static_cast<unsigned long long>(quest.getID())));
    registerComponent("image", image);
    registerComponent("label", label);
    applyOwnBlueprint(&gui.getBlueprintManager().get("World/QuestObjectiveListItem", true));
    refresh();
}

QuestObjectiveListItem::~QuestObjectiveListItem() = default;

void QuestObjectiveListItem::onBlueprintBuilt()
{
    ferun::gui::ListItem::onBlueprintBuilt();
    image->setInteractive(false);
    label->setInteractive(false);
    image->setTexture(quest.getIcon());
}

void QuestObjectiveListItem::refresh()
{
    const brennix::world::quest::Stage* stage = quest.getCurrentStage();
    FERUN_ASSERT(stage);
    label->setCaption(ferun::core::UTF32String("<style name='ShadowedHeading'/>" + quest.getName() +
                                               "<br/><style name='Shadowed'/>" + stage->getObjectivesText()));
}

} // namespace brennix::gui::world
