#include "Support/ChildProgram.h"

#include "Support/TempDirectory.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace ferun::test {

ChildProgram::ChildProgram(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                           const std::map<std::string, std::string>& environmentChanges,
                           const std::filesystem::path& outputFolder)
    : outputPath(outputFolder / "stdout.txt"), errorPath(outputFolder / "stderr.txt")
{
    std::map<std::string, std::string> environment;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string text(*entry);
        const std::size_t equals = text.find('=');
        if (equals != std::string::npos) {
            environment.emplace(text.substr(0, equals), text.substr(equals + 1));
        }
    }
    for (const auto& [name, value] : environmentChanges) {
        environment[name] = value;
    }
    std::vector<std::string> environmentTexts;
    for (const auto& [name, value] : environment) {
        environmentTexts.push_back(name + "=" + value);
    }
    std::vector<char*> environmentPointers;
    for (std::string& text : environmentTexts) {
        environmentPointers.push_back(text.data());
    }
    environmentPointers.push_back(nullptr);

    std::vector<std::string> argumentTexts{program.string()};
    argumentTexts.insert(argumentTexts.end(), arguments.begin(), arguments.end());
    std::vector<char*> argumentPointers;
    for (std::string& text : argumentTexts) {
        argumentPointers.push_back(text.data());
    }
    argumentPointers.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, errorPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = -1;
    const int result = posix_spawn(&pid, program.c_str(), &actions, nullptr, argumentPointers.data(),
                                   environmentPointers.data());
    posix_spawn_file_actions_destroy(&actions);
    if (result != 0) {
        throw std::runtime_error("Could not start " + program.string());
    }
    processID = pid;
}

ChildProgram::~ChildProgram()
{
    if (!ended && processID > 0) {
        kill(processID, SIGKILL);
        waitpid(processID, nullptr, 0);
    }
}

void ChildProgram::signal(int signalNumber) const { kill(processID, signalNumber); }

void ChildProgram::signalThread(long threadID, int signalNumber) const
{
    ::syscall(SYS_tgkill, processID, threadID, signalNumber);
}

int ChildProgram::wait(std::chrono::seconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (true) {
        int status = 0;
        const pid_t result = waitpid(processID, &status, WNOHANG);
        if (result == processID) {
            ended = true;
            if (WIFEXITED(status)) {
                return WEXITSTATUS(status);
            }
            return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : -1;
        }
        if (std::chrono::steady_clock::now() > deadline) {
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

std::string ChildProgram::getOutput() const { return readFile(outputPath); }

std::string ChildProgram::getErrors() const { return readFile(errorPath); }

bool waitForText(const std::filesystem::path& file, const std::string& text, std::chrono::seconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < deadline) {
        if (readFile(file).find(text) != std::string::npos) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

std::filesystem::path getRuntimeDirectory()
{
    return FERUN_RUNTIME_DIRECTORY;
}

std::filesystem::path getTestProgramDirectory()
{
    return std::filesystem::read_symlink("/proc/self/exe").parent_path();
}

} // namespace ferun::test
