#pragma once

#include "Ferun/Core/ResourceLoader.h"
#include "Ferun/Core/XMLResource.h"

#include <cstdint>
#include <filesystem>
#include <string>

namespace ferun::core {

// Reads XML files into a resource: every top-level element of a file is handed to the
// resource's deserialize in document order. A short-lived object made by each XML type's
// load with the type's root element name.
//
// Every file is parsed and its root names checked before the first element is handed over,
// so a missing or malformed file, or a wrong root element, leaves the resource untouched.
class XMLLoader : public ResourceLoader<XMLResource> {
public:
    // An empty root name accepts any top-level element. With maxChildren above 0, a file with an
    // element of more children than that is refused before anything is handed over: each child
    // of a definition becomes objects of its own, so an endless list of a mod's must not load.
    explicit XMLLoader(const std::string& rootName, std::uint32_t maxChildren = 0);

    // The base file, then each extension file in order. Extension files without a base file
    // are only warned about.
    void load(XMLResource& resource) const override;
    // Only the resource's own file, when it has one (XML descriptions of other resources).
    void load(Resource& resource) const;
    void load(Resource& resource, const std::filesystem::path& path) const;

private:
    std::string rootName;
    std::uint32_t maxChildren;
};

} // namespace ferun::core
