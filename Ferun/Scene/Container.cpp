#include "Ferun/Scene/Container.h"

#include "Ferun/Scene/UpdateWalk.h"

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

inline void Container::prefetchWalked(const Component& child)
{
    // The virtual table's pointer, and the flag after the bases.
    __builtin_prefetch(&child);
    __builtin_prefetch(&child.active);
}

void Container::walkUpdate(UpdateWalk& walk)
{
    Component::walkUpdate(walk);
    if (!walk.split(children)) {
        walkChildren(walk, children.data(), children.size());
    }
}

void Container::walkChildren(UpdateWalk& walk, Component* const* list, std::size_t count)
{
    // The walk goes from component to component through memory far apart, and each visit waits
    // for its component to arrive: asking for the next few children ahead lets their fetches
    // overlap with this one's walk.
    constexpr std::size_t ahead = 8;
    for (std::size_t index = 0; index < std::min(ahead, count); ++index) {
        prefetchWalked(*list[index]);
    }
    for (std::size_t index = 0; index < count; ++index) {
        if (index + ahead < count) {
            prefetchWalked(*list[index + ahead]);
        }
        Component* child = list[index];
        if (child->active) {
            child->walkUpdate(walk);
        }
    }
}

} // namespace ferun::scene
