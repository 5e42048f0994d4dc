#include "Ferun/Core/Core.h"
#include "Ferun/Core/EnvironmentManager.h"
#include "Ferun/Core/Exception.h"
#include "Ferun/Core/Executable.h"
#include "Ferun/Core/LexicalCast.h"
#include "Ferun/Core/Project.h"
#include "Ferun/Core/SecretMasker.h"

#include "Support/LogCapture.h"
#include "Support/TempDirectory.h"

#include <gtest/gtest.h>

#include <clocale>
#include <map>
#include <cstdio>
#include <cstdlib>
#include <sstream>

using namespace ferun::core;
using ferun::test::LogCapture;
using ferun::test::TempDirectory;
using ferun::test::TempDocuments;

namespace {

// Restores the working directory that a test changes.
class WorkingDirectoryGuard {
public:
    ~WorkingDirectoryGuard() { std::filesystem::current_path(saved); }

private:
    std::filesystem::path saved = std::filesystem::current_path();
};

} // namespace

TEST(Executable, ProgramDirectoryBecomesTheWorkingDirectory)
{
    WorkingDirectoryGuard guard;
    TempDirectory directory;
    std::filesystem::create_directories(directory / "bin");
    std::filesystem::current_path(directory.getPath());

    const Executable relative("Brennix", "bin/Brennix");
    EXPECT_EQ(std::filesystem::current_path(), directory / "bin");
    EXPECT_EQ(relative.getPath(), directory / "bin" / "Brennix");
    EXPECT_EQ(relative.getName(), "Brennix");

    // Started through the search path: the working directory stays.
    const Executable bare("Brennix", "Brennix");
    EXPECT_EQ(std::filesystem::current_path(), directory / "bin");
    EXPECT_EQ(bare.getPath(), directory / "bin" / "Brennix");

    EXPECT_THROW(Executable("Brennix", directory / "missing" / "Brennix"), std::filesystem::filesystem_error);
}

TEST(Executable, EmptyNameFailsTheAssertion)
{
    testing::internal::CaptureStderr();
    try {
        Executable("", "x");
        FAIL();
    } catch (const Exception& exception) {
        EXPECT_TRUE(std::string(exception.what()).ends_with("Assertion \"!name.empty()\" failed.")) << exception.what();
    }
    testing::internal::GetCapturedStderr();
}

TEST(Executable, RunningProgramDirectoryIgnoresTheWorkingDirectory)
{
    WorkingDirectoryGuard guard;
    TempDirectory directory;
    const std::filesystem::path before = Executable::getRunningProgramDirectory();
    std::filesystem::current_path(directory.getPath());
    EXPECT_EQ(Executable::getRunningProgramDirectory(), before);
    EXPECT_NE(before, directory.getPath());
}

TEST(Project, UserDataPathLiesUnderTheDocumentsFolder)
{
    TempDocuments documents;
    const Project project("Brennix", "Ferun");
    EXPECT_EQ(project.getDocumentsPath(), documents.getPath());
    EXPECT_EQ(project.getUserDataPath(), documents.getPath() / "Ferun" / "Brennix");
    EXPECT_FALSE(std::filesystem::exists(project.getUserDataPath()));

    const Project noCompany("Brennix", "");
    EXPECT_EQ(noCompany.getUserDataPath().lexically_normal(), documents.getPath() / "Brennix");
}

TEST(Project, DocumentsFolderIsCreatedOrFailsWithTheSystemText)
{
    TempDirectory directory;
    const char* previous = std::getenv("XDG_DOCUMENTS_DIR");
    const std::string saved = previous != nullptr ? previous : "";

    setenv("XDG_DOCUMENTS_DIR", (directory / "new" / "Documents").c_str(), 1);
    EXPECT_EQ(Project("Brennix", "").getDocumentsPath(), directory / "new" / "Documents");
    EXPECT_TRUE(std::filesystem::is_directory(directory / "new" / "Documents"));

    ferun::test::writeFile(directory / "file", "x");
    setenv("XDG_DOCUMENTS_DIR", (directory / "file" / "Documents").c_str(), 1);
    testing::internal::CaptureStderr();
    try {
        Project("Brennix", "");
        ADD_FAILURE();
    } catch (const Exception& exception) {
        const std::string message = exception.what();
        EXPECT_NE(message.find("Not a directory"), std::string::npos) << message;
        EXPECT_NE(message.find("documents folder \"" + (directory / "file" / "Documents").string() + "\""),
                  std::string::npos)
            << message;
        EXPECT_EQ(message.find("Assertion"), std::string::npos);
    }
    testing::internal::GetCapturedStderr();

    if (previous != nullptr) {
        setenv("XDG_DOCUMENTS_DIR", saved.c_str(), 1);
    } else {
        unsetenv("XDG_DOCUMENTS_DIR");
    }
}

TEST(EnvironmentManager, FirstElementWinsAndSetReplaces)
{
    LogCapture capture;
    testing::internal::CaptureStdout();
    const char* block[] = {"FERUN_TEST_A=1", "FERUN_TEST_A=2", "FERUN_TEST_EMPTY=", "=weird=value", nullptr};
    EnvironmentManager environment(block);
    EXPECT_EQ(environment.getVariables().at("FERUN_TEST_A"), "1");
    EXPECT_EQ(environment.getVariables().at("FERUN_TEST_EMPTY"), "");
    EXPECT_EQ(environment.getVariables().at(""), "weird=value");

    environment.set("FERUN_TEST_A", "3");
    EXPECT_EQ(environment.getVariables().at("FERUN_TEST_A"), "3");
    EXPECT_STREQ(std::getenv("FERUN_TEST_A"), "3");
    environment.log();
    testing::internal::GetCapturedStdout();
    unsetenv("FERUN_TEST_A");

    EXPECT_EQ(capture.getLines(), (std::vector<std::string>{"Set environment variable: FERUN_TEST_A=3",
                                                            "Logging environment variables ...", "=weird=value",
                                                            "FERUN_TEST_A=3", "FERUN_TEST_EMPTY=",
                                                            "Logged environment variables."}));
}

TEST(EnvironmentManager, NullBlockAndMalformedElement)
{
    LogCapture capture;
    testing::internal::CaptureStdout();
    EnvironmentManager(nullptr).log();
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(capture.getLines(),
              (std::vector<std::string>{"Logging environment variables ...", "Logged environment variables."}));

    // Whoever starts the program may pass an entry that is no variable: it is skipped with a
    // warning that does not show it (it may be a secret), and the program starts.
    testing::internal::CaptureStderr();
    const char* block[] = {"A=1", "NO_EQUALS_SIGN_hunter2", "B=2", nullptr};
    const EnvironmentManager skipping(block);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(skipping.getVariables(), (std::map<std::string, std::string>{{"A", "1"}, {"B", "2"}}));
    EXPECT_TRUE(capture.contains("Warning: Skipping environment entry 1: it has no \"=\"."));
    EXPECT_FALSE(capture.contains("hunter2"));
}

TEST(EnvironmentManager, SecretValuesNeverReachTheLog)
{
    LogCapture capture;
    testing::internal::CaptureStdout();
    // Credentials also hide under harmless names: in an address, or as a personal access
    // token, a session or a cookie.
    const char* block[] = {"API_TOKEN=tok-123",
                           "DB_PASSWORD=hunter2",
                           "PATH=/usr/bin",
                           "GH_PAT=ghp_pat1",
                           "XDG_SESSION_COOKIE=sess1",
                           "BROWSER_COOKIE=cook1",
                           "HTTPS_PROXY=http://bob:proxypw@proxy.example:8080/x",
                           "DATABASE_URL=postgres://admin:dbpw@db/app",
                           "PLAIN_URL=https://example.com/a:b@c",
                           "USER_AT=bob@example.com",
                           nullptr};
    EnvironmentManager environment(block);
    environment.log();
    environment.set("FERUN_TEST_SECRET_KEY", "s3cr3t");
    testing::internal::GetCapturedStdout();
    unsetenv("FERUN_TEST_SECRET_KEY");
    const std::string text = capture.getText();
    for (const char* secret : {"tok-123", "hunter2", "s3cr3t", "ghp_pat1", "sess1", "cook1", "proxypw", "dbpw"}) {
        EXPECT_EQ(text.find(secret), std::string::npos) << secret;
    }
    for (const char* kept : {"API_TOKEN=********", "PATH=/usr/bin", "GH_PAT=********",
                             "HTTPS_PROXY=http://bob:********@proxy.example:8080/x",
                             "DATABASE_URL=postgres://admin:********@db/app", "PLAIN_URL=https://example.com/a:b@c",
                             "USER_AT=bob@example.com"}) {
        EXPECT_NE(text.find(kept), std::string::npos) << kept;
    }
    EXPECT_EQ(environment.getVariables().at("DB_PASSWORD"), "hunter2");
}

TEST(SecretMasker, MasksTheExchangeCodeOnly)
{
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"/game/Brennix -AUTH_PASSWORD=abc123 --help ", "/game/Brennix -AUTH_PASSWORD=******** --help "},
        {"-AUTH_PASSWORD=x -AUTH_PASSWORD=y", "-AUTH_PASSWORD=******** -AUTH_PASSWORD=********"},
        {"-AUTH_PASSWORD= next", "-AUTH_PASSWORD= next"},
        {"/game/Brennix --AUTH_PASSWORD=abc123 x", "/game/Brennix --AUTH_PASSWORD=******** x"},
        {"--auth_password=lower\n", "--auth_password=********\n"},
        {"no secrets here", "no secrets here"}};
    for (const auto& [input, expected] : cases) {
        EXPECT_EQ(SecretMasker::maskArguments(input), expected);
    }
    EXPECT_EQ(SecretMasker::maskArguments("x -auth_password=lower y"), "x -auth_password=******** y");
    // Argument by argument, a code with blanks is masked whole, also after a bare switch.
    const std::vector<std::pair<std::vector<std::string>, std::string>> lists = {
        {{"-AUTH_PASSWORD=a b c", "--x"}, "-AUTH_PASSWORD=******** --x "},
        {{"-Auth_Password=abc"}, "-Auth_Password=******** "},
        {{"-AUTH_PASSWORD", "a b", "c"}, "-AUTH_PASSWORD ******** c "},
        {{"-AUTH_PASSWORD=", "a b"}, "-AUTH_PASSWORD= ******** "},
        {{"-AUTH_PASSWORDS=x", "-AUTH_PASSWORDx"}, "-AUTH_PASSWORDS=x -AUTH_PASSWORDx "},
        // Two dashes are the same switch, in every form.
        {{"--AUTH_PASSWORD=a b c", "--x"}, "--AUTH_PASSWORD=******** --x "},
        {{"--auth_Password=abc"}, "--auth_Password=******** "},
        {{"--AUTH_PASSWORD", "a b", "c"}, "--AUTH_PASSWORD ******** c "},
        {{"--auth_password=", "a b"}, "--auth_password= ******** "},
        {{"--AUTH_PASSWORDS=x", "---AUTH_PASSWORD=x"}, "--AUTH_PASSWORDS=x ---AUTH_PASSWORD=******** "},
        {{}, ""}};
    for (const auto& [arguments, expected] : lists) {
        EXPECT_EQ(SecretMasker::joinMaskedArguments(arguments), expected);
    }
    EXPECT_TRUE(SecretMasker::isSecretName("aws_secret_access_key"));
    EXPECT_TRUE(SecretMasker::isSecretName("gh_pat"));
    EXPECT_TRUE(SecretMasker::isSecretName("PAT"));
    EXPECT_FALSE(SecretMasker::isSecretName("HOME"));
    EXPECT_FALSE(SecretMasker::isSecretName("PATH"));
    EXPECT_FALSE(SecretMasker::isSecretName("XDG_DATA_DIRS"));
}

TEST(Core, Utf8LocaleKeepsTheFullStop)
{
    testing::internal::CaptureStderr();
    Core::setUTF8Locale();
    testing::internal::GetCapturedStderr();
    const std::string ctype = std::setlocale(LC_CTYPE, nullptr);
    EXPECT_NE(ctype.find("UTF-8"), std::string::npos) << ctype;
    EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
    char buffer[32];
    std::snprintf(buffer, sizeof(buffer), "%.1f", 2.5);
    EXPECT_STREQ(buffer, "2.5");
    std::ostringstream stream;
    stream << 1234567.5;
    EXPECT_EQ(stream.str().find(','), std::string::npos) << stream.str();
    EXPECT_EQ(toString(2.5), "2.5");
    EXPECT_EQ(toDouble("2.5"), 2.5);
}
