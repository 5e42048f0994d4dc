#pragma once

#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace ferun::core {

// The program's arguments, the options it declares and the options the user gave.
// Options are "--name" or "--name=value"; every argument also stays in the argument list
// for switches that other parts look for themselves.
class CommandLine {
public:
    struct Option {
        std::string description;
        bool hidden = false;
        std::string name;
        std::string valueText;
    };

    CommandLine(int argumentCount, const char* const* argumentVector);

    void addOption(const std::string& name, const std::string& valueText, const std::string& description,
                   bool hidden = false);
    void parse();
    bool isSet(const std::string& name) const;
    // The value given with the option, empty when it was given without one or not at all.
    std::string getValue(const std::string& name) const;
    void printHelp(std::ostream& output) const;

    const std::vector<std::string>& getArguments() const { return arguments; }
    // Every argument followed by one blank.
    std::string toString() const;

private:
    std::vector<std::string> arguments;
    std::map<std::string, Option> options;
    std::map<std::string, std::string> values;
};

} // namespace ferun::core
