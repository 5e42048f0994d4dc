#pragma once

#include <map>
#include <string>

namespace ferun::core {

// The process environment as the program started with it, followed through every change
// made with set().
class EnvironmentManager {
public:
    explicit EnvironmentManager(const char* const* environment);

    // Writes every variable to the log; values of secret-looking names are masked.
    void log() const;
    void set(const std::string& name, const std::string& value);

    const std::map<std::string, std::string>& getVariables() const { return variables; }

private:
    std::map<std::string, std::string> variables;
};

} // namespace ferun::core
