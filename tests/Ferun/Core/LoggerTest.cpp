#include "Ferun/Core/Logger.h"

#include "Support/LogCapture.h"
#include "Support/TempDirectory.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <ctime>
#include <regex>
#include <thread>

using ferun::core::logger;
using ferun::core::Logger;

TEST(Logger, TimestampHasTheLineFormat)
{
    EXPECT_TRUE(std::regex_match(logger.getTimestamp(),
                                 std::regex(R"(\[\d{4}-(Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec)-\d\d \d\d:\d\d:\d\d UTC\] )")));
}

TEST(Logger, SourceFileNameIsTheLastComponent)
{
    EXPECT_EQ(Logger::getSourceFileName("C:\\src/Ferun/Core/Project.cpp"), "Project.cpp");
    EXPECT_EQ(Logger::getSourceFileName("Ferun\\Core\\Executable.cpp"), "Executable.cpp");
    EXPECT_EQ(Logger::getSourceFileName("Plain.cpp"), "Plain.cpp");
}

TEST(Logger, LineFormsInTheFileAndOnTheConsoleStreams)
{
    ferun::test::LogCapture capture;
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    logger.log("plain");
    logger.logDebug("a\\b/Source.cpp", 12, "void f(int)", "debugging");
    logger.logWarning("x/Other.cpp", 7, "int g()", "careful");
    logger.logError("raw\n");
    const std::string out = testing::internal::GetCapturedStdout();
    const std::string err = testing::internal::GetCapturedStderr();

    const std::string text = capture.getText();
    EXPECT_TRUE(std::regex_match(text, std::regex(R"(\[[^\]]+ UTC\] plain
\[[^\]]+ UTC\] Source\.cpp:12: void f\(int\): Debug: debugging
\[[^\]]+ UTC\] Other\.cpp:7: int g\(\): Warning: careful
raw

)")))
        << text;
    EXPECT_NE(out.find("] plain\n"), std::string::npos);
    EXPECT_NE(out.find(": Debug: debugging\n"), std::string::npos);
    EXPECT_EQ(out.find("careful"), std::string::npos);
    EXPECT_NE(err.find(": Warning: careful\n"), std::string::npos);
    EXPECT_NE(err.find("raw\n\n"), std::string::npos);
}

TEST(Logger, FileLifecycle)
{
    ferun::test::TempDirectory directory;
    testing::internal::CaptureStdout();
    logger.setLogFile({});
    logger.log("before the file");
    logger.setLogDirectory(directory / "Logs" / "Deep");
    logger.setLogFile("Game.log");
    logger.log("first");
    EXPECT_EQ(logger.getLogDirectory(), directory / "Logs" / "Deep");
    EXPECT_EQ(logger.getLogFile(), "Game.log");
    const std::string path = (directory / "Logs" / "Deep" / "Game.log").string();
    EXPECT_EQ(ferun::test::readFile(path).find("before the file"), std::string::npos);
    EXPECT_NE(ferun::test::readFile(path).find("first"), std::string::npos);

    // Setting the same file again truncates it; an empty name leaves the console only.
    logger.setLogFile("Game.log");
    logger.log("second");
    logger.setLogFile({});
    logger.log("console only");
    testing::internal::GetCapturedStdout();
    const std::string text = ferun::test::readFile(path);
    EXPECT_EQ(text.find("first"), std::string::npos);
    EXPECT_NE(text.find("second"), std::string::npos);
    EXPECT_EQ(text.find("console only"), std::string::npos);
}

TEST(Logger, UncreatableFileWarnsAndKeepsTheConsole)
{
    ferun::test::TempDirectory directory;
    ferun::test::writeFile(directory / "blocker", "a file where a folder should be");
    testing::internal::CaptureStderr();
    testing::internal::CaptureStdout();
    logger.setLogDirectory(directory / "blocker" / "Logs");
    logger.setLogFile("Game.log");
    logger.log("still here");
    const std::string out = testing::internal::GetCapturedStdout();
    const std::string err = testing::internal::GetCapturedStderr();
    logger.setLogFile({});
    EXPECT_NE(err.find(": Warning: "), std::string::npos);
    EXPECT_NE(err.find("Warning: Could not create log file \"Game.log\"."), std::string::npos) << err;
    EXPECT_NE(out.find("still here"), std::string::npos);
}

TEST(Logger, LinesFromManyThreadsNeverInterleave)
{
    ferun::test::LogCapture capture;
    testing::internal::CaptureStdout();
    std::vector<std::thread> threads;
    for (int thread = 0; thread < 8; ++thread) {
        threads.emplace_back([thread] {
            const std::string text = "thread " + std::to_string(thread) + " " + std::string(200, char('a' + thread));
            for (int line = 0; line < 200; ++line) {
                logger.log(text);
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    testing::internal::GetCapturedStdout();
    const std::vector<std::string> lines = capture.getLines();
    ASSERT_EQ(lines.size(), 1600u);
    for (const std::string& line : lines) {
        ASSERT_EQ(line.size(), 209u) << line;
        const char expected = char('a' + (line[7] - '0'));
        EXPECT_EQ(line.find_first_not_of(expected, 9), std::string::npos) << line;
    }
}

TEST(Logger, TimestampsFollowTheCalendar)
{
    // Computed without the C library's locked conversion; checked against it over leap
    // days, month and year ends and times before 1970.
    std::vector<std::int64_t> times = {0, -1, 951782400, 951868799, 4107542399, 1562259789, -2208988800, 253402300799};
    for (std::int64_t day = -800; day < 800; ++day) {
        times.push_back(day * 86400 * 37 + 12345);
    }
    for (const std::int64_t seconds : times) {
        const std::time_t time = static_cast<std::time_t>(seconds);
        std::tm utc{};
        ASSERT_NE(gmtime_r(&time, &utc), nullptr);
        char expected[64];
        std::strftime(expected, sizeof(expected), "[%Y-%b-%d %H:%M:%S UTC] ", &utc);
        char buffer[Logger::timestampSize];
        EXPECT_EQ(std::string(buffer, Logger::formatTimestamp(buffer, seconds)), expected) << seconds;
    }
}

TEST(Logger, AFIFOIsNoLogFile)
{
    ferun::test::TempDirectory directory;
    ASSERT_EQ(::mkfifo((directory / "Game.log").c_str(), 0644), 0);
    testing::internal::CaptureStderr();
    logger.setLogDirectory(directory.getPath());
    logger.setLogFile("Game.log");
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_NE(errors.find("Warning: Could not create log file \"Game.log\"."), std::string::npos) << errors;
    EXPECT_STREQ(logger.getLogFilePath(), "");
    logger.setLogFile({});
}

TEST(Logger, ACrashingThreadWritesWholeLinesWithoutTheLock)
{
    ferun::test::LogCapture capture;
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    std::thread crashing([] {
        Logger::enterCrashPath();
        EXPECT_TRUE(Logger::isInCrashPath());
        for (int line = 0; line < 100; ++line) {
            logger.log("crash " + std::string(300, 'c'));
            logger.logError("raw line");
            logger.logWarning("a/b.cpp", 3, "void f()", "warned");
        }
    });
    for (int line = 0; line < 100; ++line) {
        logger.log("normal " + std::string(300, 'n'));
    }
    crashing.join();
    EXPECT_FALSE(Logger::isInCrashPath());
    const std::string out = testing::internal::GetCapturedStdout();
    testing::internal::GetCapturedStderr();
    const std::vector<std::string> lines = capture.getLines();
    ASSERT_EQ(lines.size(), 400u);
    for (const std::string& line : lines) {
        EXPECT_TRUE(line == "crash " + std::string(300, 'c') || line == "normal " + std::string(300, 'n') ||
                    line == "raw line" || line == "b.cpp:3: void f(): Warning: warned")
            << line;
    }
    EXPECT_NE(out.find("] crash c"), std::string::npos);
}
