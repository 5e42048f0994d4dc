#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace ferun::core {

// The file behind a resource: its path, its lower-cased extension and the write time seen
// when it was last read, by which a changed file is noticed.
class File {
public:
    // Stores the path; a non-empty one also sets the extension and reads the write time
    // (throwing std::filesystem::filesystem_error when the file cannot be queried).
    void setPath(const std::filesystem::path& next);
    // Gives the path another extension, for converters that write the file anew.
    void setExtension(const std::string& next);
    // True when the file's write time differs from the one last read (newer or older).
    bool isModified() const;
    void updateLastWriteTime();
    // Records a write time the caller read from the open file (the one it loaded from).
    void setLastWriteTime(std::int64_t time) { lastWriteTime = time; }

    const std::filesystem::path& getPath() const { return path; }
    const std::string& getExtension() const { return extension; }
    std::int64_t getLastWriteTime() const { return lastWriteTime; }

private:
    std::string extension;
    std::int64_t lastWriteTime = 0;
    std::filesystem::path path;
};

} // namespace ferun::core
