#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace ferun::test {

// The stand-in program (tests/Support/Programs/ArgumentRecorder.cpp), built beside the
// test programs under the crash reporter's name.
std::filesystem::path getArgumentRecorderPath();

// Sets an environment variable for the life of the object and restores the old value.
class ScopedEnvironment {
public:
    ScopedEnvironment(std::string name, const std::string& value);
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;
    ~ScopedEnvironment();

private:
    std::string name;
    std::string previous;
    bool hadPrevious = false;
};

// Waits until the stand-in has written its record (its working directory, then one line
// per argument) and returns the lines; empty when none appeared within a generous bound.
std::vector<std::string> waitForArgumentRecord(const std::filesystem::path& record);

} // namespace ferun::test
