#include "Ferun/GUI/ContentContainer.h"

#include "Ferun/Core/BlueprintManager.h"
#include "Ferun/GUI/Factory.h"
#include "Ferun/GUI/GUI.h"
#include "Ferun/GUI/Surface.h"

namespace ferun::gui {

ContentContainer::ContentContainer(GUI& gui) : ContentContainer(gui, gui.getBlueprintManager().find("ContentContainer"))
{
}

ContentContainer::ContentContainer(GUI& gui, ferun::core::Blueprint* blueprint)
    : ContentContainer(gui, WithoutBlueprint{})
{
    applyOwnBlueprint(blueprint);
}

ContentContainer::ContentContainer(GUI& gui, WithoutBlueprint) : Container(gui)
{
    registerComponent("content", content);
    registerComponent("surface", surface);
}

void ContentContainer::applyOwnBlueprint(ferun::core::Blueprint* blueprint)
{
    if (blueprint != nullptr) {
        setBlueprint(blueprint);
    }
}

void ContentContainer::deserializeNode(const Node& node)
{
    if (!deserializeMemberNode(node, content) && !deserializeMemberNode(node, surface)) {
        Container::deserializeNode(node);
    }
}

bool ContentContainer::deserializeChild(const Node& node)
{
    // Chosen before the child is read and bound: the child may be the content member itself,
    // and its own children may fill our members. Before the content member exists, children
    // stay with the container.
    Container& target = isAddToContent() && content != nullptr ? *content : *this;
    Factory& factory = gui.getFactory();
    std::unique_ptr<Component> child = factory.createComponent(node);
    if (child == nullptr) {
        return false;
    }
    factory.bindToBuildContainers(*child);
    target.addOwnedChild(std::move(child));
    return true;
}

void ContentContainer::onBlueprintBuilt()
{
    Container::onBlueprintBuilt();
    // The container's own attributes are read before its children: the content member
    // learns the container's size wish once it exists.
    setPreferredSize(getPreferredSize());
}

void ContentContainer::onResized()
{
    Container::onResized();
    if (surface != nullptr) {
        surface->setSize(getSize());
    }
}

void ContentContainer::setMaxSize(const ferun::core::Vector& value)
{
    Component::setMaxSize(value);
    if (content != nullptr) {
        const ferun::core::Vector& near = content->getNearMargin();
        const ferun::core::Vector& far = content->getFarMargin();
        content->setMaxSize(ferun::core::Vector(value.x - near.x - far.x, value.y - near.y - far.y,
                                                value.z - near.z - far.z, value.w));
    }
}

void ContentContainer::setPreferredSize(const ferun::core::Vector& value)
{
    Component::setPreferredSize(value);
    if (content != nullptr) {
        content->setPreferredSize(ferun::core::Vector(value.x == wrapContent ? wrapContent : fillParent,
                                                      value.y == wrapContent ? wrapContent : fillParent, 0, 1));
    }
}

} // namespace ferun::gui
