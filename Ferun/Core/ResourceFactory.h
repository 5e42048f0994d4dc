#pragma once

#include <filesystem>
#include <memory>
#include <string>

namespace ferun::core {

// Makes the resource of one name and file for a resource manager; may return null, and then
// the manager adds nothing.
template<class T>
class ResourceFactory {
public:
    virtual ~ResourceFactory() = default;
    virtual std::unique_ptr<T> create(const std::string& name, const std::filesystem::path& file) = 0;
};

} // namespace ferun::core
