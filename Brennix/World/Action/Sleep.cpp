#include "Brennix/World/Action/Sleep.h"

namespace brennix::world::action {

Sleep::Sleep(World& world) : Action(world)
{
    data->baseName = "Sleep";
    updateTypeName();
}

} // namespace brennix::world::action
