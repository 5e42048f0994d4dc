#include "Ferun/GUI/ListItem.h"

#include "Ferun/Core/BlueprintManager.h"
#include "Ferun/Core/LexicalCast.h"
#include "Ferun/GUI/GUI.h"

namespace ferun::gui {

ListItem::ListItem(GUI& gui) : ListItem(gui, gui.getBlueprintManager().find("ListItem")) {}

ListItem::ListItem(GUI& gui, ferun::core::Blueprint* blueprint) : ListItem(gui, WithoutBlueprint{})
{
    applyOwnBlueprint(blueprint);
}

ListItem::ListItem(GUI& gui, WithoutBlueprint) : ContentContainer(gui, WithoutBlueprint{})
{
    Component::getListeners().add(*this);
}

void ListItem::deserializeNode(const Node& node)
{
    if (getNodeName(node) == "enabled") {
        setEnabled(ferun::core::toBool(getNodeText(node)));
    } else {
        ContentContainer::deserializeNode(node);
    }
}

void ListItem::playSound(ferun::audio::CachedSound* sound)
{
    if (enabled) {
        ContentContainer::playSound(sound);
    }
}

} // namespace ferun::gui
