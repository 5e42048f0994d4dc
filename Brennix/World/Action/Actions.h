#pragma once

#include "Ferun/Core/Serializable.h"

#include <memory>
#include <string>
#include <vector>

namespace brennix::world {
class Actor;
class World;
}

namespace brennix::world::action {

class Action;

// The actions of one owner, in the order added, with a dedicated entry for the kinds actor code
// reaches without a search (the last added of a kind wins). The list owns nothing: a type's
// prototypes belong to the world's action template registry, live actions to its action
// manager.
class Actions : public ferun::core::Serializable {
public:
    explicit Actions(World& world) : world(world) {}
    Actions(const Actions&) = delete;
    Actions& operator=(const Actions&) = delete;
    ~Actions() override;

    // Adds a prototype under the owner's name: it is registered as prefix + "/" + its own name.
    // A name registered already fails the assertion naming it and leaves everything as it was.
    void add(std::unique_ptr<Action> action, const std::string& prefix);
    // One prototype per child of the "actions" element, made by the world's action factory.
    void loadFromNode(const Node& node, const std::string& prefix);

    // Holds a live action (an actor's or an item's copy, registered with the action manager):
    // appended, and kept in its kind's dedicated entry.
    void insert(Action& action);
    // Lets go of every live action: outside a temporary scope each leaves the action manager,
    // which announces and deletes it.
    void clear();
    // Forgets every entry without touching the action manager and returns them.
    std::vector<Action*> release();
    void setActor(Actor* actor) const;

    // The first action whose own name (the data's) is the name; null when none.
    Action* find(const std::string& name) const;
    // Once a turn for every action, in list order.
    void updateCooldowns();

    const std::vector<Action*>& getActions() const { return actions; }
    bool isEmpty() const { return actions.empty(); }

    Action* getAppear() const { return appear; }
    Action* getCapture() const { return capture; }
    Action* getDisappear() const { return disappear; }
    Action* getFoundCity() const { return foundCity; }
    Action* getHeal() const { return heal; }
    Action* getIdle() const { return idle; }
    Action* getMarkTile() const { return markTile; }
    Action* getOverwatch() const { return overwatch; }
    Action* getSkip() const { return skip; }
    void setAppear(Action* action) { appear = action; }
    void setCapture(Action* action) { capture = action; }
    void setDisappear(Action* action) { disappear = action; }
    void setFoundCity(Action* action) { foundCity = action; }
    void setHeal(Action* action) { heal = action; }
    void setIdle(Action* action) { idle = action; }
    void setMarkTile(Action* action) { markTile = action; }
    void setOverwatch(Action* action) { overwatch = action; }
    void setSkip(Action* action) { skip = action; }

private:
    std::vector<Action*> actions;
    Action* appear = nullptr;
    Action* capture = nullptr;
    Action* disappear = nullptr;
    Action* foundCity = nullptr;
    Action* heal = nullptr;
    Action* idle = nullptr;
    Action* markTile = nullptr;
    Action* overwatch = nullptr;
    Action* skip = nullptr;
    World& world;
};

} // namespace brennix::world::action
