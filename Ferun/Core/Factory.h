#pragma once

#include "Ferun/Core/Creator.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <utility>

namespace ferun::core {

// Products of base B made by key: actions, effects, notifications, objectives and components
// are read from XML elements whose names are these keys. Filled once by its owner and then only
// read, so lookups from several loading threads need no lock. Nothing walks the map, so its
// hash order never shows.
template <typename B, typename... Args>
class Factory {
public:
    using BasicCreatorType = BasicCreator<B, Args...>;

    // Registers the creator under the key; a key registered already keeps its first creator and
    // the answer is false.
    bool add(const std::string& key, std::unique_ptr<BasicCreatorType> creator)
    {
        return creators.emplace(key, std::move(creator)).second;
    }

    template <typename C>
    bool add(const std::string& key)
    {
        return add(key, std::make_unique<Creator<C, B, Args...>>());
    }

    const BasicCreatorType* find(const std::string& key) const
    {
        const auto found = creators.find(key);
        return found != creators.end() ? found->second.get() : nullptr;
    }

    bool contains(const std::string& key) const { return creators.count(key) != 0; }

    // The product of the key, or null for a key nobody registered.
    std::unique_ptr<B> create(const std::string& key, Args... arguments) const
    {
        const BasicCreatorType* creator = find(key);
        return creator != nullptr ? creator->create(arguments...) : nullptr;
    }

    std::size_t size() const { return creators.size(); }

private:
    std::unordered_map<std::string, std::unique_ptr<BasicCreatorType>> creators;
};

} // namespace ferun::core
