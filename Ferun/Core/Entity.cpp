#include "Ferun/Core/Entity.h"

namespace ferun::core {

// Defined here so the vtable lives in one object file.
Entity::~Entity() = default;

} // namespace ferun::core
