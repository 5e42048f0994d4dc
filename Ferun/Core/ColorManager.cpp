#include "Ferun/Core/ColorManager.h"

#include "Ferun/Core/Exception.h"
#include "Ferun/Core/XMLFile.h"

namespace ferun::core {

ColorManager::ColorManager(Core* core, std::string name) : core(core), name(std::move(name)) {}

ColorManager::~ColorManager() = default;

void ColorManager::setFromFile(const std::filesystem::path& path, bool prefix)
{
    try {
        readNamedValues(path, name, "color", prefix, [this](const std::string& key, const std::string& value) {
            // The first definition of a colour wins. Built before insert locks: a value that
            // names another colour locks for its own lookup.
            if (find(key) == nullptr) {
                insert(key, std::make_unique<Color>(*this, value));
            }
        });
    } catch (const std::exception& exception) {
        // Named like a blueprint error, so the user can tell which mod's file is broken.
        FERUN_THROW(path.string() + ": " + exception.what());
    }
}

void ColorManager::setFromDirectory(const std::filesystem::path& path)
{
    for (const auto& entry : std::filesystem::directory_iterator(path)) {
        if (entry.path().extension() == ".xml") {
            setFromFile(entry.path(), true);
        }
    }
}

} // namespace ferun::core
