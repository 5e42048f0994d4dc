#include "Ferun/Cinematics/Cinematics.h"

namespace ferun::cinematics {

Cinematics::Cinematics() = default;

Cinematics::~Cinematics() = default;

} // namespace ferun::cinematics
