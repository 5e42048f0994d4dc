#include "FaultCourier/CrashReporter.h"
#include "FaultCourier/UploadPolicy.h"
#include "Ferun/Core/Configuration.h"
#include "Ferun/Core/Logger.h"
#include "Support/ArgumentRecord.h"
#include "Support/ChildProgram.h"
#include "Support/HttpServer.h"
#include "Support/TempDirectory.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <map>
#include <optional>
#include <thread>

extern char** environ;

using ferun::test::HttpAnswer;
using ferun::test::HttpServer;
using ferun::test::readFile;
using ferun::test::TempDirectory;
using ferun::test::writeFile;
namespace fs = std::filesystem;

namespace {

// Runs a program with the documents folder pointed elsewhere and returns its exit code
// (128 + signal when a signal ended it, -1 when it did not end within two minutes).
int runProgram(const fs::path& program, const std::vector<std::string>& arguments, const fs::path& documents,
               const fs::path& outputFolder)
{
    std::vector<std::string> environment;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        if (std::string_view(*entry).rfind("XDG_DOCUMENTS_DIR=", 0) != 0) {
            environment.emplace_back(*entry);
        }
    }
    environment.push_back("XDG_DOCUMENTS_DIR=" + documents.string());
    std::vector<std::string> argumentTexts{program.string()};
    argumentTexts.insert(argumentTexts.end(), arguments.begin(), arguments.end());
    auto pointers = [](std::vector<std::string>& texts) {
        std::vector<char*> result;
        for (std::string& text : texts) {
            result.push_back(text.data());
        }
        result.push_back(nullptr);
        return result;
    };
    std::vector<char*> argumentPointers = pointers(argumentTexts);
    std::vector<char*> environmentPointers = pointers(environment);

    const fs::path output = outputFolder / "stdout.txt";
    const fs::path errors = outputFolder / "stderr.txt";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t child = -1;
    const int started = posix_spawn(&child, program.c_str(), &actions, nullptr, argumentPointers.data(),
                                    environmentPointers.data());
    posix_spawn_file_actions_destroy(&actions);
    if (started != 0) {
        return -1;
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    int status = 0;
    while (waitpid(child, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

std::int64_t nowSeconds() { return faultcourier::UploadPolicy::toSeconds(std::chrono::system_clock::now()); }

std::size_t countOf(const std::string& text, const std::string& part)
{
    std::size_t count = 0;
    for (std::size_t found = text.find(part); found != std::string::npos; found = text.find(part, found + 1)) {
        ++count;
    }
    return count;
}

} // namespace

// The game's files as they lie in a user's documents folder below a profile folder, so that
// the profile paths in the log are redacted as they would be on a real machine.
class FaultCourierTest : public ::testing::Test {
protected:
    TempDirectory root;
    const fs::path profile = root / "home" / "alice";
    const fs::path documents = profile / "Documents";
    const fs::path userData = documents / "Ferun" / "Brennix";
    const fs::path gameLog = userData / "Logs" / "Brennix.log";
    const fs::path errorLog = userData / "Logs" / "Brennix.error.log";
    const fs::path ownLog = userData / "Logs" / "FaultCourier.log";
    HttpServer server;

    void SetUp() override
    {
        writeFile(gameLog, "[2026-Dec-14 05:00:00 UTC] " + profile.string() + "/Games/Brennix -AUTH_PASSWORD=s3cr3t \n"
                           "[2026-Dec-14 05:00:00 UTC] Logging environment variables ...\n"
                           "[2026-Dec-14 05:00:00 UTC] HOME=" + profile.string() + "\n"
                           "[2026-Dec-14 05:00:00 UTC] Logged environment variables.\n"
                           "[2026-Dec-14 05:00:00 UTC] General/UserName: Alice Liddell\n"
                           "[2026-Dec-14 05:00:00 UTC] Alice Liddell joined from 192.168.1.20:6120\n"
                           "Crashing on purpose.\n");
    }

    void writeConfiguration(const std::map<std::string, std::string>& values)
    {
        ferun::core::Configuration configuration(nullptr, "configuration");
        configuration.setDirectory(userData / "Configuration");
        configuration.setFileName("Brennix.xml");
        for (const auto& [key, value] : values) {
            configuration.set(key, value);
        }
        configuration.save();
    }

    std::optional<std::string> readSetting(const std::string& key)
    {
        ferun::core::Configuration configuration(nullptr, "configuration");
        configuration.setDirectory(userData / "Configuration");
        configuration.setFileName("Brennix.xml");
        configuration.load();
        const std::string* value = configuration.find(key);
        return value != nullptr ? std::optional<std::string>(*value) : std::nullopt;
    }

    int runFaultCourier(const std::vector<std::string>& arguments)
    {
        return runProgram(FAULT_COURIER_PROGRAM, arguments, documents, root.getPath());
    }

    void expectRedactedReport(const std::string& report)
    {
        for (const std::string& secret : {std::string("alice"), std::string("Alice"), std::string("s3cr3t"),
                                          std::string("192.168.1.20"), std::string("HOME=")}) {
            EXPECT_EQ(report.find(secret), std::string::npos) << secret << " in\n" << report;
        }
        EXPECT_NE(report.find("<redacted environment variables>"), std::string::npos);
        EXPECT_NE(report.find("192.168.1.XXX:6120"), std::string::npos);
        EXPECT_NE(report.find("General/UserName: <redacted>"), std::string::npos);
    }
};

TEST_F(FaultCourierTest, PostsTheRedactedErrorLogAndRemembersTheTime)
{
    writeConfiguration({{"Network/ReportServerAddress", server.getAddress() + "/"},
                        {"General/UserName", "Alice Liddell"}});
    HttpAnswer answer;
    answer.body = "Report 42 received.";
    server.setAnswer(answer);
    const std::int64_t before = nowSeconds();
    ASSERT_EQ(runFaultCourier({gameLog.string()}), 0) << readFile(root / "stderr.txt");
    const std::int64_t after = nowSeconds();

    const auto records = server.getRecords();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].method, "POST");
    EXPECT_EQ(records[0].target, "/brennix/upload/error");
    const std::string report = readFile(errorLog);
    EXPECT_EQ(records[0].body, report);
    expectRedactedReport(report);
    EXPECT_EQ(report.rfind("[2026-Dec-14 05:00:00 UTC] <redacted>/Games/Brennix -AUTH_PASSWORD=******** \n", 0), 0u)
        << report;
    // The game's log, then this program's own up to the line that announces the report.
    EXPECT_NE(report.find("Crashing on purpose.\n["), std::string::npos);
    EXPECT_NE(report.find("Creating error log: <redacted>/Documents/Ferun/Brennix/Logs/Brennix.error.log ...\n"),
              std::string::npos);
    EXPECT_EQ(report.find("Sending error log"), std::string::npos);

    const std::string own = readFile(ownLog);
    EXPECT_NE(own.find("Sending error log ..."), std::string::npos);
    EXPECT_NE(own.find("] Report 42 received.\n"), std::string::npos) << own;
    const auto sentAt = readSetting(faultcourier::UploadPolicy::sentAtKey);
    ASSERT_TRUE(sentAt.has_value());
    const auto seconds = faultcourier::UploadPolicy::parseSeconds(*sentAt);
    ASSERT_TRUE(seconds.has_value()) << *sentAt;
    EXPECT_GE(*seconds, before);
    EXPECT_LE(*seconds, after);
}

TEST_F(FaultCourierTest, ASecondCrashWithinThePauseReplacesTheErrorLogAndSendsNothing)
{
    writeConfiguration({{"Network/ReportServerAddress", server.getAddress()}});
    ASSERT_EQ(runFaultCourier({gameLog.string()}), 0);
    ASSERT_EQ(runFaultCourier({gameLog.string()}), 0);
    EXPECT_EQ(server.getRecords().size(), 1u);
    EXPECT_NE(readFile(ownLog).find("Last report was sent recently. Throttling."), std::string::npos);
    EXPECT_EQ(countOf(readFile(errorLog), "Crashing on purpose."), 1u);
}

TEST_F(FaultCourierTest, SettingsDecideWhetherAReportGoesOut)
{
    struct Case {
        std::map<std::string, std::string> settings;
        HttpAnswer answer;
        std::size_t requests;
        std::vector<std::string> logLines;
        bool timeStored;
    };
    const std::string address = server.getAddress() + "/";
    HttpAnswer failing;
    failing.status = 500;
    failing.body = "Server is broken.";
    const Case cases[] = {
        {{{"Network/ReportServerAddress", address}, {"General/AutoSendReports", "0"}},
         {},
         0,
         {"User opted out of automatically sending reports."},
         false},
        // Unreadable settings are logged and ignored; a failed upload still starts the pause.
        {{{"Network/ReportServerAddress", address},
          {"General/AutoSendReports", "maybe"},
          {"General/ErrorReportSentAt", "yesterday"}},
         failing,
         1,
         {"Warning: Ignoring the malformed value \"maybe\" of General/AutoSendReports.",
          "Warning: Ignoring the malformed value \"yesterday\" of General/ErrorReportSentAt.",
          "returned error code 500.", "] Server is broken.\n"},
         true},
        {{{"General/AutoSendReports", "1"}},
         {},
         0,
         {"No report server address is set (Network/ReportServerAddress). The error log stays on this machine."},
         false},
    };
    for (const Case& entry : cases) {
        const std::size_t before = server.getRecords().size();
        fs::remove(userData / "Configuration" / "Brennix.xml");
        auto settings = entry.settings;
        settings["General/UserName"] = "Alice Liddell";
        writeConfiguration(settings);
        server.setAnswer(entry.answer);
        ASSERT_EQ(runFaultCourier({gameLog.string()}), 0);
        EXPECT_EQ(server.getRecords().size() - before, entry.requests);
        const std::string own = readFile(ownLog);
        for (const std::string& line : entry.logLines) {
            EXPECT_NE(own.find(line), std::string::npos) << line << " not in\n" << own;
        }
        const auto sentAt = readSetting(faultcourier::UploadPolicy::sentAtKey);
        EXPECT_EQ(sentAt.has_value() && faultcourier::UploadPolicy::parseSeconds(*sentAt).has_value(),
                  entry.timeStored);
        // The report is written whether or not it goes out.
        expectRedactedReport(readFile(errorLog));
    }
}

TEST_F(FaultCourierTest, AGameLogOfSeveralMegabytesIsRedactedAndSentWhole)
{
    writeConfiguration({{"Network/ReportServerAddress", server.getAddress() + "/"},
                        {"General/UserName", "Alice Liddell"}});
    std::string log = readFile(gameLog);
    const std::string line = "[2026-Dec-14 05:00:00 UTC] Turn 118: Alice Liddell at " + profile.string() +
                             "/x from 10.0.0.7 (fe80:0:0:0:202:b3ff:fe1e:8329)\n";
    while (log.size() < 6 * 1024 * 1024) {
        log += line;
    }
    writeFile(gameLog, log);
    ASSERT_EQ(runFaultCourier({gameLog.string()}), 0) << readFile(root / "stderr.txt");
    const auto records = server.getRecords();
    ASSERT_EQ(records.size(), 1u);
    const std::string report = readFile(errorLog);
    EXPECT_EQ(records[0].body, report);
    EXPECT_GT(report.size(), 4u * 1024 * 1024);
    expectRedactedReport(report);
    EXPECT_NE(report.find("Turn 118: <redacted> at <redacted>/x from 10.0.0.XXX (fe80:0:0:0:202:b3ff:XXXX:XXXX)\n"),
              std::string::npos);
}

TEST_F(FaultCourierTest, WithoutTheLogPathTheProgramFails)
{
    EXPECT_EQ(runFaultCourier({}), 1);
    EXPECT_NE(readFile(root / "stderr.txt").find("Assertion \"argc >= 2\" failed."), std::string::npos);
    EXPECT_FALSE(fs::exists(ownLog));
}

TEST_F(FaultCourierTest, AGameThatCrashesSendsExactlyOneRedactedReport)
{
    writeConfiguration({{"Network/ReportServerAddress", server.getAddress() + "/"},
                        {"General/UserName", "Alice Liddell"}});
    // The crash path starts the reporter found beside the game's own executable.
    const fs::path installation = root / "game";
    fs::create_directories(installation);
    for (const fs::path& program : {fs::path(CRASHING_GAME_PROGRAM), fs::path(FAULT_COURIER_PROGRAM)}) {
        fs::copy_file(program, installation / program.filename());
    }
    fs::rename(installation / fs::path(CRASHING_GAME_PROGRAM).filename(), installation / "Brennix");
    fs::remove(gameLog);

    EXPECT_EQ(runProgram(installation / "Brennix", {"-AUTH_PASSWORD=s3cr3t"}, documents, root.getPath()), 1);
    ASSERT_TRUE(server.waitForRecords(1, std::chrono::seconds(120))) << readFile(root / "stderr.txt");
    // The reporter runs on after the game has ended; its last step stores the time.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    while (!readSetting(faultcourier::UploadPolicy::sentAtKey) && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ASSERT_TRUE(readSetting(faultcourier::UploadPolicy::sentAtKey).has_value()) << readFile(ownLog);

    const auto records = server.getRecords();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].target, "/brennix/upload/error");
    const std::string& report = records[0].body;
    expectRedactedReport(report);
    EXPECT_NE(report.find("Crashing on purpose."), std::string::npos) << report;
    EXPECT_NE(report.find("-AUTH_PASSWORD=********"), std::string::npos);
    EXPECT_EQ(report, readFile(errorLog));
}

TEST_F(FaultCourierTest, TheTimeIsStoredBeforeASlowUploadSoACrashLoopWaits)
{
    writeConfiguration({{"Network/ReportServerAddress", server.getAddress() + "/"}});
    HttpAnswer slow;
    slow.hold = true;
    slow.body = "Report 1 received.";
    server.setAnswer(slow);
    const std::int64_t before = nowSeconds();
    ferun::test::ChildProgram first(FAULT_COURIER_PROGRAM, {gameLog.string()},
                                    {{"XDG_DOCUMENTS_DIR", documents.string()}}, root.getPath());
    ASSERT_TRUE(server.waitForRecords(1, std::chrono::seconds(120)));

    // The upload hangs; a game crashing again now must find the time of this attempt.
    const auto sentAt = readSetting(faultcourier::UploadPolicy::sentAtKey);
    ASSERT_TRUE(sentAt.has_value());
    EXPECT_GE(faultcourier::UploadPolicy::parseSeconds(*sentAt).value_or(0), before);
    TempDirectory secondOutput;
    EXPECT_EQ(runProgram(FAULT_COURIER_PROGRAM, {gameLog.string()}, documents, secondOutput.getPath()), 0);
    EXPECT_NE(readFile(ownLog).find("Last report was sent recently. Throttling."), std::string::npos);

    server.release();
    EXPECT_EQ(first.wait(), 0);
    EXPECT_EQ(server.getRecords().size(), 1u);
}

TEST_F(FaultCourierTest, TheReplyIsBoundedAndEscapedInTheLog)
{
    writeConfiguration({{"Network/ReportServerAddress", server.getAddress() + "/"}});
    HttpAnswer hostile;
    hostile.body = "Report 7 \x1b[31mred\x1b[0m\\\n[2026-Dec-14 05:00:00 UTC] Forged line.\r\n\xC2\x9B\xFF caf\xC3\xA9 " +
                   std::string(1 << 20, 'z');
    server.setAnswer(hostile);
    ASSERT_EQ(runFaultCourier({gameLog.string()}), 0) << readFile(root / "stderr.txt");
    const std::string own = readFile(ownLog);
    EXPECT_NE(own.find("] Report 7 \\x1B[31mred\\x1B[0m\\\\\\x0A[2026-Dec-14 05:00:00 UTC] Forged line.\\x0D\\x0A"
                       "\\xC2\\x9B\\xFF caf\xC3\xA9 zzz"),
              std::string::npos)
        << own.substr(0, 4096);
    EXPECT_EQ(own.find('\x1b'), std::string::npos);
    EXPECT_EQ(own.find("\n[2026-Dec-14 05:00:00 UTC] Forged"), std::string::npos);
    EXPECT_NE(own.find("The reply had " + std::to_string(hostile.body.size()) + " bytes; the first 4096 are logged."),
              std::string::npos);
    EXPECT_LT(own.size(), 64u * 1024);
}

TEST_F(FaultCourierTest, NewerSettingsOfTheGameSurviveTheReport)
{
    writeConfiguration({{"Network/ReportServerAddress", server.getAddress() + "/"}, {"Mods/Installed", "Old"}});
    ferun::test::ScopedEnvironment documentsFolder("XDG_DOCUMENTS_DIR", documents.string());
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    {
        faultcourier::CrashReporter reporter;
        std::string program = FAULT_COURIER_PROGRAM;
        std::string log = gameLog.string();
        char* argv[] = {program.data(), log.data(), nullptr};
        char* envp[] = {nullptr};
        reporter.initialize(2, argv, envp);
        // The player starts the game again and installs a mod while the report is made.
        writeConfiguration({{"Network/ReportServerAddress", server.getAddress() + "/"}, {"Mods/Installed", "Old,New"}});
        reporter.createReport();
        reporter.sendReport();
    }
    testing::internal::GetCapturedStdout();
    testing::internal::GetCapturedStderr();
    ferun::core::logger.setLogFile({});
    EXPECT_EQ(server.getRecords().size(), 1u);
    EXPECT_EQ(readSetting("Mods/Installed"), "Old,New");
    EXPECT_TRUE(readSetting(faultcourier::UploadPolicy::sentAtKey).has_value());
}

TEST_F(FaultCourierTest, ALogThatIsNoRegularFileIsSkipped)
{
    writeConfiguration({{"General/AutoSendReports", "0"}});
    fs::remove(gameLog);
    ASSERT_EQ(::mkfifo(gameLog.c_str(), 0644), 0);
    ASSERT_EQ(runFaultCourier({gameLog.string()}), 0);
    EXPECT_NE(readFile(ownLog).find("Skipping \"" + gameLog.string() + "\": not a regular file."), std::string::npos)
        << readFile(ownLog);
    // The report holds this program's own log alone.
    EXPECT_EQ(readFile(errorLog).rfind("[", 0), 0u);
}
