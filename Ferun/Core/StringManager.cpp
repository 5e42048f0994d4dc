#include "Ferun/Core/StringManager.h"

#include "Ferun/Core/Exception.h"
#include "Ferun/Core/LexicalCast.h"
#include "Ferun/Core/Logger.h"
#include "Ferun/Core/XMLFile.h"

#include <boost/property_tree/ptree.hpp>

#include <map>
#include <memory>
#include <mutex>
#include <string_view>
#include <unordered_map>

namespace ferun::core {

namespace {

constexpr std::string_view referenceOpening = "<string name='";
constexpr std::string_view referenceClosing = "'/>";

} // namespace

StringManager::StringManager(Core* core, std::string name) : core(core), name(std::move(name)) {}

StringManager::~StringManager() = default;

void StringManager::set(const std::string& key, const std::string& value)
{
    insert(key, std::make_unique<std::string>(value));
}

void StringManager::set(const std::string& key, const char* value)
{
    set(key, std::string(value));
}

void StringManager::setInt(const std::string& key, int value)
{
    set(key, toString(value));
}

void StringManager::setDouble(const std::string& key, double value)
{
    set(key, toString(value));
}

void StringManager::setBool(const std::string& key, bool value)
{
    set(key, value ? "1" : "0");
}

bool StringManager::getBool(const std::string& key) const
{
    return toBool(get(key, true));
}

double StringManager::getDouble(const std::string& key) const
{
    return toDouble(get(key, true));
}

float StringManager::getFloat(const std::string& key) const
{
    return toFloat(get(key, true));
}

int StringManager::getInt(const std::string& key) const
{
    return toInt(get(key, true), 10);
}

unsigned int StringManager::getUnsignedInt(const std::string& key) const
{
    return toUnsignedInt(get(key, true), 10);
}

void StringManager::setFromFile(const std::filesystem::path& path, bool prefix)
{
    try {
        readNamedValues(path, name, "entry", prefix, [this](const std::string& key, const std::string& value) {
            // The first text read or set for a key wins.
            if (find(key) == nullptr) {
                set(key, value);
            }
        });
    } catch (const std::exception& exception) {
        FERUN_LOG_WARNING("Error setting from file: \"" + path.string() + "\": " + exception.what());
    }
}

void StringManager::setFromDirectory(const std::filesystem::path& path)
{
    if (!std::filesystem::is_directory(path)) {
        return;
    }
    for (const auto& entry : std::filesystem::directory_iterator(path)) {
        if (entry.path().extension() == ".xml") {
            setFromFile(entry.path(), true);
        }
    }
}

void StringManager::writeToFile(const std::filesystem::path& path) const
{
    if (path.empty()) {
        return;
    }
    try {
        // The lock spans building and writing: two saves of one table never interleave on the
        // temporary file, and no value changes under the copy.
        std::lock_guard<std::mutex> lock(mutex);
        std::map<std::string, const std::string*> sorted;
        for (const auto& [key, value] : entries) {
            sorted.emplace(key, value.get());
        }
        boost::property_tree::ptree root;
        for (const auto& [key, value] : sorted) {
            boost::property_tree::ptree& entry = root.add_child("entry", boost::property_tree::ptree());
            entry.put("<xmlattr>.name", key);
            entry.put("<xmlattr>.value", *value);
        }
        boost::property_tree::ptree tree;
        tree.add_child(name, root);
        writeXMLFile(path, tree);
    } catch (const std::exception& exception) {
        FERUN_LOG_WARNING("Error writing to file: \"" + path.string() + "\": " + exception.what());
    }
}

bool StringManager::resolveReferences(std::string& text, std::size_t position) const
{
    std::size_t start = text.find(referenceOpening, position);
    if (start == std::string::npos) {
        return false;
    }
    // The pass builds a new text instead of replacing in place, so a text full of references
    // costs one copy rather than one copy per reference.
    std::string result(text, 0, start);
    std::size_t done = start;
    while (start != std::string::npos) {
        const std::size_t keyStart = start + referenceOpening.size();
        const std::size_t end = text.find(referenceClosing, keyStart);
        if (end == std::string::npos) {
            FERUN_THROW("Expected closing '/> in \"" + result + text.substr(done) + "\".");
        }
        const std::string key = text.substr(keyStart, end - keyStart);
        const std::string& value = get(key, true);
        const std::size_t after = end + referenceClosing.size();
        if (result.size() + value.size() + (text.size() - after) > maxResolvedLength) {
            FERUN_THROW("Text exceeds " + toString(static_cast<unsigned long long>(maxResolvedLength)) +
                        " bytes while resolving the reference to \"" + key + "\".");
        }
        result += value;
        done = after;
        start = text.find(referenceOpening, done);
        result.append(text, done, (start == std::string::npos ? text.size() : start) - done);
        done = start == std::string::npos ? text.size() : start;
    }
    text.swap(result);
    return true;
}

void StringManager::copyFrom(const StringManager& source)
{
    FERUN_ASSERT(&source != this);
    std::scoped_lock lock(mutex, source.mutex);
    withdraw();
    entries.clear();
    list.clear();
    std::unordered_map<const std::string*, std::string*> copies;
    copies.reserve(source.entries.size());
    entries.reserve(source.entries.size());
    for (const auto& [key, value] : source.entries) {
        auto copy = std::make_unique<std::string>(*value);
        copies.emplace(value.get(), copy.get());
        entries.emplace(key, std::move(copy));
    }
    list.reserve(source.list.size());
    for (const std::string* value : source.list) {
        list.push_back(copies.at(value));
    }
    fallbackName = source.fallbackName;
    missingNames = source.missingNames;
}

void StringManager::resolveReferences()
{
    for (std::string* value : getAll()) {
        unsigned depth = 0;
        while (resolveReferences(*value, 0)) {
            if (++depth > maxResolveDepth) {
                FERUN_THROW("Depth counter exceeded maximum while resolving \"" + *value + "\".");
            }
        }
    }
}

} // namespace ferun::core
