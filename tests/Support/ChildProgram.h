#pragma once

#include <chrono>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace ferun::test {

// A program started by a test with its own arguments and environment; its output goes to
// files in the given folder so the test can read it afterwards.
class ChildProgram {
public:
    ChildProgram(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                 const std::map<std::string, std::string>& environmentChanges, const std::filesystem::path& outputFolder);
    ChildProgram(const ChildProgram&) = delete;
    ChildProgram& operator=(const ChildProgram&) = delete;
    // Kills the program if the test left it running.
    ~ChildProgram();

    void signal(int signalNumber) const;
    // Sends the signal to one thread of the program, by its thread id.
    void signalThread(long threadID, int signalNumber) const;
    // The exit code, or 128 + signal number when a signal ended it; -1 when it did not end in time.
    int wait(std::chrono::seconds timeout = std::chrono::seconds(120));
    std::string getOutput() const;
    std::string getErrors() const;

private:
    int processID = -1;
    bool ended = false;
    std::filesystem::path outputPath;
    std::filesystem::path errorPath;
};

// Polls until the file holds the text or the timeout passes; true when it was found.
bool waitForText(const std::filesystem::path& file, const std::string& text,
                 std::chrono::seconds timeout = std::chrono::seconds(120));

// The folder of the game's and the crash reporter's executables in this build.
std::filesystem::path getRuntimeDirectory();
// The folder of the running test program and the helper programs built beside it.
std::filesystem::path getTestProgramDirectory();

} // namespace ferun::test
