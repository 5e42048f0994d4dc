#include "Brennix/GUI/World/QuestListItem.h"

#include "Brennix/GUI/GUI.h"
#include "Brennix/World/Quest/Quest.h"
#include "Ferun/Core/BlueprintManager.h"
#include "Ferun/Core/LexicalCast.h"
#include "Ferun/Core/UTF32String.h"
#include "Ferun/GUI/Image.h"
#include "Ferun/GUI/Label.h"

namespace brennix::gui::world {

QuestListItem::QuestListItem(GUI& gui, brennix::world::quest::Quest& quest)
    : ferun::gui::ListItem(gui, WithoutBlueprint{}), quest(quest)
{
    setName(ferun::core::toString(static_cast<unsigned long long>(quest.getID())));
    registerComponent("image", image);
    registerComponent("label", label);
    applyOwnBlueprint(&gui.getBlueprintManager().get("World/QuestListItem", true));
    refresh();
}

QuestListItem::~QuestListItem() = default;

void QuestListItem::onBlueprintBuilt()
{
    ferun::gui::ListItem::onBlueprintBuilt();
    image->setInteractive(false);
    label->setInteractive(false);
    image->setTexture(quest.getIcon());
}

void QuestListItem::refresh() { label->setCaption(ferun::core::UTF32String("<style name='Heading'/>" + quest.getName())); }

} // namespace brennix::gui::world
