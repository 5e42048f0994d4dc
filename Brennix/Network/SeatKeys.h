#pragma once

#include <filesystem>
#include <map>
#include <string>

namespace brennix::network {

// The keys of the seats that hosts gave this machine, by host (the address and port this machine
// joined): each is kept in a file of its own in a folder of the user's data, readable by the user
// alone and written through a temporary renamed into place, so that a game that crashed or was
// killed brings its key to its next join of that host and takes its seat back. A host's keys hold
// for the game it runs: the next seat it gives replaces the key, and the end of that game (the
// host left, or sent this machine away) removes it. Without a folder (a test's machine) the keys
// last as long as the program. A key is its seat's proof: never logged.
class SeatKeys {
public:
    explicit SeatKeys(std::filesystem::path folder = {});

    void setFolder(std::filesystem::path next);
    const std::filesystem::path& getFolder() const { return folder; }

    // The key for the host ("address:port"), empty for none. A file that holds anything but a key
    // is no key.
    std::string find(const std::string& host);
    void keep(const std::string& host, const std::string& key);
    void forget(const std::string& host);

    // The file of the host's key: its name is the host's text with every character but letters,
    // digits, '.' and '-' written as "%" and two hexadecimal digits. Empty for a host text too long
    // for a file's name, whose key is kept in memory only.
    std::filesystem::path getFile(const std::string& host) const;

private:
    std::filesystem::path folder;
    // What this run knows: a host's key once read or given, an empty one once it was looked for.
    std::map<std::string, std::string> known;
};

} // namespace brennix::network
