#include "Brennix/World/ModifierParameters.h"

namespace brennix::world {

ModifierParameters::ModifierParameters(Player& player) : sourcePlayer(&player), ownPlayerParameters(&player)
{
    conditionParameters = &ownPlayerParameters;
}

const ModifierParameters& ModifierParameters::getDefault()
{
    static const ModifierParameters parameters;
    return parameters;
}

} // namespace brennix::world
