#include "Ferun/GUI/LabeledListItem.h"

#include "Ferun/Core/BlueprintManager.h"
#include "Ferun/GUI/GUI.h"
#include "Ferun/GUI/Label.h"

namespace ferun::gui {

LabeledListItem::LabeledListItem(GUI& gui) : LabeledListItem(gui, gui.getBlueprintManager().find("LabeledListItem"))
{
}

LabeledListItem::LabeledListItem(GUI& gui, ferun::core::Blueprint* blueprint) : ListItem(gui, WithoutBlueprint{})
{
    registerComponent("label", label);
    applyOwnBlueprint(blueprint);
}

void LabeledListItem::deserializeNode(const Node& node)
{
    if (!deserializeMemberNode(node, label)) {
        ListItem::deserializeNode(node);
    }
}

void LabeledListItem::setEnabled(bool value)
{
    ListItem::setEnabled(value);
    if (label != nullptr) {
        label->setColor(value ? ferun::core::Color(1, 1, 1, 1) : ferun::core::Color(getCore(), "GUI/Disabled"));
    }
}

void LabeledListItem::setMinSize(const ferun::core::Vector& value)
{
    Component::setMinSize(value);
    if (label != nullptr) {
        label->setMinSize(value);
    }
}

void LabeledListItem::setPreferredSize(const ferun::core::Vector& value)
{
    ContentContainer::setPreferredSize(value);
    if (label != nullptr) {
        label->setPreferredSize(value);
    }
}

} // namespace ferun::gui
