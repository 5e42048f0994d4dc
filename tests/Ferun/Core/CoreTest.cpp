#include "Ferun/Core/BlueprintManager.h"
#include "Ferun/Core/ColorManager.h"
#include "Ferun/Core/CommandLine.h"
#include "Ferun/Core/Configuration.h"
#include "Ferun/Core/Core.h"
#include "Ferun/Core/EnvironmentManager.h"
#include "Ferun/Core/Exception.h"
#include "Ferun/Core/ExceptionHandler.h"
#include "Ferun/Core/Executable.h"
#include "Ferun/Core/Language.h"
#include "Ferun/Core/ProcessManager.h"
#include "Ferun/Core/Project.h"
#include "Ferun/Core/System.h"

#include "Support/LogCapture.h"
#include "Support/TempDirectory.h"

#include <gtest/gtest.h>

#include <clocale>

using ferun::core::Core;
using ferun::core::CoreParameters;
using ferun::core::ExceptionHandler;

namespace {

// A core as a program makes it, with its user data in a temporary documents folder and
// the working directory put back afterwards (the executable moves it to its own folder).
class CoreTest : public testing::Test {
protected:
    CoreTest() : previousDirectory(std::filesystem::current_path()), program(std::filesystem::canonical("/proc/self/exe").string())
    {
        arguments = {program.data(), option.data(), nullptr};
        environment = {variable.data(), nullptr};
        parameters.argc = 2;
        parameters.argv = arguments.data();
        parameters.envp = environment.data();
        parameters.executableName = "FaultCourier";
        parameters.companyName = "Ferunsoft";
        parameters.projectName = "Brennix";
        parameters.startCrashReporter = false;
    }
    ~CoreTest() override { std::filesystem::current_path(previousDirectory); }

    std::string failureOf(const CoreParameters& given)
    {
        testing::internal::CaptureStderr();
        std::string message;
        try {
            Core core(given);
        } catch (const ferun::core::Exception& exception) {
            message = exception.what();
        }
        testing::internal::GetCapturedStderr();
        return message;
    }

    ferun::test::TempDocuments documents;
    std::filesystem::path previousDirectory;
    std::string program;
    std::string option = "-debug";
    std::string variable = "FERUN_CORE_TEST=1";
    std::vector<char*> arguments;
    std::vector<char*> environment;
    CoreParameters parameters;
};

} // namespace

TEST_F(CoreTest, MissingArgumentsFailBeforeAnythingIsTouched)
{
    const std::string locale = std::setlocale(LC_ALL, nullptr);
    CoreParameters noArguments = parameters;
    noArguments.argc = 0;
    EXPECT_TRUE(failureOf(noArguments).ends_with(": Assertion \"coreParameters.argc > 0\" failed."));
    EXPECT_EQ(std::setlocale(LC_ALL, nullptr), locale);

    CoreParameters noVector = parameters;
    noVector.argc = 1;
    noVector.argv = nullptr;
    EXPECT_TRUE(failureOf(noVector).ends_with(": Assertion \"coreParameters.argv != nullptr\" failed."));
    EXPECT_EQ(std::filesystem::current_path(), previousDirectory);
}

TEST_F(CoreTest, CrashMessagePlaceholdersAreReplaced)
{
    {
        Core core(parameters);
        EXPECT_EQ(ExceptionHandler::getCrashMessage(), "FaultCourier has encountered a problem and needs to close.");
        EXPECT_FALSE(ExceptionHandler::getStartCrashReporter());
    }
    struct Case {
        std::string message;
        std::string expected;
    };
    const std::string userData = (documents.getPath() / "Ferunsoft" / "Brennix").string();
    const std::vector<Case> cases = {
        {"No placeholders at all.", "No placeholders at all."},
        {"$projectName and $projectName", "Brennix and Brennix"},
        {"\n\n$executableName crashed ($userDataPath)", "\n\nFaultCourier crashed (" + userData + ")"},
        {"$executableNam$e", "$executableNam$e"},
    };
    for (const Case& testCase : cases) {
        parameters.crashMessage = testCase.message;
        Core core(parameters);
        EXPECT_EQ(ExceptionHandler::getCrashMessage(), testCase.expected);
    }
}

TEST_F(CoreTest, OwnsItsServicesAndHandsOutItself)
{
    ferun::test::LogCapture capture;
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    Core core(parameters);
    const std::string console = testing::internal::GetCapturedStdout() + testing::internal::GetCapturedStderr();
    // A construction without failures writes nothing.
    EXPECT_EQ(console, "");
    EXPECT_EQ(capture.getText(), "");
    EXPECT_EQ(core.getColorManager().getCore(), &core);
    EXPECT_EQ(core.getConfiguration().getCore(), &core);
    EXPECT_EQ(core.getLanguage().getCore(), &core);
    EXPECT_EQ(core.getExecutable().getName(), "FaultCourier");
    EXPECT_EQ(core.getExecutable().getPath(), program);
    EXPECT_EQ(core.getProject().getName(), "Brennix");
    EXPECT_EQ(core.getProject().getUserDataPath(), documents.getPath() / "Ferunsoft" / "Brennix");
    EXPECT_EQ(core.getEnvironmentManager().getVariables(),
              (std::map<std::string, std::string>{{"FERUN_CORE_TEST", "1"}}));
    EXPECT_TRUE(core.getProcessManager().getAll().empty());
    EXPECT_TRUE(core.getProcessManager().isPublished());
    EXPECT_TRUE(core.getBlueprintManager().getAll().empty());
    // The executable's folder is the working directory.
    EXPECT_EQ(std::filesystem::current_path(), std::filesystem::path(program).parent_path());
}
