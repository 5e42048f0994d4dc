#pragma once

#include "Support/TempDirectory.h"

#include <string>
#include <vector>

namespace ferun::test {

// Sends the logger's file to a temporary folder for the life of the object, so a test can
// read back exactly the lines it caused. The previous file setting is restored afterwards.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();

    // The whole file written so far.
    std::string getText() const;
    // Lines with their "[timestamp] " prefix removed where they have one.
    std::vector<std::string> getLines() const;
    bool contains(const std::string& text) const;

private:
    TempDirectory directory;
};

// The lines of a log file with their "[timestamp] " prefix removed where they have one.
std::vector<std::string> readLogLines(const std::filesystem::path& file);

} // namespace ferun::test
