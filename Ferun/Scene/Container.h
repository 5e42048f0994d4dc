#pragma once

#include "Ferun/Scene/Component.h"

#include <vector>

namespace ferun::scene {

// A component with an ordered list of children. It does not own them: a destroyed container
// leaves its children alive and without parent.
class Container : public Component {
public:
    explicit Container(Scene* scene);
    ~Container() override;

    // Moves the component here from any other parent; nothing if it is a child already.
    void add(Component& child);
    // Nothing unless this container is the child's parent.
    void remove(Component& child);

    void updateTransformation() override;
    void render() override;
    void walkUpdate(UpdateWalk& walk) override;
    using Component::render;

    const std::vector<Component*>& getChildren() const { return children; }

    // The update walk of the active ones among count children from first, in order.
    static void walkChildren(UpdateWalk& walk, Component* const* first, std::size_t count);

private:
    friend class Component;

    // Asks for the lines of the child that the update walk reads first.
    static void prefetchWalked(const Component& child);

    std::vector<Component*> children;
};

} // namespace ferun::scene
