#pragma once

#include "Ferun/Core/Resource.h"

#include <optional>
#include <vector>

namespace ferun::core {

// A resource read from XML, which further XML files (its extension files, named like the
// base file with ".ext" appended, usually from mods) add to in the order they were found.
class XMLResource : public Resource {
public:
    XMLResource(const std::string& name, const std::filesystem::path& path);
    ~XMLResource() override;

    // The base file's CRC-32 combined with that of each extension file in order. After a load
    // through the XML loader, that of the bytes the load read: the files are not read again.
    CRC32 getChecksum() const override;

    // Added after a load, the extension is read by the next load; until then the checksum is
    // that of the files again.
    void addExtension(const std::filesystem::path& extension);
    const std::vector<std::filesystem::path>& getExtensions() const { return extensions; }

    // The XML loader's record of the bytes a load of every file read and delivered.
    void keepLoadedChecksum(const CRC32& checksum) { loadedChecksum = checksum; }

private:
    // A vector, which holds nothing until an extension comes: label styles are copied for every
    // run of text, and most resources have no extension.
    std::vector<std::filesystem::path> extensions;
    std::optional<CRC32> loadedChecksum;
};

} // namespace ferun::core
