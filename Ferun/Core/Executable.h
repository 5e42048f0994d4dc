#pragma once

#include <filesystem>
#include <string>

namespace ferun::core {

// Name and path of the running program. Constructing it makes the program's own
// directory the working directory when the program was started through a path.
class Executable {
public:
    Executable(const std::string& name, const std::filesystem::path& programPath);

    const std::string& getName() const { return name; }
    const std::filesystem::path& getPath() const { return path; }

    // The directory of the running program file as the system knows it, independent of
    // how the program was started and of the working directory.
    static std::filesystem::path getRunningProgramDirectory();

private:
    void setPath(const std::filesystem::path& programPath);

    std::string name;
    std::filesystem::path path;
};

} // namespace ferun::core
