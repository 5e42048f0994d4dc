#pragma once

#include "Ferun/Core/Color.h"
#include "Ferun/Core/DataManager.h"

#include <filesystem>
#include <string>

namespace ferun::core {

class Core;

// The named colours of the data directories ("GUI/Text"), read from colour files. A bad colour
// file is fatal to the load that reads it: unlike texts, a missing colour cannot be shown.
class ColorManager : public DataManager<Color> {
public:
    // The name is the root element of the colour files. The core may be null for a registry
    // that no core owns (tools and tests).
    ColorManager(Core* core, std::string name);
    ~ColorManager() override;

    // Reads one colour file; with prefix set, keys get the file's stem and a slash ("GUI/Red").
    // The first definition of a name wins; a value may name a colour defined before it.
    void setFromFile(const std::filesystem::path& path, bool prefix);
    // Reads every ".xml" file directly in the folder, with the prefix.
    void setFromDirectory(const std::filesystem::path& path);

    Core* getCore() const { return core; }
    const std::string& getName() const { return name; }

private:
    Core* core;
    std::string name;
};

} // namespace ferun::core
