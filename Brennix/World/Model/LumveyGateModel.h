#pragma once

#include "Brennix/World/Model/StructureUnitModel.h"

namespace brennix::world {

// The gate structure: a structure unit the scene shows with a portal of its own.
class LumveyGateModel : public StructureUnitModel {};

} // namespace brennix::world
