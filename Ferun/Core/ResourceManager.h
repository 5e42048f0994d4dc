#pragma once

#include "Ferun/Core/DataManager.h"
#include "Ferun/Core/Exception.h"
#include "Ferun/Core/Progressable.h"
#include "Ferun/Core/ResourceFactory.h"
#include "Ferun/Core/ThreadPool.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

namespace ferun::core {

// The registry and bulk loader of the resources of one type. It finds its files under the
// data directories it is given (mods first: the first file found for a name keeps it),
// makes one resource per name through its factory, and loads, builds, reloads, releases
// and unloads them all in one call each, counting progress for the load screen.
//
// A bulk call with a thread count above 1 spreads its resources over at most that many
// workers of the engine's shared pool (never more workers than resources, nor than hardware
// threads), which take them in runs; one resource or one thread is handled on the calling
// thread, so per-frame builds wake no thread. Each resource is handled by one worker and
// touches only itself, so what is loaded never depends on which worker loaded it.
//
// A bulk load publishes the manager's names (DataManager::publish): the calling thread does it
// while the workers load, since loading changes no name, and a load that adds or removes one is
// published again at the end. Lookups by name then take no lock until a resource is added or
// removed.
template<class T>
class ResourceManager : public DataManager<T>, public Progressable {
public:
    using FileList = std::vector<std::pair<std::string, std::filesystem::path>>;

    explicit ResourceManager(std::unique_ptr<ResourceFactory<T>> factory) : factory(std::move(factory)) {}
    ~ResourceManager() override = default;

    // Builds every resource not built by its owner ("buildManually").
    virtual unsigned buildAll(unsigned threads)
    {
        return processResources(&ResourceManager::buildResource, this->list, threads);
    }

    virtual unsigned buildLoaded(unsigned threads)
    {
        typename DataManager<T>::List resources = select([](const T& resource) {
            return resource.isLoaded() && !resource.isBuilt();
        });
        return processResources(&ResourceManager::buildResource, resources, threads);
    }

    virtual unsigned loadUnloaded(unsigned threads)
    {
        typename DataManager<T>::List resources = select([](const T& resource) { return !resource.isLoaded(); });
        return loadAndPublish(resources, threads);
    }

    virtual unsigned loadAll(unsigned threads) { return loadAndPublish(this->list, threads); }

    // Loads again every loaded resource whose file changed since it was read.
    virtual unsigned reloadModified(unsigned threads)
    {
        typename DataManager<T>::List resources = select([](const T& resource) {
            return resource.isLoaded() && resource.isModified();
        });
        return loadAndPublish(resources, threads);
    }

    virtual void releaseAll()
    {
        for (T* resource : this->list) {
            if (resource != nullptr) {
                resource->release();
            }
        }
    }

    virtual unsigned unloadAll(unsigned threads)
    {
        return processResources(&ResourceManager::unloadResource, this->list, threads);
    }

    // Adds a resource for the name unless one exists: the first file found for a name wins.
    virtual void addFile(const std::string& name, const std::filesystem::path& file)
    {
        if (this->find(name) != nullptr) {
            advance();
            return;
        }
        std::unique_ptr<T> resource = getFactory().create(name, file);
        if (resource != nullptr) {
            this->add(std::move(resource));
        }
        advance();
    }

    // The file's path relative to the directory, without its last extension, with forward
    // slashes: Factions/Spectator.xml under the directory is "Factions/Spectator". Both paths
    // are made canonical first; the name itself comes from getNameOf.
    virtual std::string getResourceName(const std::filesystem::path& file, const std::filesystem::path& directory) const
    {
        return getNameOf(
            std::filesystem::weakly_canonical(file).lexically_relative(std::filesystem::weakly_canonical(directory)),
            file);
    }

    ResourceFactory<T>& getFactory()
    {
        FERUN_ASSERT(factory);
        return *factory;
    }

    // Finds the manager's files under the directory and adds a resource for each new name.
    void addDirectory(const std::filesystem::path& directory)
    {
        const FileList files = findFiles(directory);
        setTotal(static_cast<std::uint32_t>(files.size()));
        for (const auto& [name, file] : files) {
            addFile(name, file);
        }
    }

    // The (name, file) pairs of the files under the directory whose extension the manager
    // takes, in path order so that every machine makes the same choices. A missing
    // directory holds nothing.
    //
    // Names are those of getResourceName. The walk does not follow links to folders, so the
    // path of an entry below the directory is already canonical relative to it: only the
    // directory is made canonical (once), and only an entry that is itself a link goes
    // through getResourceName, which resolves it.
    FileList findFiles(const std::filesystem::path& directory) const
    {
        FileList files;
        const std::filesystem::file_status status = std::filesystem::status(directory);
        if (!std::filesystem::exists(status) || !std::filesystem::is_directory(status)) {
            return files;
        }
        // Every entry's path starts with the same elements, the directory's, so path order is the
        // order of the paths below it, element by element. That is the byte order of those paths
        // with each separator made a 0 byte, which no name holds and which sorts below every
        // character: a sort by that key costs a string comparison where comparing paths parses
        // them element by element.
        struct Found {
            std::filesystem::path path;
            std::string key;
            bool link;
        };
        std::vector<Found> found;
        for (std::filesystem::recursive_directory_iterator entry(directory), end; entry != end; ++entry) {
            const std::filesystem::path& path = entry->path();
            if (fileExtensions.count(path.extension().string()) != 0) {
                std::string key(relativeOf(path.native(), entry.depth()));
                std::replace(key.begin(), key.end(), '/', '\0');
                found.push_back(Found{path, std::move(key), entry->is_symlink()});
            }
        }
        std::sort(found.begin(), found.end(), [](const Found& left, const Found& right) { return left.key < right.key; });
        // Fails as getResourceName would, before anything is named.
        (void)std::filesystem::weakly_canonical(directory);
        files.reserve(found.size());
        for (Found& file : found) {
            std::string name;
            if (file.link) {
                name = getResourceName(file.path, directory);
            } else {
                std::replace(file.key.begin(), file.key.end(), '\0', '/');
                name = getNameOf(std::filesystem::path(std::move(file.key)), file.path);
            }
            files.emplace_back(std::move(name), std::move(file.path));
        }
        return files;
    }

    const std::unordered_set<std::string>& getFileExtensions() const { return fileExtensions; }

protected:
    using Step = void (ResourceManager::*)(T*);

    // The name of a file from its path relative to its data directory: without the last
    // extension, with forward slashes.
    virtual std::string getNameOf(std::filesystem::path relative, const std::filesystem::path& file) const
    {
        (void)file;
        relative.replace_extension();
        return relative.generic_string();
    }

    // The last depth + 1 elements of an entry's path: its path below the walked directory. The
    // walk makes an entry's path by appending names, which hold no separator, to the directory's,
    // so those elements are the text after the (depth + 1)-th separator from the end.
    static std::string_view relativeOf(std::string_view path, int depth)
    {
        std::size_t start = path.size();
        for (int level = 0; level <= depth; ++level) {
            const std::size_t separator = start == 0 ? std::string_view::npos : path.rfind('/', start - 1);
            if (separator == std::string_view::npos) {
                return path;
            }
            start = separator;
        }
        return path.substr(start + 1);
    }

    void buildResource(T* resource)
    {
        if (resource != nullptr && !resource->isBuildManually()) {
            resource->build();
        }
        advance();
    }

    void loadResource(T* resource)
    {
        if (resource != nullptr) {
            resource->load();
        }
        advance();
    }

    void unloadResource(T* resource)
    {
        if (resource != nullptr) {
            resource->unload();
        }
        advance();
    }

    // Runs the step for every resource of the list. A step that fails on a worker does not
    // end the process: once every resource was handled, the first failure in list order
    // reaches the caller, as it would on the calling thread.
    unsigned processResources(Step step, const typename DataManager<T>::List& resources, unsigned threads)
    {
        return processResources(step, resources, threads, [] {});
    }

    // As above, and the calling thread runs beside() meanwhile when the workers take the
    // resources; otherwise beside() runs first.
    template<class Beside>
    unsigned processResources(Step step, const typename DataManager<T>::List& resources, unsigned threads,
                              Beside&& beside)
    {
        setTotal(static_cast<std::uint32_t>(resources.size()));
        if (threads > 1 && resources.size() > 1) {
            ThreadPool::getShared().forEach(
                resources.size(), threads,
                [this, step, &resources](std::size_t index) { (this->*step)(resources[index]); }, beside);
        } else {
            beside();
            for (T* resource : resources) {
                (this->*step)(resource);
            }
        }
        return static_cast<unsigned>(resources.size());
    }

    // Loads the resources and publishes the names. Loading changes no name, so the waiting
    // caller publishes while the workers load (publishing once more afterwards costs nothing
    // unless a load added or removed a value); a failed load leaves a manager that was not
    // published unpublished, as if the names were published only at the end.
    unsigned loadAndPublish(const typename DataManager<T>::List& resources, unsigned threads)
    {
        const bool wasPublished = this->isPublished();
        try {
            processResources(&ResourceManager::loadResource, resources, threads, [this] { this->publish(); });
        } catch (...) {
            if (!wasPublished) {
                std::lock_guard<std::mutex> lock(this->mutex);
                this->withdraw();
            }
            throw;
        }
        this->publish();
        return static_cast<unsigned>(resources.size());
    }

    template<class Predicate>
    typename DataManager<T>::List select(Predicate predicate) const
    {
        typename DataManager<T>::List selected;
        for (T* resource : this->list) {
            if (resource != nullptr && predicate(*resource)) {
                selected.push_back(resource);
            }
        }
        return selected;
    }

    std::unordered_set<std::string> fileExtensions;
    std::unique_ptr<ResourceFactory<T>> factory;
};

} // namespace ferun::core
