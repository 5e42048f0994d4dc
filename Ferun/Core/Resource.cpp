#include "Ferun/Core/Resource.h"

#include "Ferun/Core/Exception.h"
#include "Ferun/Core/LoadedWriteTime.h"

#include <boost/property_tree/ptree.hpp>

#include <optional>

namespace ferun::core {

Resource::Resource(const std::string& name, const std::filesystem::path& path) : name(name) { setPath(path); }

Resource::~Resource() = default;

void Resource::load()
{
    // A type read through the XML loader has its time from the file the loader opened: the
    // same time, without a second look-up of the path, and an edit saved while the load ran is
    // still seen as a change.
    if (const std::optional<std::int64_t> time = LoadedWriteTime::take(*this, getPath())) {
        setLastWriteTime(*time);
    } else {
        updateLastWriteTime();
    }
    loaded = true;
}

void Resource::unload() { loaded = false; }

void Resource::build()
{
    FERUN_ASSERT(getPath().empty() || loaded);
    built = true;
}

CRC32 Resource::getChecksum() const
{
    // A resource that only ever received extension files has no file of its own.
    CRC32 checksum;
    if (!getPath().empty()) {
        checksum.processFile(getPath());
    }
    return checksum;
}

std::string Resource::getName() const { return name; }

void Resource::release() { built = false; }

void Resource::save() {}

void Resource::setName(const std::string& next) { name = next; }

void Resource::deserializeNode(const Node& node)
{
    if (node.first == "buildManually") {
        // The tree's own conversion: "true", "false", "1" and "0"; anything else throws.
        buildManually = node.second.get_value<bool>();
    } else {
        Serializable::deserializeNode(node);
    }
}

} // namespace ferun::core
