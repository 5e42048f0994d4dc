#pragma once

#include "Ferun/Core/ResourceFactory.h"

namespace ferun::core {

// The factory of resource types that need nothing but their name and file.
template<class T>
class GenericResourceFactory : public ResourceFactory<T> {
public:
    std::unique_ptr<T> create(const std::string& name, const std::filesystem::path& file) override
    {
        return std::make_unique<T>(name, file);
    }
};

} // namespace ferun::core
