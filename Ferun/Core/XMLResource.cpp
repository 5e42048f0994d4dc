#include "Ferun/Core/XMLResource.h"

namespace ferun::core {

XMLResource::XMLResource(const std::string& name, const std::filesystem::path& path) : Resource(name, path) {}

XMLResource::~XMLResource() = default;

CRC32 XMLResource::getChecksum() const
{
    if (loadedChecksum) {
        return *loadedChecksum;
    }
    CRC32 checksum = Resource::getChecksum();
    for (const std::filesystem::path& extension : extensions) {
        CRC32 part;
        part.processFile(extension);
        checksum.combine(part);
    }
    return checksum;
}

void XMLResource::addExtension(const std::filesystem::path& extension)
{
    extensions.push_back(extension);
    loadedChecksum.reset();
}

} // namespace ferun::core
