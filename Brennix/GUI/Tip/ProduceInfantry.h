#pragma once

#include "Brennix/GUI/Tip/Tip.h"

namespace brennix::gui::tip {

// Tip 23. A city with an infantry building: its row, where units are ordered.
class ProduceInfantry : public Tip {
public:
    using Tip::Tip;

    // The factions' infantry building types, in the order the row is looked for.
    static constexpr const char* infantryGroupTypes[] = {
        "Brannockhelder/Infantry", "EclipseHalvorenites/Cult", "Oravi/Infantry", "Ossurns/Infantry",
        "Zubs/Infantry",           "Halvorenites/Infantry",    "Qir/Infantry",   "Morvrins/Infantry"};
    // Some building group of the city has one of those types.
    static bool hasInfantryGroup(const brennix::world::City& city);

    ferun::gui::Component* getTargetComponent(const world::SelectionController& selection) const override;
    bool isApplicableToCity(const brennix::world::City& city) const override;
};

} // namespace brennix::gui::tip
