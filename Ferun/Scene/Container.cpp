#include "Ferun/Scene/Container.h"

#include <algorithm>

namespace ferun::scene {

Container::Container(Scene* scene) : Component(scene) {}

Container::~Container()
{
    // The children live on, placed by themselves alone.
    const std::vector<Component*> orphans = std::move(children);
    children.clear();
    for (Component* child : orphans) {
        child->parent = nullptr;
        if (!child->absoluteCoordinates) {
            child->updateTransformation();
        }
    }
}

void Container::add(Component& child)
{
    if (child.parent == this) {
        return;
    }
    child.removeFromParent();
    children.push_back(&child);
    child.parent = this;
    if (!child.absoluteCoordinates) {
        child.updateTransformation();
    }
}

void Container::remove(Component& child)
{
    if (child.parent == this) {
        child.removeFromParent();
    }
}

void Container::updateTransformation()
{
    Component::updateTransformation();
    for (Component* child : children) {
        if (!child->absoluteCoordinates) {
            child->updateTransformation();
        }
    }
}

void Container::render()
{
    Component::render();
    for (Component* child : children) {
        if (child->visible) {
            child->render();
        }
    }
}

void Container::enqueueUpdate()
{
    Component::enqueueUpdate();
    for (Component* child : children) {
        if (child->active) {
            child->enqueueUpdate();
        }
    }
}

} // namespace ferun::scene
