#pragma once

#include "Ferun/Core/Blueprint.h"
#include "Ferun/Core/XMLResourceManager.h"

namespace ferun::core {

// The registry of blueprints, looked up by name ("FontManager", "GUI/MainMenu").
class BlueprintManager : public XMLResourceManager<Blueprint> {
public:
    BlueprintManager();
};

} // namespace ferun::core
