#pragma once

#include "Ferun/Core/ResourceLoader.h"
#include "Ferun/Core/XMLResource.h"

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
    // An empty root name accepts any top-level element.
    explicit XMLLoader(const std::string& rootName);

    // The base file, then each extension file in order. Extension files without a base file
    // are only warned about.
    void load(XMLResource& resource) const override;
    // Only the resource's own file, when it has one (XML descriptions of other resources).
    void load(Resource& resource) const;
    void load(Resource& resource, const std::filesystem::path& path) const;

private:
    std::string rootName;
};

} // namespace ferun::core
