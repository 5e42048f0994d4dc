#pragma once

#include "Ferun/Core/Serializable.h"

#include <memory>
#include <string>
#include <vector>

namespace brennix::world {
class Actor;
class ConditionParameters;
class Weapon;
class World;
} // namespace brennix::world

namespace brennix::world::action {

class Action;

// The actions of one owner, in the order added, with a dedicated entry for the kinds actor code
// reaches without a search (the last added of a kind wins). The list owns nothing: a type's
// prototypes belong to the world's action type manager, live actions to its action manager (or,
// inside a preview, to the world's temporary objects).
class Actions : public ferun::core::Serializable {
public:
    explicit Actions(World& world) : world(world) {}
    Actions(const Actions&) = delete;
    Actions& operator=(const Actions&) = delete;
    // On a running game outside previews the live actions leave the world as clear does.
    ~Actions() override;

    // Adds a live action: it takes its dedicated entry and joins the action manager, announced
    // with ActionAddedMessage; inside a temporary scope it is parked with the world's temporary
    // objects instead, without an id or a message.
    void add(std::unique_ptr<Action> action);
    // Adds a prototype under the owner's name: it is registered as name + "/" + its type name.
    // A name registered already fails the assertion naming it and leaves everything as it was.
    void add(std::unique_ptr<Action> action, const std::string& name);
    // The same for each prototype in order, registered in one step: those before a name
    // registered already stay added.
    void add(std::vector<std::unique_ptr<Action>> prototypes, const std::string& name);
    // One prototype per child of the "actions" element, made by the world's action factory.
    void loadFromNode(const Node& node, const std::string& name);

    // Holds a live action that is registered already (an actor read from a packet).
    void insert(Action& action);
    // On an authoritative world outside previews every registered action leaves the action
    // manager, which announces and deletes it; in every case the list and its dedicated entries
    // are emptied.
    void clear();
    // Forgets every entry without touching the action manager and returns them.
    std::vector<Action*> release();

    // The first action whose type name is the name; null when none.
    Action* find(const std::string& name) const;
    // One hinted icon per shown action, separated by two blanks.
    std::string getIconsHint() const;
    // The actions' summaries and properties, joined by "<br/>".
    std::string getSummary() const;
    std::string getProperties() const;
    // Some action is available, unlocked and usable.
    bool hasUsableAction() const;

    // Forwarders to every action in list order. The modifier ones act only on an authoritative
    // world outside previews.
    void applyTileModifiers();
    void processCombatEndedUse(const ConditionParameters& parameters);
    void onWeaponsUsed(const std::vector<Weapon*>& weapons);
    void updateCooldowns();
    void reapplyModifiers();
    void removeUnitModifiers();
    void removeTileModifiers();
    // Binds every action to the actor and marks it updated.
    void setActor(Actor* actor) const;

    // Pass 2 of the world's serializer only: the count, then each action's id (-1 for none).
    // Reading resolves the ids in the action manager (an id it does not hold adds no entry) and
    // sets the dedicated entries afresh.
    void serialize(ferun::core::Packet& packet) const override;
    void deserialize(ferun::core::Packet& packet) override;
    using ferun::core::Serializable::deserialize;

    const std::vector<Action*>& getActions() const { return actions; }
    bool isEmpty() const { return actions.empty(); }

    Action* getAppear() const { return appear; }
    Action* getAttack() const { return attack; }
    Action* getCapture() const { return capture; }
    Action* getDie() const { return die; }
    Action* getDisappear() const { return disappear; }
    Action* getFoundCity() const { return foundCity; }
    Action* getHeal() const { return heal; }
    Action* getIdle() const { return idle; }
    Action* getMarkTile() const { return markTile; }
    Action* getMove() const { return move; }
    Action* getOverwatch() const { return overwatch; }
    Action* getReclaimUnit() const { return reclaimUnit; }
    Action* getRushProduction() const { return rushProduction; }
    Action* getSetRallyPoint() const { return setRallyPoint; }
    Action* getSkip() const { return skip; }
    void setAppear(Action* action) { appear = action; }
    void setAttack(Action* action) { attack = action; }
    void setCapture(Action* action) { capture = action; }
    void setDie(Action* action) { die = action; }
    void setDisappear(Action* action) { disappear = action; }
    void setFoundCity(Action* action) { foundCity = action; }
    void setHeal(Action* action) { heal = action; }
    void setIdle(Action* action) { idle = action; }
    void setMarkTile(Action* action) { markTile = action; }
    void setMove(Action* action) { move = action; }
    void setOverwatch(Action* action) { overwatch = action; }
    void setReclaimUnit(Action* action) { reclaimUnit = action; }
    void setRushProduction(Action* action) { rushProduction = action; }
    void setSetRallyPoint(Action* action) { setRallyPoint = action; }
    void setSkip(Action* action) { skip = action; }

private:
    void resetDedicated();
    // The modifier forwarders act only here.
    bool mayChangeModifiers() const;

    std::vector<Action*> actions;
    Action* appear = nullptr;
    Action* attack = nullptr;
    Action* capture = nullptr;
    Action* die = nullptr;
    Action* disappear = nullptr;
    Action* foundCity = nullptr;
    Action* heal = nullptr;
    Action* idle = nullptr;
    Action* markTile = nullptr;
    Action* move = nullptr;
    Action* overwatch = nullptr;
    Action* reclaimUnit = nullptr;
    Action* rushProduction = nullptr;
    Action* setRallyPoint = nullptr;
    Action* skip = nullptr;
    World& world;
};

} // namespace brennix::world::action
