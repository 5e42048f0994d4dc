#include "Ferun/Core/Language.h"

namespace ferun::core {

Language::~Language() = default;

} // namespace ferun::core
