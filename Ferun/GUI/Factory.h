#pragma once

#include "Ferun/Core/Factory.h"
#include "Ferun/Core/Serializable.h"

#include <deque>
#include <memory>
#include <string>

namespace ferun::gui {

class Component;
class Container;
class GUI;
class Layout;

// Turns blueprint elements into components by their names ("container", "label") and layout
// words into layouts. A game derives its own and registers its widgets after the engine's.
class Factory : public ferun::core::Factory<Component, GUI&> {
public:
    explicit Factory(GUI& gui);
    virtual ~Factory();
    Factory(const Factory&) = delete;
    Factory& operator=(const Factory&) = delete;

    virtual void registerCreators();
    virtual std::unique_ptr<Layout> createLayout(const std::string& word);
    // Null for an element nobody registered; a component whose reading fails is deleted.
    std::unique_ptr<Component> createComponent(const ferun::core::Serializable::Node& node);

    // The containers being read, innermost last: blueprint children bind to its registered
    // members.
    void pushBuildContainer(Container& container) { buildStack.push_back(&container); }
    void popBuildContainer() { buildStack.pop_back(); }
    Container* getBuildContainer() const { return buildStack.empty() ? nullptr : buildStack.back(); }

private:
    std::deque<Container*> buildStack;
    GUI& gui;
};

} // namespace ferun::gui
