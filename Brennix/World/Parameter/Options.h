#pragma once

#include "Brennix/World/Parameter/Option.h"
#include "Ferun/Core/Configuration.h"
#include "Ferun/Core/Exception.h"
#include "Ferun/Core/Logger.h"
#include "Ferun/Core/Packet.h"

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
        if (id >= options.size()) {
            FERUN_THROW(ferun::core::Exception::makeAssertionText("activeID < options.size()"));
        }
        activeID = id;
    }

    // The chosen index from "World/<name>"; a missing key chooses nothing (the last entry), and
    // so does a value that is no whole decimal number, with a warning: a hand-edited setting
    // must not keep the game from loading.
    void loadFromConfiguration(const ferun::core::Configuration& configuration)
    {
        FERUN_ASSERT(!options.empty());
        const std::string key = "World/" + name;
        const std::string* value = configuration.find(key);
        activeID = noChoice;
        if (value == nullptr) {
            return;
        }
        if (!parseIndex(*value, activeID)) {
            activeID = noChoice;
            FERUN_LOG_WARNING("The setting \"" + key + "\" is no option number; the last option is taken.");
        }
    }

    // Replaces the entries with options made in code (lists that no XML fills).
    void assign(std::vector<T> next) { options = std::move(next); }

    static constexpr std::uint32_t noChoice = 0xFFFFFFFFu;

    const std::string& getName() const { return name; }
    std::uint32_t getActiveID() const { return activeID; }
    const std::vector<T>& getOptions() const { return options; }

    // A stored index from a save or a host, unchecked: past the end it reads as the last entry.
    void restoreActiveID(std::uint32_t id) { activeID = id; }

    // Only the index travels; an index past the end reads as the last entry.
    void serialize(ferun::core::Packet& packet) const { packet.encode(activeID); }
    void deserialize(ferun::core::Packet& packet) { packet.decode(activeID); }

    // A whole unsigned decimal number up to 4294967295, digits only.
    static bool parseIndex(const std::string& text, std::uint32_t& index)
    {
        if (text.empty() || text.size() > 10) {
            return false;
        }
        std::uint64_t value = 0;
        for (const char character : text) {
            if (character < '0' || character > '9') {
                return false;
            }
            value = value * 10 + static_cast<std::uint64_t>(character - '0');
        }
        if (value > noChoice) {
            return false;
        }
        index = static_cast<std::uint32_t>(value);
        return true;
    }

private:
    std::uint32_t activeID = noChoice;
    std::vector<T> options;
    std::string name;
    Make make;
};

} // namespace brennix::world::parameter
