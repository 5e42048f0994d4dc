#pragma once

#include "Ferun/Core/CRC32.h"
#include "Ferun/Core/File.h"
#include "Ferun/Core/Loadable.h"
#include "Ferun/Core/Serializable.h"

#include <filesystem>
#include <string>

namespace ferun::core {

// A named object backed by one file under a data directory. It is unloaded, loaded (its
// file read) or built (its usable form made, such as GPU objects); its manager loads and
// builds resources in bulk and reloads those whose file changed.
class Resource : public File, public Loadable, public Serializable {
public:
    // A non-empty path must name an existing file: its write time is read here.
    Resource(const std::string& name, const std::filesystem::path& path);
    Resource(const Resource&) = delete;
    Resource& operator=(const Resource&) = delete;
    ~Resource() override;

    void load() override;
    void unload() override;
    // A resource with a file must be loaded first.
    virtual void build();
    // The CRC-32 of the file's bytes.
    virtual CRC32 getChecksum() const;
    virtual std::string getName() const;
    virtual void release();
    virtual void save();
    virtual void setName(const std::string& next);

    // Takes "buildManually"; everything else goes to the base and its warning.
    void deserializeNode(const Node& node) override;

    bool isLoaded() const { return loaded; }
    bool isBuilt() const { return built; }
    bool isBuildManually() const { return buildManually; }

protected:
    bool buildManually = false;
    bool built = false;
    bool loaded = false;
    std::string name;
};

} // namespace ferun::core
