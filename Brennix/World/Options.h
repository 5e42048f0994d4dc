#pragma once

#include "Brennix/World/Option.h"
#include "Ferun/Core/Configuration.h"
#include "Ferun/Core/Exception.h"
#include "Ferun/Core/LexicalCast.h"

#include <boost/property_tree/ptree.hpp>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace brennix::world::parameter {

// One set-up list read from the world data, with the index of the chosen entry. An index at
// or past the end (4294967295 when nothing was chosen) reads as the last entry.
template <typename T>
class Options {
public:
    using Node = ferun::core::Serializable::Node;
    using Make = std::function<T(std::uint32_t, const Node&)>;

    // name: the option class's name, which the configuration key repeats ("World/" + name).
    Options(std::string name, Make make) : name(std::move(name)), make(std::move(make)) {}

    // Replaces the entries with one per child of the list node; the choice stays.
    void deserializeNode(const Node& node)
    {
        std::vector<T> read;
        for (const Node& child : node.second) {
            if (child.first == "<xmlattr>") {
                continue;
            }
            read.push_back(make(static_cast<std::uint32_t>(read.size()), child));
        }
        options = std::move(read);
    }

    const T& getActive() const
    {
        FERUN_ASSERT(!options.empty());
        return activeID < options.size() ? options[activeID] : options.back();
    }

    const T& getByID(std::uint32_t id) const
    {
        FERUN_ASSERT(id < options.size());
        return options[id];
    }

    void setActiveByID(std::uint32_t id)
    {
        FERUN_ASSERT(id < options.size());
        activeID = id;
    }

    // The chosen index from "World/<name>"; a missing key chooses nothing (the last entry).
    void loadFromConfiguration(const ferun::core::Configuration& configuration)
    {
        FERUN_ASSERT(!options.empty());
        const std::string* value = configuration.find("World/" + name);
        activeID = value != nullptr ? ferun::core::toUnsignedInt(*value) : noChoice;
    }

    static constexpr std::uint32_t noChoice = 0xFFFFFFFFu;

    const std::string& getName() const { return name; }
    std::uint32_t getActiveID() const { return activeID; }
    const std::vector<T>& getOptions() const { return options; }

private:
    std::uint32_t activeID = noChoice;
    std::vector<T> options;
    std::string name;
    Make make;
};

} // namespace brennix::world::parameter
