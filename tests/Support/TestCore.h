#pragma once

#include "Ferun/Core/Core.h"
#include "Ferun/Core/CoreParameters.h"

#include "Support/TempDirectory.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace ferun::test {

// An engine core of the game, made from a command line and an environment, its user data in
// a temporary documents folder and no crash reporter.
class TestCore {
public:
    explicit TestCore(std::vector<std::string> arguments = {}, std::vector<std::string> environment = {})
        : texts(std::move(arguments)), environmentTexts(std::move(environment))
    {
        program = std::filesystem::read_symlink("/proc/self/exe").string();
        argv.push_back(program.data());
        for (std::string& argument : texts) {
            argv.push_back(argument.data());
        }
        argv.push_back(nullptr);
        for (std::string& variable : environmentTexts) {
            envp.push_back(variable.data());
        }
        envp.push_back(nullptr);
        ferun::core::CoreParameters parameters;
        parameters.argc = static_cast<int>(argv.size() - 1);
        parameters.argv = argv.data();
        parameters.envp = envp.data();
        parameters.executableName = "Brennix";
        parameters.projectName = "Brennix";
        parameters.startCrashReporter = false;
        core = std::make_unique<ferun::core::Core>(parameters);
    }

    ferun::core::Core& get() { return *core; }

private:
    TempDocuments documents;
    std::string program;
    std::vector<std::string> texts;
    std::vector<std::string> environmentTexts;
    std::vector<char*> argv;
    std::vector<char*> envp;
    std::unique_ptr<ferun::core::Core> core;
};

} // namespace ferun::test
