#include "Ferun/Core/CommandLine.h"

#include <algorithm>

namespace ferun::core {

CommandLine::CommandLine(int argumentCount, const char* const* argumentVector)
{
    for (int index = 1; index < argumentCount; ++index) {
        arguments.emplace_back(argumentVector[index] != nullptr ? argumentVector[index] : "");
    }
}

void CommandLine::addOption(const std::string& name, const std::string& valueText, const std::string& description,
                            bool hidden)
{
    options[name] = Option{description, hidden, name, valueText};
}

void CommandLine::parse()
{
    for (const std::string& argument : arguments) {
        if (argument.size() < 3 || argument.compare(0, 2, "--") != 0) {
            continue;
        }
        const std::string rest = argument.substr(2);
        const std::size_t equals = rest.find('=');
        const std::string name = equals == std::string::npos ? rest : rest.substr(0, equals);
        const std::string value = equals == std::string::npos ? std::string() : rest.substr(equals + 1);
        if (options.find(name) == options.end()) {
            continue;
        }
        values[name] = value;
    }
}

bool CommandLine::isSet(const std::string& name) const { return values.find(name) != values.end(); }

std::string CommandLine::getValue(const std::string& name) const
{
    const auto found = values.find(name);
    return found == values.end() ? std::string() : found->second;
}

void CommandLine::printHelp(std::ostream& output) const
{
    const auto optionText = [](const Option& option) {
        std::string text = "  --" + option.name;
        if (!option.valueText.empty()) {
            text += "=" + option.valueText;
        }
        return text;
    };
    std::size_t width = 0;
    for (const auto& [name, option] : options) {
        if (!option.hidden) {
            width = std::max(width, optionText(option).size());
        }
    }
    output << "Options:" << std::endl;
    for (const auto& [name, option] : options) {
        if (option.hidden) {
            continue;
        }
        std::string line = optionText(option);
        line.resize(width + 2, ' ');
        output << line << option.description << std::endl;
    }
}

std::string CommandLine::toString() const
{
    std::string text;
    for (const std::string& argument : arguments) {
        text += argument;
        text += ' ';
    }
    return text;
}

} // namespace ferun::core
