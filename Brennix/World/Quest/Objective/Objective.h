#pragma once

#include "Ferun/Core/Serializable.h"

#include <memory>
#include <string>
#include <vector>

namespace brennix::world {
class Modifiers;
class Player;
class Tile;
class Unit;
class World;
namespace quest {
class Stage;
}
}

namespace brennix::world::quest::objective {

// One task of a quest stage: it watches the world (usually through the managers' listener
// lists) and completes itself when its goal is reached. The kinds derive from it and the
// factory makes each as a GenericObjective<Kind>, which supplies clone. What the element holds
// is shared between a template's objective and its clones; only the run-time state is copied.
class Objective : public ferun::core::Serializable {
public:
    struct Data {
        Data();
        ~Data();

        std::unique_ptr<Modifiers> beginUnitModifiers;
        // Key below "Objectives/"; the name followed by "Description" unless the data sets it.
        std::string descriptionName;
        std::unique_ptr<Modifiers> endUnitModifiers;
        // The element's name with its first letter upper-cased ("killUnit" gives "KillUnit").
        std::string name;
        bool requiringCompletion = true;
        bool visible = true;
    };

    explicit Objective(Stage& stage);
    Objective(const Objective& other) = default;
    Objective& operator=(const Objective&) = delete;
    ~Objective() override;

    // The objective's element; a failure comes out nested in
    // "Failed to deserialize objective \"<element>\": <reason>".
    void deserialize(const Node& node) override;
    // Pass 1: the completed flag as one byte.
    void deserialize(ferun::core::Packet& packet) override;
    // "beginUnitModifiers", "descriptionName", "endUnitModifiers", "requiringCompletion",
    // "visible"; kinds read their own keys first and pass the others here.
    void deserializeNode(const Node& node) override;
    void serialize(ferun::core::Packet& packet) const override;

    virtual void addToListeners() {}
    virtual std::unique_ptr<Objective> clone() const = 0;
    // Applies the end modifiers, marks the objective completed, stops listening and, when the
    // stage waits for it, tells the stage. It does not test whether it completed before: a
    // stage completes its optional objectives again when it completes.
    virtual void complete();
    // "Objectives/<descriptionName>" with the completed flag (0 or 1) as its argument.
    virtual std::string getDescription() const;
    // The tiles the map highlights for the objective.
    virtual std::vector<Tile*> getTiles() const { return {}; }
    virtual bool isRequiringCompletion() const;
    // Once per turn of the player while not completed.
    virtual void processTurn() {}
    virtual void removeFromListeners() {}
    // Starts listening and applies the begin modifiers to the world's living units.
    virtual void start();
    // The quest's QuestUpdatedMessage goes out at its next update.
    void setUpdated();

    // The player of the stage's quest; asserts "player" (a template has none).
    Player& getPlayer() const;
    World& getWorld() const;
    Stage& getStage() const { return *stage; }
    void setStage(Stage& next) { stage = &next; }
    const Data& getData() const { return *data; }
    bool isCompleted() const { return completed; }
    // A living unit of an enemy of the player stands within two tiles; a unit on its way out of
    // the world (its removal is being announced) may be ignored.
    bool isEnemyUnitNear(const Tile& tile, const Unit* ignored = nullptr) const;

protected:
    // The text of "Objectives/<key>" with the arguments; a text that is no valid format shows
    // as it stands.
    std::string formatDescription(const std::string& key, const std::vector<std::string>& arguments) const;
    // A number as descriptions show it: six significant digits, no trailing zeros, '.'.
    static std::string toText(double value);
    // "Objectives/<name>Description", the key most kinds describe themselves with.
    std::string getOwnDescriptionKey() const { return data->name + "Description"; }

private:
    void applyUnitModifiers(const Modifiers& modifiers) const;

    bool completed = false;
    std::shared_ptr<Data> data;
    Stage* stage;
};

} // namespace brennix::world::quest::objective
