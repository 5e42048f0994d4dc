#include "Ferun/Core/Configuration.h"

#include "Ferun/Core/LexicalCast.h"
#include "Ferun/Core/Logger.h"
#include "Ferun/Core/SecretMasker.h"

#include <map>
#include <utility>
#include <vector>

namespace ferun::core {

namespace {

using Span = std::pair<std::size_t, std::size_t>;

// The entries of a list text as [begin, end) spans. An entry that begins with a double quote
// runs to the next quote that no backslash escapes (commas inside it belong to it); any other
// entry runs to the next comma. An empty text is an empty list.
std::vector<Span> splitList(const std::string& list)
{
    std::vector<Span> spans;
    if (list.empty()) {
        return spans;
    }
    std::size_t begin = 0;
    while (true) {
        std::size_t position = begin;
        if (position < list.size() && list[position] == '"') {
            ++position;
            while (position < list.size()) {
                if (list[position] == '\\' && position + 1 < list.size() && list[position + 1] == '"') {
                    position += 2;
                } else if (list[position++] == '"') {
                    break;
                }
            }
        }
        const std::size_t end = std::min(list.find(',', position), list.size());
        spans.emplace_back(begin, end);
        if (end == list.size()) {
            return spans;
        }
        begin = end + 1;
    }
}

// The span of the entry equal to the escaped text, or npos in first.
Span findEntry(const std::string& list, const std::string& escaped)
{
    for (const Span& span : splitList(list)) {
        if (list.compare(span.first, span.second - span.first, escaped) == 0) {
            return span;
        }
    }
    return {std::string::npos, std::string::npos};
}

} // namespace

Configuration::~Configuration() = default;

void Configuration::setDirectory(const std::filesystem::path& path)
{
    directory = path;
    try {
        std::filesystem::create_directories(directory);
    } catch (const std::filesystem::filesystem_error& error) {
        FERUN_LOG_WARNING(error.what());
    }
}

void Configuration::setFileName(const std::filesystem::path& path)
{
    fileName = path;
}

void Configuration::load()
{
    setFromFile(getPath(), false);
}

void Configuration::save()
{
    writeToFile(getPath());
}

void Configuration::addToList(const std::string& key, const std::string& value)
{
    const std::string escaped = escapeQuotes(value);
    {
        std::lock_guard<std::mutex> lock(mutex);
        const auto entry = entries.find(key);
        if (entry != entries.end()) {
            std::string& list = *entry->second;
            if (list.empty()) {
                list = escaped;
            } else if (findEntry(list, escaped).first == std::string::npos) {
                list += ',';
                list += escaped;
            }
            return;
        }
    }
    set(key, escaped);
}

std::string* Configuration::findInList(const std::string& key, const std::string& value)
{
    const std::string escaped = escapeQuotes(value);
    std::lock_guard<std::mutex> lock(mutex);
    const auto entry = entries.find(key);
    if (entry == entries.end() || findEntry(*entry->second, escaped).first == std::string::npos) {
        return nullptr;
    }
    return entry->second.get();
}

void Configuration::removeFromList(const std::string& key, const std::string& value)
{
    const std::string escaped = escapeQuotes(value);
    std::lock_guard<std::mutex> lock(mutex);
    const auto entry = entries.find(key);
    if (entry == entries.end()) {
        return;
    }
    std::string& list = *entry->second;
    const Span span = findEntry(list, escaped);
    if (span.first == std::string::npos) {
        return;
    }
    if (span.first == 0) {
        // The entry and the comma after it, or the whole text for the only entry.
        list.erase(0, span.second + 1);
    } else {
        // The comma before the entry and the entry.
        list.erase(span.first - 1, span.second - span.first + 1);
    }
}

void Configuration::logEntries() const
{
    std::map<std::string, std::string> sorted;
    {
        std::lock_guard<std::mutex> lock(mutex);
        for (const auto& [key, value] : entries) {
            sorted.emplace(key, *value);
        }
    }
    for (const auto& [key, value] : sorted) {
        logger.log(key + ": " + SecretMasker::maskValue(key, value));
    }
}

} // namespace ferun::core
