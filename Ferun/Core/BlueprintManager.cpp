#include "Ferun/Core/BlueprintManager.h"

#include "Ferun/Core/GenericResourceFactory.h"

namespace ferun::core {

BlueprintManager::BlueprintManager() : XMLResourceManager<Blueprint>(std::make_unique<GenericResourceFactory<Blueprint>>()) {}

} // namespace ferun::core
