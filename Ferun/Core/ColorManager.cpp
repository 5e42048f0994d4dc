#include "Ferun/Core/ColorManager.h"

#include "Ferun/Core/Exception.h"
#include "Ferun/Core/XMLFile.h"

#include <boost/property_tree/ptree.hpp>

namespace ferun::core {

ColorManager::ColorManager(Core* core, std::string name) : core(core), name(std::move(name)) {}

ColorManager::~ColorManager() = default;

void ColorManager::setFromFile(const std::filesystem::path& path, bool prefix)
{
    if (!std::filesystem::exists(path)) {
        return;
    }
    try {
        boost::property_tree::ptree tree;
        readXMLFile(path, tree);
        const boost::property_tree::ptree& root = tree.get_child(name);
        const std::string keyPrefix = prefix ? path.stem().string() + "/" : std::string();
        for (const auto& child : root) {
            if (child.first != "color") {
                continue;
            }
            const std::string colorName = child.second.get<std::string>("<xmlattr>.name");
            const std::string value = child.second.get<std::string>("<xmlattr>.value");
            if (colorName.empty()) {
                continue;
            }
            const std::string key = keyPrefix + colorName;
            if (find(key) != nullptr) {
                continue;
            }
            // Built before insert locks: a value that names another colour locks for its lookup.
            insert(key, std::make_unique<Color>(*this, value));
        }
    } catch (const std::exception& exception) {
        FERUN_THROW(exception.what());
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
