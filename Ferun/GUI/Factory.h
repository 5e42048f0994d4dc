#pragma once

#include "Ferun/Core/BasicCreator.h"
#include "Ferun/Core/Factory.h"
#include "Ferun/Core/Serializable.h"

#include <deque>
#include <memory>
#include <string>

namespace ferun::core {
class Blueprint;
}

namespace ferun::gui {

class Component;
class Container;
class GUI;
class Layout;

// Turns blueprint elements into components by their names ("container", "label") and layout
// words into layouts. A game derives its own and registers its widgets after the engine's.
class Factory : public ferun::core::Factory<Component, GUI&> {
public:
    // Makes T with its GUI-only constructor, which applies the blueprint named after the class.
    template <typename T>
    class Creator : public ferun::core::BasicCreator<Component, GUI&> {
    public:
        std::unique_ptr<Component> create(GUI& owner) const override { return std::make_unique<T>(owner); }
    };

    // Makes T with another blueprint: one class under several node names ("okButton").
    template <typename T>
    class CreatorWithBlueprint : public ferun::core::BasicCreator<Component, GUI&> {
    public:
        explicit CreatorWithBlueprint(ferun::core::Blueprint* blueprint) : blueprint(blueprint) {}
        std::unique_ptr<Component> create(GUI& owner) const override
        {
            return std::make_unique<T>(owner, blueprint);
        }

    private:
        ferun::core::Blueprint* blueprint;
    };

    explicit Factory(GUI& gui);
    virtual ~Factory();
    Factory(const Factory&) = delete;
    Factory& operator=(const Factory&) = delete;

    virtual void registerCreators();
    // A name registered already keeps its first creator.
    void registerCreator(const std::string& name, std::unique_ptr<ferun::core::BasicCreator<Component, GUI&>> creator)
    {
        add(name, std::move(creator));
    }
    virtual std::unique_ptr<Layout> createLayout(const std::string& word);
    // Null for an element nobody registered; a component whose reading fails is deleted.
    std::unique_ptr<Component> createComponent(const ferun::core::Serializable::Node& node);

    // The containers being read, innermost last: blueprint children bind to its registered
    // members.
    void pushBuildContainer(Container& container) { buildStack.push_back(&container); }
    void popBuildContainer() { buildStack.pop_back(); }
    Container* getBuildContainer() const { return buildStack.empty() ? nullptr : buildStack.back(); }
    // Fills the member of the component's name of the innermost container being read that has
    // one: a widget's part may sit inside a nested container of its blueprint.
    void bindToBuildContainers(Component& component) const;

private:
    std::deque<Container*> buildStack;
    GUI& gui;
};

} // namespace ferun::gui
