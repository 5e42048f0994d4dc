#pragma once

#include "Ferun/Core/Blueprintable.h"
#include "Ferun/Core/Exception.h"
#include "Ferun/Core/LexicalCast.h"
#include "Ferun/Core/Logger.h"

#include <algorithm>
#include <atomic>
#include <functional>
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
// Every change takes the one map mutex, so loader threads may fill a manager while others
// read it; getAll does not, and is for walks after loading has finished.
//
// Lookups take the mutex too, until the owner calls publish() once loading has finished: from
// then on get and find answer the names they hold from an immutable copy of the name table,
// without the mutex and without writing anything shared, so any number of threads look up at
// once. A later change (insert, add, remove, clear) withdraws the copy and lookups take the
// mutex again until the next publish; the answers are the same either way. Only a miss that
// falls back (with its warning once per name) still takes the mutex.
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
            withdraw();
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
        if (const Table* table = published.load(std::memory_order_acquire)) {
            if (T* value = table->find(name)) {
                return *value;
            }
        }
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
        if (const Table* table = published.load(std::memory_order_acquire)) {
            return table->find(name);
        }
        std::lock_guard<std::mutex> lock(mutex);
        const auto entry = entries.find(name);
        return entry != entries.end() ? entry->second.get() : nullptr;
    }

    // Stores the value under the name. A value it replaces is destroyed and the new one
    // takes its place in the ordered list.
    T* insert(const std::string& name, std::unique_ptr<T> value)
    {
        std::lock_guard<std::mutex> lock(mutex);
        withdraw();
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
        withdraw();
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
        withdraw();
        list.clear();
        entries.clear();
    }

    // Makes lookups of the names held now free of the mutex (see the class comment): the step
    // after loading, once no more values are added. Publishing again without a change in
    // between costs nothing; each publish after a change keeps one more copy of the name table
    // (about a string and six pointers a name) until the manager is destroyed, because a thread may
    // still be reading the one before.
    void publish()
    {
        std::lock_guard<std::mutex> lock(mutex);
        if (published.load(std::memory_order_relaxed) != nullptr) {
            return;
        }
        tables.push_back(std::make_unique<const Table>(entries));
        published.store(tables.back().get(), std::memory_order_release);
    }

    // Whether lookups are answered without the mutex at present.
    bool isPublished() const { return published.load(std::memory_order_acquire) != nullptr; }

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
    // An immutable name table made by publish: its own copy of the names, and open addressing
    // over a power-of-two number of slots (at least twice the names), each with a name's hash.
    class Table {
    public:
        explicit Table(const std::unordered_map<std::string, std::unique_ptr<T>>& entries)
        {
            std::size_t size = 16;
            while (size < 2 * entries.size()) {
                size *= 2;
            }
            mask = size - 1;
            slots.resize(size);
            names.reserve(entries.size());
            for (const auto& [name, value] : entries) {
                if (value == nullptr) {
                    continue; // found as missing, as find answers for it
                }
                names.push_back(name);
                const std::size_t hash = std::hash<std::string>{}(name);
                std::size_t index = hash & mask;
                while (slots[index].value != nullptr) {
                    index = (index + 1) & mask;
                }
                slots[index] = Slot{hash, &names.back(), value.get()};
            }
        }

        T* find(const std::string& name) const
        {
            const std::size_t hash = std::hash<std::string>{}(name);
            for (std::size_t index = hash & mask;; index = (index + 1) & mask) {
                const Slot& slot = slots[index];
                if (slot.value == nullptr) {
                    return nullptr;
                }
                if (slot.hash == hash && *slot.name == name) {
                    return slot.value;
                }
            }
        }

    private:
        struct Slot {
            std::size_t hash = 0;
            const std::string* name = nullptr;
            T* value = nullptr;
        };
        // Reserved once, so the slots' pointers into it stay valid.
        std::vector<std::string> names;
        std::vector<Slot> slots;
        std::size_t mask = 0;
    };

    // Called under the mutex before every change of the entries, so that no lookup answers
    // from a table that no longer matches them.
    void withdraw() { published.store(nullptr, std::memory_order_release); }

    mutable std::mutex mutex;
    std::unordered_map<std::string, std::unique_ptr<T>> entries;
    List list;
    std::string fallbackName;
    mutable std::set<std::string> missingNames;
    // The table lookups read without the mutex, or null; and every table ever published, kept
    // because a reader may still be inside a withdrawn one.
    std::atomic<const Table*> published{nullptr};
    std::vector<std::unique_ptr<const Table>> tables;
};

} // namespace ferun::core
