#pragma once

#include "Brennix/World/Action/Unit/GenericUnitAbility.h"
#include "Brennix/World/Action/Unit/UnitAbilityKinds.h"

#include <memory>
#include <string>

namespace brennix::world {
class UnitType;
}

namespace brennix::world::action {

// Sets down a drone of the type the definition names ("unitType"); the drone gives the ability
// its type name, icon and texts, and its areas' effects place it.
class DeployDrone : public GenericUnitAbility {
public:
    struct Data {
        const UnitType* unitType = nullptr;
    };

    explicit DeployDrone(World& world);
    DeployDrone(const DeployDrone& other);
    ~DeployDrone() override;

    // "unitType"; the rest to the unit action's reader.
    void deserializeNode(const Node& node) override;

    // Asserts "data->unitType".
    const UnitType& getUnitType() const;
    std::string getDefaultIcon() const override;
    // The action's texts used as patterns: %1% the drone's name, in the description %2% its
    // description; the flavour is the drone's own.
    std::string getName() const override;
    std::string getDescription() const override;
    std::string getFlavor() const override;
    // 1 where the strategy sees enemy strength around the tile, else 0.
    double getScore(const Tile* targetTile) const override;

private:
    std::string format(const std::string& key, bool withDescription) const;

    std::shared_ptr<Data> droneData;
};

// The table's drones.
#define BRENNIX_DEPLOY_DRONE_CLASS(Name)                                                                               \
    class Name : public DeployDrone {                                                                                  \
    public:                                                                                                            \
        using DeployDrone::DeployDrone;                                                                                \
    };
#define BRENNIX_DEPLOY_DRONE_KIND(Class, key, Form, ...)                                                               \
    BRENNIX_UNIT_ABILITY_CLASS(Form, BRENNIX_NO_ACTION_KIND_CLASS, BRENNIX_NO_ACTION_KIND_CLASS,                       \
                               BRENNIX_DEPLOY_DRONE_CLASS, BRENNIX_NO_ACTION_KIND_CLASS)                               \
    (Class)
BRENNIX_UNIT_ABILITY_KINDS(BRENNIX_DEPLOY_DRONE_KIND)
#undef BRENNIX_DEPLOY_DRONE_KIND
#undef BRENNIX_DEPLOY_DRONE_CLASS

} // namespace brennix::world::action
