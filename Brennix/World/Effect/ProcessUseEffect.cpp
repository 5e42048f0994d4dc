#include "Brennix/World/Effect/ProcessUseEffect.h"

#include "Brennix/World/Type/Action.h"
#include "Brennix/World/Type/Actions.h"
#include "Brennix/World/Unit/Unit.h"

#include <boost/property_tree/ptree.hpp>

namespace brennix::world {

void ProcessUseEffect::deserializeNode(const Node& node)
{
    if (getNodeName(node) == "action") {
        action = getNodeText(node);
    } else {
        UnitEffect::deserializeNode(node);
    }
}

void ProcessUseEffect::affect(Unit& unit, const ModifierParameters&) const
{
    if (action::Action* found = unit.getActions().find(action)) {
        found->processUse();
    }
}

} // namespace brennix::world
