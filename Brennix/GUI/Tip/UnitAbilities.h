#pragma once

#include "Brennix/GUI/Tip/Tip.h"

namespace brennix::gui::tip {

// Tip 44. An own unit with a weapon ability to use.
class UnitAbilities : public Tip {
public:
    using Tip::Tip;

    std::string getActionName() const override;
    ferun::gui::Component* getTargetComponent(const world::SelectionController& selection) const override;
    bool isApplicableToUnit(const brennix::world::Unit& unit) const override;

private:
    // The first action the unit offers as an ability: shown, unlocked, usable, not passive and a
    // use of a weapon; null when there is none.
    static const brennix::world::action::Action* findAbility(const brennix::world::Unit& unit);
};

} // namespace brennix::gui::tip
