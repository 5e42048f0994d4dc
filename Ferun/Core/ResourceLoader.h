#pragma once

namespace ferun::core {

// Reads a resource of type T from its files.
template<class T>
class ResourceLoader {
public:
    virtual ~ResourceLoader() = default;
    virtual void load(T& resource) const = 0;
};

} // namespace ferun::core
