#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace ferun::test {

// A fresh folder under the system's temporary folder, removed with everything in it.
class TempDirectory {
public:
    TempDirectory();
    TempDirectory(const TempDirectory&) = delete;
    TempDirectory& operator=(const TempDirectory&) = delete;
    ~TempDirectory();

    const std::filesystem::path& getPath() const { return path; }
    std::filesystem::path operator/(const std::filesystem::path& child) const { return path / child; }

private:
    std::filesystem::path path;
};

// Points the user's documents folder at a temporary folder for the life of the object.
class TempDocuments {
public:
    TempDocuments();
    ~TempDocuments();

    const std::filesystem::path& getPath() const { return directory.getPath(); }

private:
    TempDirectory directory;
    std::string previous;
    bool hadPrevious = false;
};

std::string readFile(const std::filesystem::path& path);
void writeFile(const std::filesystem::path& path, const std::string& content);
// Names of the files beside the target that begin with its name and ".tmp": temporaries a
// writer of the target left behind.
std::vector<std::string> temporariesBeside(const std::filesystem::path& target);

} // namespace ferun::test
