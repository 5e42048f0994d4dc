#pragma once

#include "Brennix/World/Type/ForEachOnPool.h"
#include "Brennix/World/Type/WorldResourceFactory.h"
#include "Ferun/Core/Exception.h"
#include "Ferun/Core/XMLResourceManager.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace brennix::world {

class World;

// A registry of the world's game data types: one unloaded object per file name found under
// its folder in the mods and the base data (mods first; ".ext" files extend), all loaded in
// parallel by the world's data load, then sorted for display and only read.
//
// A type that fails to load stops the registry's load with the type's name and file in the
// exception chain; the registry then does not count as loaded, so nothing can mistake a half
// of it for the whole.
template <typename T>
class WorldResourceManager : public ferun::core::XMLResourceManager<T> {
public:
    // folder: the folder below each data directory's "World", which is also the types' key
    // prefix ("Units/").
    WorldResourceManager(World& world, std::string folder)
        : ferun::core::XMLResourceManager<T>(std::make_unique<WorldResourceFactory<T>>(world)), world(world),
          folder(std::move(folder))
    {
    }

    // Loads every type on up to that many workers of the engine's shared pool (or on the calling
    // thread for one), then publishes the names: the registry is only read from then on. The
    // first failure in list order reaches the caller once every type was handled, nested under
    // the type's key.
    unsigned loadAll(unsigned threads) override
    {
        startLoad();
        forEachOnPool(this->list, threads, [this](T* resource) { loadOne(resource); });
        finishLoad();
        return static_cast<unsigned>(this->list.size());
    }

    // loadAll in its steps, for a load that runs the types of several registries in one pass:
    // startLoad on the calling thread, loadOne for every type of the list on any thread, and
    // finishLoad on the calling thread once all of them loaded.
    void startLoad()
    {
        loaded = false;
        this->setTotal(static_cast<std::uint32_t>(this->list.size()));
    }
    void loadOne(T* resource) { loadType(resource); }
    void finishLoad()
    {
        this->publish();
        checkLoaded();
        loaded = true;
    }

    // Sorts the list by the types' own order, computing each shown name once: the comparison
    // asks the string table, which takes its own lock.
    template <typename Before>
    void sortBy(Before before)
    {
        std::vector<T*> sorted;
        {
            std::lock_guard<std::mutex> lock(ferun::core::DataManager<T>::mutex);
            sorted = this->list;
        }
        std::stable_sort(sorted.begin(), sorted.end(), [&before](const T* a, const T* b) { return before(*a, *b); });
        std::lock_guard<std::mutex> lock(ferun::core::DataManager<T>::mutex);
        this->list = std::move(sorted);
    }

    // The default order of the world's lists: shown name, then resource name. The shown names
    // are looked up once per type, not once per comparison.
    void sort()
    {
        std::vector<T*> types;
        {
            std::lock_guard<std::mutex> lock(ferun::core::DataManager<T>::mutex);
            types = this->list;
        }
        std::vector<std::string> shownNames;
        shownNames.reserve(types.size());
        for (T* resource : types) {
            shownNames.push_back(resource->getLocalizedName());
        }
        sortByShownNames(std::move(shownNames));
    }

    // As sort, given the shown name of every type of the list in the list's order (looked up
    // beforehand, on any thread).
    virtual void sortByShownNames(std::vector<std::string> shownNames)
    {
        std::vector<std::pair<std::string, T*>> keyed;
        {
            std::lock_guard<std::mutex> lock(ferun::core::DataManager<T>::mutex);
            FERUN_ASSERT(shownNames.size() == this->list.size());
            keyed.reserve(this->list.size());
            for (std::size_t index = 0; index < this->list.size(); ++index) {
                keyed.emplace_back(std::move(shownNames[index]), this->list[index]);
            }
        }
        std::sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) {
            const int byShownName = a.first.compare(b.first);
            return byShownName != 0 ? byShownName < 0 : a.second->getName() < b.second->getName();
        });
        std::lock_guard<std::mutex> lock(ferun::core::DataManager<T>::mutex);
        this->list.clear();
        for (const auto& entry : keyed) {
            this->list.push_back(entry.second);
        }
    }

    // Registers every definition file under the data directory's folder of this registry.
    void addDataDirectory(const std::filesystem::path& directory)
    {
        this->addDirectory(directory / folder.substr(0, folder.size() - 1));
    }

    bool isLoaded() const { return loaded; }
    const std::string& getFolder() const { return folder; }
    World& getWorld() const { return world; }

protected:
    // The checks that span types, once every type is loaded; a failure leaves the registry not
    // loaded.
    virtual void checkLoaded() {}

    World& world;

private:
    void loadType(T* resource)
    {
        if (resource != nullptr) {
            try {
                resource->load();
            } catch (const std::exception&) {
                FERUN_THROW("Failed to load \"" + folder + resource->getName() + "\".");
            }
        }
        this->advance();
    }

    std::string folder;
    std::atomic<bool> loaded{false};
};

} // namespace brennix::world
