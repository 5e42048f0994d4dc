#pragma once

#include "Ferun/Core/StringManager.h"

#include <atomic>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ferun::core {

// The user's settings: a string table with a file on disk, keys of the form "Section/Name".
// Some keys hold lists ("Mods/Installed"): entries in escapeQuotes form joined by commas.
//
// The file is shared: the game and the crash reporter both write it. Every write takes an
// advisory lock on the configuration folder, goes to a temporary file beside the real one
// and is renamed into place; a symbolic link is written through to its target.
class Configuration : public StringManager {
public:
    using Values = std::vector<std::pair<std::string, std::string>>;

    using StringManager::StringManager;
    ~Configuration() override;

    // Stores the folder and creates it with its parents; a failure is only logged, and a later
    // save then logs its own warning.
    void setDirectory(const std::filesystem::path& path);
    void setFileName(const std::filesystem::path& path);
    const std::filesystem::path& getDirectory() const { return directory; }
    const std::filesystem::path& getFileName() const { return fileName; }
    std::filesystem::path getPath() const { return directory / fileName; }

    // Reads the file without overwriting values already set, after removing temporary files
    // that an interrupted save left behind. Nothing the user set is ever lost to a bad file:
    // - an entry without a name or a value is skipped with a warning, every other is read;
    // - a file that cannot be parsed, or is too large to be ours, is moved aside (its name
    //   gets the time) with a warning naming both files, so that the next save writes the
    //   defaults to a fresh file;
    // - a file the program may not read, or that is not a regular file, is left as it is,
    //   and saves are refused (with a warning) until a later load succeeds.
    void load();
    // Writes the whole table.
    void save();
    // Stores the values and writes them into the file as it is on disk now, leaving every
    // other entry as the file has it: a program that only owns a few keys (the crash
    // reporter, the crash path) never undoes newer changes of another one.
    void saveValues(const Values& values);

    // For the crash path, which may run on a thread that holds the table's lock or was stopped
    // inside the allocator: the two calls below take nothing from the heap (their memory comes
    // straight from the system and is never given back, the process is ending) and wait only
    // briefly for a lock, never for one the failing thread holds.
    //
    // The values of the keys, or none where a key is missing, read under the table's lock if
    // it comes free within a short wait, otherwise from the file as last saved. The keys are
    // made beforehand; the views stay valid until the process ends. False when neither the
    // table nor the file could be read.
    bool getValuesOnCrashPath(std::span<const std::string> keys,
                              std::span<std::optional<std::string_view>> values) const;
    // saveValues for the crash path: each value replaces its key's value in the file as it is
    // on disk (or joins it as a new entry), every other byte of the file stays, and the file
    // is replaced by the same atomic write as every save. The table is left as it is. Null on
    // success, else why nothing was written.
    const char* saveValuesOnCrashPath(std::span<const std::pair<std::string_view, std::string_view>> values);
    // The most keys one crash-path call reads or writes.
    static constexpr std::size_t maxCrashPathKeys = 8;

    // A copy of every key and its stored value, sorted by key, taken under the table's lock:
    // for a reader on another thread, which must never walk the live table.
    std::map<std::string, std::string> getSortedCopy() const;

    // List values compare whole entries: "Foo" is not in "FooBar,Baz".
    void addToList(const std::string& key, const std::string& value);
    // The stored list text if it holds the entry, else null.
    std::string* findInList(const std::string& key, const std::string& value);
    void removeFromList(const std::string& key, const std::string& value);
    // The entries of a list text, each as stored (in escapeQuotes form).
    static std::vector<std::string_view> getListEntries(std::string_view list);

    // Logs every setting as "key: value", keys in byte order.
    void logEntries() const;

    // Called by save while it holds the table's lock and the file lock, before it writes:
    // tests stop a program there to crash it at the worst moment. Null by default.
    static void setSaveHook(void (*hook)());

private:
    void updatePathText();

    std::filesystem::path directory;
    std::filesystem::path fileName;
    // The file's path as one text, made whenever the folder or the name changes, so that the
    // crash path finds it without building it.
    std::string pathText;
    // Serialises this table's saves, so that two threads never interleave on the file.
    std::mutex saveMutex;
    // False while the file on disk could not be read and must be kept as it is.
    std::atomic<bool> writable{true};
};

} // namespace ferun::core
