#pragma once

#include "Ferun/Core/DataManager.h"

#include <cstddef>
#include <filesystem>
#include <string>

namespace ferun::core {

class Core;

// A named table of texts keyed by text, read from and written to XML files of name/value
// entries. Reading never overwrites a key, so the order in which files are read decides which
// text wins. Values may refer to other keys with "<string name='key'/>".
class StringManager : public DataManager<std::string> {
public:
    // A resolved text longer than this is refused. References can nest ten deep, so a few
    // entries that each refer to the previous one twice would otherwise reach 2^10 times their
    // size per level (a 1 KiB text becomes gigabytes); the longest real text, a help page, is
    // below 64 KiB, and 1 MiB = 2^20 bytes leaves a factor of 16.
    static constexpr std::size_t maxResolvedLength = std::size_t(1) << 20;
    // Passes that replace something before a value counts as nested too deep (or cyclic).
    static constexpr unsigned maxResolveDepth = 10;

    // The name is the root element of the table's files. The core may be null for a table
    // that no core owns (tools and tests).
    StringManager(Core* core, std::string name);
    ~StringManager() override;

    void set(const std::string& key, const std::string& value);
    void set(const std::string& key, const char* value);
    void setInt(const std::string& key, int value);
    void setDouble(const std::string& key, double value);
    void setBool(const std::string& key, bool value);

    bool getBool(const std::string& key) const;
    double getDouble(const std::string& key) const;
    float getFloat(const std::string& key) const;
    int getInt(const std::string& key) const;
    unsigned int getUnsignedInt(const std::string& key) const;

    // Reads one file. With prefix set, keys are prefixed with the file's stem and a slash
    // ("Messages.xml" gives "Messages/Title"). Errors in the file are logged, not thrown.
    void setFromFile(const std::filesystem::path& path, bool prefix);
    // Reads every ".xml" file directly in the folder, with the prefix.
    void setFromDirectory(const std::filesystem::path& path);
    // Writes the table sorted by key. Errors are logged, not thrown.
    void writeToFile(const std::filesystem::path& path) const;

    // Replaces every text, the fallback and the record of missing names with a copy of the
    // source's: a program that makes many short-lived tables of the same files (the world
    // tests) reads them once. The copy is not published and keeps this table's name and core.
    void copyFrom(const StringManager& source);

    // Resolves the references of every value until none is left.
    void resolveReferences();
    // Replaces the references in text from position on by the texts they name, once (a
    // reference inside an inserted text is left for the next pass); true if any was replaced.
    bool resolveReferences(std::string& text, std::size_t position) const;

    Core* getCore() const { return core; }
    const std::string& getName() const { return name; }

private:
    Core* core;
    std::string name;
};

} // namespace ferun::core
