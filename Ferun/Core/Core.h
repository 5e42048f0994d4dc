#pragma once

#include "Ferun/Core/CoreParameters.h"

#include <memory>

namespace ferun::core {

class BlueprintManager;
class ColorManager;
class CommandLine;
class Configuration;
class EnvironmentManager;
class Executable;
class Language;
class ProcessManager;
class Project;
class System;

// The first engine object a program creates and the last it destroys. It prepares the
// process (locale, working directory, crash handling), establishes who the program is and
// where its user data lives, and owns the core services. The colour manager, the
// configuration and the language keep a pointer to it, so it never moves.
class Core {
public:
    explicit Core(const CoreParameters& coreParameters);
    Core(const Core&) = delete;
    Core& operator=(const Core&) = delete;
    ~Core();

    CommandLine& getCommandLine() const { return *commandLine; }
    BlueprintManager& getBlueprintManager() const { return *blueprintManager; }
    EnvironmentManager& getEnvironmentManager() const { return *environmentManager; }
    ColorManager& getColorManager() const { return *colorManager; }
    Configuration& getConfiguration() const { return *configuration; }
    Executable& getExecutable() const { return *executable; }
    Language& getLanguage() const { return *language; }
    ProcessManager& getProcessManager() const { return *processManager; }
    Project& getProject() const { return *project; }
    System& getSystem() const { return *system; }

    // Switches the process to a UTF-8 locale whose numbers keep the full stop.
    static void setUTF8Locale();

private:
    // Destroyed in reverse order: system first, command line last.
    std::unique_ptr<CommandLine> commandLine;
    std::unique_ptr<BlueprintManager> blueprintManager;
    std::unique_ptr<EnvironmentManager> environmentManager;
    std::unique_ptr<ColorManager> colorManager;
    std::unique_ptr<Configuration> configuration;
    std::unique_ptr<Executable> executable;
    std::unique_ptr<Language> language;
    std::unique_ptr<ProcessManager> processManager;
    std::unique_ptr<Project> project;
    std::unique_ptr<System> system;
};

} // namespace ferun::core
