#pragma once

#include "Ferun/Core/StringManager.h"

#include <filesystem>
#include <string>

namespace ferun::core {

// The user's settings: a string table with a file on disk, keys of the form "Section/Name".
// Some keys hold lists ("Mods/Installed"): entries in escapeQuotes form joined by commas.
class Configuration : public StringManager {
public:
    using StringManager::StringManager;
    ~Configuration() override;

    // Stores the folder and creates it with its parents; a failure is only logged, and a later
    // save then logs its own warning.
    void setDirectory(const std::filesystem::path& path);
    void setFileName(const std::filesystem::path& path);
    const std::filesystem::path& getDirectory() const { return directory; }
    const std::filesystem::path& getFileName() const { return fileName; }
    std::filesystem::path getPath() const { return directory / fileName; }

    // Reads the file without overwriting values already set.
    void load();
    // Writes the file through a temporary file beside it, renamed into place.
    void save();

    // List values compare whole entries: "Foo" is not in "FooBar,Baz".
    void addToList(const std::string& key, const std::string& value);
    // The stored list text if it holds the entry, else null.
    std::string* findInList(const std::string& key, const std::string& value);
    void removeFromList(const std::string& key, const std::string& value);

    // Logs every setting as "key: value", keys in byte order.
    void logEntries() const;

private:
    std::filesystem::path directory;
    std::filesystem::path fileName;
};

} // namespace ferun::core
