#include "Support/ArgumentRecord.h"

#include "Support/TempDirectory.h"

#include "Ferun/Core/Executable.h"

#include <chrono>
#include <cstdlib>
#include <sstream>
#include <thread>

namespace ferun::test {

std::filesystem::path getArgumentRecorderPath()
{
    return core::Executable::getRunningProgramDirectory() / "FaultCourier";
}

ScopedEnvironment::ScopedEnvironment(std::string name, const std::string& value) : name(std::move(name))
{
    if (const char* old = std::getenv(this->name.c_str())) {
        previous = old;
        hadPrevious = true;
    }
    ::setenv(this->name.c_str(), value.c_str(), 1);
}

ScopedEnvironment::~ScopedEnvironment()
{
    if (hadPrevious) {
        ::setenv(name.c_str(), previous.c_str(), 1);
    } else {
        ::unsetenv(name.c_str());
    }
}

std::vector<std::string> waitForArgumentRecord(const std::filesystem::path& record)
{
    // Not a timing assertion: the bound only keeps a broken start from hanging the test.
    for (int attempt = 0; attempt < 600 && !std::filesystem::exists(record); ++attempt) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    std::vector<std::string> lines;
    if (!std::filesystem::exists(record)) {
        return lines;
    }
    std::istringstream stream(readFile(record));
    for (std::string line; std::getline(stream, line);) {
        lines.push_back(line);
    }
    return lines;
}

} // namespace ferun::test
