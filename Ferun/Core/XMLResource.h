#pragma once

#include "Ferun/Core/Resource.h"

#include <deque>

namespace ferun::core {

// A resource read from XML, which further XML files (its extension files, named like the
// base file with ".ext" appended, usually from mods) add to in the order they were found.
class XMLResource : public Resource {
public:
    XMLResource(const std::string& name, const std::filesystem::path& path);
    ~XMLResource() override;

    // The base file's CRC-32 combined with that of each extension file in order.
    CRC32 getChecksum() const override;

    void addExtension(const std::filesystem::path& extension);
    const std::deque<std::filesystem::path>& getExtensions() const { return extensions; }

private:
    std::deque<std::filesystem::path> extensions;
};

} // namespace ferun::core
