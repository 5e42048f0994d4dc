#pragma once

#include "Brennix/World/Action/ActionListener.h"
#include "Brennix/World/City/City.h"
#include "Brennix/World/City/CityListener.h"

namespace brennix::world::action {
class CityTactic;
}

namespace brennix::scene {

namespace unit {
class UnitScene;
}

// Shows the rites and blessings a city begins: a cast on the members of the unit that stands on the
// city's tile.
class CityEffects : public world::CityListener, public world::action::ActionListener {
public:
    // Registers with the world's city manager.
    explicit CityEffects(unit::UnitScene& scene);
    ~CityEffects() override;

    // The current order's action visits; asserts "action".
    void onMessage(const world::CityOrderBegunMessage& message) override;

    void animateAction(const world::action::IthmereiArrivals& action) override;
    void animateAction(const world::action::TranscendentBliss& action) override;
    void animateAction(const world::action::Rite& action) override;
    // The named rites show as the plain rite.
    void animateAction(const world::action::RiteOfBlood& action) override;
    void animateAction(const world::action::RiteOfChange& action) override;
    void animateAction(const world::action::RiteOfPestilence& action) override;
    void animateAction(const world::action::RiteOfUnholyPleasure& action) override;

private:
    // A cast of the blueprints on the unit on the city's tile; nothing when none stands there, and
    // a system whose blueprint the data lacks is left out after one warning per name.
    void cast(const world::action::CityTactic& action, const char* system, const char* emitter);

    unit::UnitScene& scene;
};

} // namespace brennix::scene
