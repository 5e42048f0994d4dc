#include "Ferun/Core/CommandLine.h"

#include <gtest/gtest.h>

#include <sstream>

using ferun::core::CommandLine;

namespace {

CommandLine makeCommandLine(std::vector<const char*> arguments)
{
    arguments.insert(arguments.begin(), "/opt/game/Brennix");
    CommandLine commandLine(static_cast<int>(arguments.size()), arguments.data());
    commandLine.addOption("help", "", "Display help and exit.");
    commandLine.addOption("simulateHighNetworkLatency", "", "Delay network processing to simulate high latency.");
    commandLine.addOption("version", "", "Display version information and exit.");
    return commandLine;
}

} // namespace

TEST(CommandLine, ParsesOnlyDeclaredDoubleDashOptions)
{
    CommandLine commandLine =
        makeCommandLine({"--", "-x", "-help", "--Help", "--=x", "--version=1", "--version=2=3", "--help=yes", "--unknown"});
    commandLine.addOption("a", "", "");
    commandLine.parse();
    EXPECT_TRUE(commandLine.isSet("help"));
    EXPECT_EQ(commandLine.getValue("help"), "yes");
    EXPECT_TRUE(commandLine.isSet("version"));
    EXPECT_EQ(commandLine.getValue("version"), "2=3");
    EXPECT_FALSE(commandLine.isSet("simulateHighNetworkLatency"));
    EXPECT_FALSE(commandLine.isSet("Help"));
    EXPECT_FALSE(commandLine.isSet("unknown"));
    EXPECT_FALSE(commandLine.isSet(""));
    EXPECT_FALSE(commandLine.isSet("a"));
    EXPECT_EQ(commandLine.getArguments().size(), 9u);
}

TEST(CommandLine, EmptyNameOnlyWhenDeclared)
{
    CommandLine commandLine = makeCommandLine({"--=x"});
    commandLine.addOption("", "", "");
    commandLine.parse();
    EXPECT_TRUE(commandLine.isSet(""));
    EXPECT_EQ(commandLine.getValue(""), "x");
}

TEST(CommandLine, ArgumentsTextEndsEachWithABlank)
{
    EXPECT_EQ(makeCommandLine({}).toString(), "");
    EXPECT_EQ(makeCommandLine({"--help", "-EpicPortal"}).toString(), "--help -EpicPortal ");
    const char* none[] = {"only"};
    EXPECT_TRUE(CommandLine(1, none).getArguments().empty());
    EXPECT_TRUE(CommandLine(0, nullptr).getArguments().empty());
}

TEST(CommandLine, HelpTextLinesUpTheDescriptions)
{
    CommandLine commandLine = makeCommandLine({});
    commandLine.addOption("port", "N", "Listen port.");
    commandLine.addOption("secret", "", "Not shown.", true);
    std::ostringstream help;
    commandLine.printHelp(help);
    EXPECT_EQ(help.str(), "Options:\n"
                          "  --help                        Display help and exit.\n"
                          "  --port=N                      Listen port.\n"
                          "  --simulateHighNetworkLatency  Delay network processing to simulate high latency.\n"
                          "  --version                     Display version information and exit.\n");
    EXPECT_EQ(help.str().find("Display help") - help.str().find("  --help"), 32u);

    const char* program[] = {"x"};
    CommandLine hiddenOnly(1, program);
    hiddenOnly.addOption("hidden", "", "x", true);
    std::ostringstream empty;
    hiddenOnly.printHelp(empty);
    EXPECT_EQ(empty.str(), "Options:\n");
}

TEST(CommandLine, RedeclaringReplacesTheOption)
{
    CommandLine commandLine = makeCommandLine({"--help"});
    commandLine.addOption("help", "", "Other text.", true);
    commandLine.parse();
    EXPECT_TRUE(commandLine.isSet("help"));
    std::ostringstream help;
    commandLine.printHelp(help);
    EXPECT_EQ(help.str().find("--help"), std::string::npos);
}
