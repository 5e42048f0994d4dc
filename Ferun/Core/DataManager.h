#pragma once

#include "Ferun/Core/Blueprintable.h"
#include "Ferun/Core/Exception.h"
#include "Ferun/Core/HeldWarnings.h"
#include "Ferun/Core/LexicalCast.h"
#include "Ferun/Core/Logger.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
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
        if (T* value = findLocked(name, useFallback)) {
            return *value;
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
    // (36 bytes and the characters of a name) until the manager is destroyed, because a thread may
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
    // get for a name the published table does not answer: under the mutex, with the fallback;
    // null where get throws. Kept out of get so that the lookup of a published name stays a few
    // instructions long.
    [[gnu::noinline]] T* findLocked(const std::string& name, bool useFallback) const
    {
        std::unique_lock<std::mutex> lock(mutex);
        const auto entry = entries.find(name);
        if (entry != entries.end()) {
            return entry->second.get();
        }
        if (useFallback && !fallbackName.empty()) {
            // Warned about once per name; a thread that holds its warnings (an item of a load on
            // many threads) holds this one too, so that it is written at the first item's place.
            const bool first = missingNames.insert(name).second;
            if (first || HeldWarnings::isHolding()) {
                HeldWarnings::warnOnce(toString(static_cast<const void*>(this)) + " " + name, first, __FILE__, __LINE__,
                                       __PRETTY_FUNCTION__,
                                       "\"" + name + "\" does not exist. Using fallback \"" + fallbackName + "\".");
            }
            const std::string fallback = fallbackName;
            lock.unlock();
            // A fallback is never answered by a fallback: a missing one throws there.
            return &get(fallback, false);
        }
        return nullptr;
    }

    // An immutable name table made by publish: open addressing over a power-of-two number of
    // slots (at least twice the names), with every name's characters packed into one block.
    // A slot holds a tag (the upper half of the name's hash), the name's place in the block and
    // the value, 16 bytes, four to a cache line; the block stores each name as its size and its
    // characters. A hit thus reads the slot's line and the name's line, nothing else, and a miss
    // usually reads the slot's line alone, so the threads looking up at once share no more of
    // the caches than they must.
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
            std::size_t characters = 0;
            for (const auto& entry : entries) {
                characters += sizeof(std::uint32_t) + entry.first.size();
            }
            FERUN_ASSERT(characters <= std::numeric_limits<std::uint32_t>::max());
            block.reserve(characters);
            for (const auto& [name, value] : entries) {
                if (value == nullptr) {
                    continue; // found as missing, as find answers for it
                }
                const auto offset = static_cast<std::uint32_t>(block.size());
                const auto nameSize = static_cast<std::uint32_t>(name.size());
                const char* sizeBytes = reinterpret_cast<const char*>(&nameSize);
                block.insert(block.end(), sizeBytes, sizeBytes + sizeof nameSize);
                block.insert(block.end(), name.begin(), name.end());
                const std::uint64_t hash = hashOf(name.data(), name.size());
                std::size_t index = hash & mask;
                while (slots[index].value != nullptr) {
                    index = (index + 1) & mask;
                }
                slots[index] = Slot{static_cast<std::uint32_t>(hash >> 32), offset, value.get()};
            }
        }

        T* find(const std::string& name) const
        {
            const std::uint64_t hash = hashOf(name.data(), name.size());
            const auto tag = static_cast<std::uint32_t>(hash >> 32);
            for (std::size_t index = hash & mask;; index = (index + 1) & mask) {
                const Slot& slot = slots[index];
                if (slot.value == nullptr) {
                    return nullptr;
                }
                if (slot.tag == tag && holds(slot.offset, name)) {
                    return slot.value;
                }
            }
        }

    private:
        struct Slot {
            std::uint32_t tag = 0;
            std::uint32_t offset = 0;
            T* value = nullptr;
        };

        bool holds(std::uint32_t offset, const std::string& name) const
        {
            std::uint32_t size = 0;
            std::memcpy(&size, block.data() + offset, sizeof size);
            return size == name.size() && std::memcmp(block.data() + offset + sizeof size, name.data(), size) == 0;
        }

        static std::uint64_t word(const char* data)
        {
            std::uint64_t value = 0;
            std::memcpy(&value, data, sizeof value);
            return value;
        }

        static std::uint64_t mix(std::uint64_t value)
        {
            value *= 0xbf58476d1ce4e5b9u;
            return value ^ (value >> 31);
        }

        // A hash of the characters eight at a time, inline: names are short, and the library's
        // string hash, a call that takes them a byte at a time at the end, cost as much as the
        // rest of a lookup. The last word overlaps the one before when the size is no multiple
        // of eight; shorter names are read in two overlapping halves or three single bytes.
        static std::uint64_t hashOf(const char* data, std::size_t size)
        {
            std::uint64_t hash = 0x9e3779b97f4a7c15u ^ size;
            if (size >= 8) {
                for (std::size_t index = 0; index + 8 < size; index += 8) {
                    hash = mix(hash ^ word(data + index));
                }
                hash = mix(hash ^ word(data + size - 8));
            } else if (size >= 4) {
                std::uint32_t first = 0;
                std::uint32_t last = 0;
                std::memcpy(&first, data, sizeof first);
                std::memcpy(&last, data + size - 4, sizeof last);
                hash = mix(hash ^ (std::uint64_t(first) << 32 | last));
            } else if (size > 0) {
                const auto byte = [data](std::size_t index) { return std::uint64_t(static_cast<unsigned char>(data[index])); };
                hash = mix(hash ^ (byte(0) << 16 | byte(size / 2) << 8 | byte(size - 1)));
            }
            // The slot comes from the low bits and the tag from the high ones: both must depend
            // on every character.
            hash ^= hash >> 33;
            hash *= 0xff51afd7ed558ccdu;
            return hash ^ (hash >> 33);
        }

        std::vector<char> block;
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
    // because a reader may still be inside a withdrawn one. Both change only when a table is
    // published or withdrawn, and they have a cache line of their own: a miss still takes the
    // mutex, and a write to a line beside the pointer would take that line away from every
    // thread that looks up.
    alignas(64) std::atomic<const Table*> published{nullptr};
    std::vector<std::unique_ptr<const Table>> tables;
    // Fills the rest of the line: a derived class may place its members in the padding at the
    // end of a base, which would put them beside the pointer.
    char publishedLineEnd[64 - sizeof(std::atomic<const Table*>) - sizeof(std::vector<std::unique_ptr<const Table>>)]{};
};

} // namespace ferun::core
