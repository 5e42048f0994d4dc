#include "Ferun/Core/Blueprint.h"

#include "Ferun/Core/Blueprintable.h"
#include "Ferun/Core/Exception.h"

#include <boost/property_tree/ptree.hpp>

#include <algorithm>
#include <cstdint>

namespace ferun::core {

Blueprint::Blueprint(const std::string& name, const std::filesystem::path& path) : XMLResource(name, path) {}

Blueprint::~Blueprint()
{
    std::vector<Blueprintable*> objects;
    {
        std::lock_guard<std::mutex> lock(mutex);
        objects.swap(blueprintables);
    }
    for (Blueprintable* object : objects) {
        object->setBlueprint(nullptr);
    }
}

void Blueprint::load()
{
    unload();
    std::vector<std::unique_ptr<boost::property_tree::ptree>> read;
    read.reserve(1 + getExtensions().size());
    std::int64_t lastWriteTime = 0;
    try {
        // The base file is read even without a path: a blueprint made only of extension
        // files fails here rather than configure objects from fragments.
        read.push_back(std::make_unique<boost::property_tree::ptree>());
        readXMLFile(getPath(), *read.back(), lastWriteTime);
        for (const std::filesystem::path& extension : getExtensions()) {
            read.push_back(std::make_unique<boost::property_tree::ptree>());
            readXMLFile(extension, *read.back());
        }
    } catch (const std::exception& exception) {
        FERUN_THROW(getPath().string() + ": " + exception.what());
    }
    documents = std::move(read);
    // The time of the bytes read, taken from the open file: no second look-up of the path, and
    // an edit saved while the load ran is still seen as a change.
    setLastWriteTime(lastWriteTime);
    loaded = true;
}

void Blueprint::unload()
{
    documents.clear();
    loaded = false;
    built = false;
}

void Blueprint::build()
{
    // By index under the lock rather than over a copy: an object's onBlueprintBuild may
    // destroy other attached objects (a container deleting its children), and a copy would
    // then hold pointers to them.
    for (std::size_t index = 0;; ++index) {
        Blueprintable* object = nullptr;
        {
            std::lock_guard<std::mutex> lock(mutex);
            if (index >= blueprintables.size()) {
                break;
            }
            object = blueprintables[index];
        }
        build(*object);
    }
}

void Blueprint::attach(Blueprintable* object)
{
    std::lock_guard<std::mutex> lock(mutex);
    blueprintables.push_back(object);
}

void Blueprint::detach(Blueprintable* object)
{
    std::lock_guard<std::mutex> lock(mutex);
    const auto position = std::find(blueprintables.begin(), blueprintables.end(), object);
    if (position != blueprintables.end()) {
        blueprintables.erase(position);
    }
}

void Blueprint::build(Blueprintable& object)
{
    object.onBlueprintBuild();
    applyTo(object);
    object.onBlueprintBuilt();
}

void Blueprint::applyTo(Blueprintable& object) const
{
    for (const auto& document : documents) {
        for (const auto& element : *document) {
            object.deserialize(element);
        }
    }
}

std::vector<Blueprintable*> Blueprint::getBlueprintables() const
{
    std::lock_guard<std::mutex> lock(mutex);
    return blueprintables;
}

} // namespace ferun::core
