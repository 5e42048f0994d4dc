#include "Support/LogCapture.h"

#include "Ferun/Core/Logger.h"

#include <sstream>

namespace ferun::test {

LogCapture::LogCapture()
{
    core::logger.setLogDirectory(directory.getPath());
    core::logger.setLogFile("test.log");
}

LogCapture::~LogCapture()
{
    core::logger.setLogFile({});
}

std::string LogCapture::getText() const { return readFile(directory / "test.log"); }

std::vector<std::string> LogCapture::getLines() const { return readLogLines(directory / "test.log"); }

std::vector<std::string> readLogLines(const std::filesystem::path& file)
{
    std::vector<std::string> lines;
    std::istringstream stream(readFile(file));
    for (std::string line; std::getline(stream, line);) {
        if (line.size() > 26 && line[0] == '[' && line.compare(21, 6, " UTC] ") == 0) {
            line.erase(0, 27);
        }
        lines.push_back(line);
    }
    return lines;
}

bool LogCapture::contains(const std::string& text) const { return getText().find(text) != std::string::npos; }

} // namespace ferun::test
