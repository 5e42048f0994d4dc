#pragma once

#include "Brennix/World/Action/City/Build.h"

#include <memory>
#include <string>

namespace brennix::world::action {

// Gives the city's player one more use of one of the player's own actions. It has costs of its
// own; the name, flavour and icon are the player's action's. Computer players never give it.
class ConstructPlayerAction : public Build {
public:
    struct Data {
        // The type name of the player's action.
        std::string action;
    };

    explicit ConstructPlayerAction(World& world);
    ConstructPlayerAction(const ConstructPlayerAction& other);
    ~ConstructPlayerAction() override;

    // "action"; the rest to the action's reader.
    void deserializeNode(const Node& node) override;

    // The player's action of the named type; null when the player has none. Asserts "player".
    Action* findTargetAction() const;
    // Asserts "targetAction" when the player has no such action.
    Action& getTargetAction() const;
    const Hintable& getBuildable() const override;
    std::string getDefaultIcon() const override;

    // Without the player's action there is nothing to give a use to.
    bool isAvailable() const override;
    bool isValid(const Tile* targetTile) const override;

    // One more charge of the player's action, the group goes idle, then the notification.
    void end() override;

private:
    std::shared_ptr<Data> typeData;
};

} // namespace brennix::world::action
