#pragma once

#include "Ferun/Core/StringManager.h"

namespace ferun::core {

// The localised texts of the user interface: a string table with a type of its own.
class Language : public StringManager {
public:
    using StringManager::StringManager;
    ~Language() override;
};

} // namespace ferun::core
