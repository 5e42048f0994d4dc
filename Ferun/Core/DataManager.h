#pragma once

#include "Ferun/Core/Blueprintable.h"
#include "Ferun/Core/Exception.h"
#include "Ferun/Core/LexicalCast.h"
#include "Ferun/Core/Logger.h"

#include <algorithm>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

namespace ferun::core {

// The registry of named objects of one type. It owns its values, keeps them in the order
// their names were first added and answers a missing name either with the configured
// fallback (after one warning per name) or with the engine exception. Every name that was
// answered with the fallback is reported once more when the manager is destroyed.
//
// Every lookup and change takes the one map mutex, so loader threads may fill a manager
// while others read it; getAll does not, and is for walks after loading has finished.
template<class T>
class DataManager : public Blueprintable {
public:
    using List = std::vector<T*>;

    DataManager() = default;
    DataManager(const DataManager&) = delete;
    DataManager& operator=(const DataManager&) = delete;

    ~DataManager() override
    {
        {
            std::lock_guard<std::mutex> lock(mutex);
            list.clear();
            entries.clear();
        }
        for (const std::string& name : missingNames) {
            FERUN_LOG_WARNING("\"" + name + "\" not found.");
        }
    }

    // The value of a name. With useFallback set, a missing name is answered with the
    // fallback's value after a warning the first time; otherwise it throws.
    T& get(const std::string& name, bool useFallback = true) const
    {
        std::unique_lock<std::mutex> lock(mutex);
        const auto entry = entries.find(name);
        if (entry != entries.end()) {
            return *entry->second;
        }
        if (useFallback && !fallbackName.empty()) {
            if (missingNames.count(name) == 0) {
                FERUN_LOG_WARNING("\"" + name + "\" does not exist. Using fallback \"" + fallbackName + "\".");
            }
            missingNames.insert(name);
            const std::string fallback = fallbackName;
            lock.unlock();
            // A fallback is never answered by a fallback: a missing one throws below.
            return get(fallback, false);
        }
        FERUN_THROW("\"" + name + "\" does not exist.");
    }

    // The value of a name or null; silent, and never the fallback.
    T* find(const std::string& name) const
    {
        std::lock_guard<std::mutex> lock(mutex);
        const auto entry = entries.find(name);
        return entry != entries.end() ? entry->second.get() : nullptr;
    }

    // Stores the value under the name. A value it replaces is destroyed and the new one
    // takes its place in the ordered list.
    T* insert(const std::string& name, std::unique_ptr<T> value)
    {
        std::lock_guard<std::mutex> lock(mutex);
        T* stored = value.get();
        const auto entry = entries.find(name);
        if (entry != entries.end()) {
            const auto position = std::find(list.begin(), list.end(), entry->second.get());
            entry->second = std::move(value);
            if (position != list.end()) {
                *position = stored;
            } else {
                list.push_back(stored);
            }
        } else {
            entries.emplace(name, std::move(value));
            list.push_back(stored);
        }
        return stored;
    }

    // Stores a value that carries its own name; an unnamed value is named after its address.
    T* add(std::unique_ptr<T> value)
    {
        if (value->getName().empty()) {
            value->setName(toString(static_cast<const void*>(value.get())));
        }
        const std::string name = value->getName();
        return insert(name, std::move(value));
    }

    // Hands the value of a name over to the caller; empty when the name is missing.
    std::unique_ptr<T> remove(const std::string& name)
    {
        std::lock_guard<std::mutex> lock(mutex);
        const auto entry = entries.find(name);
        if (entry == entries.end()) {
            return nullptr;
        }
        std::unique_ptr<T> value = std::move(entry->second);
        entries.erase(entry);
        const auto position = std::find(list.begin(), list.end(), value.get());
        if (position != list.end()) {
            list.erase(position);
        }
        return value;
    }

    // Destroys every value; the fallback and the record of missing names stay.
    void clear()
    {
        std::lock_guard<std::mutex> lock(mutex);
        list.clear();
        entries.clear();
    }

    // The values in the order their names were first added (or as sort left them).
    const List& getAll() const { return list; }

    template<class Compare>
    void sort(Compare compare)
    {
        std::lock_guard<std::mutex> lock(mutex);
        std::sort(list.begin(), list.end(), compare);
    }

    std::string getFallbackName() const
    {
        std::lock_guard<std::mutex> lock(mutex);
        return fallbackName;
    }

    // A manager's XML holds only its fallback; its values come from the loaders built on it.
    void deserializeNode(const Node& node) override
    {
        const std::string& name = getNodeName(node);
        if (name == "fallback") {
            std::lock_guard<std::mutex> lock(mutex);
            fallbackName = getNodeText(node);
        } else {
            FERUN_THROW("Invalid node \"" + name + "\".");
        }
    }

protected:
    mutable std::mutex mutex;
    std::unordered_map<std::string, std::unique_ptr<T>> entries;
    List list;
    std::string fallbackName;
    mutable std::set<std::string> missingNames;
};

} // namespace ferun::core
