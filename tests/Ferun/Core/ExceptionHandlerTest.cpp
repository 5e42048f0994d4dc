#include "Ferun/Core/Exception.h"
#include "Ferun/Core/ExceptionHandler.h"
#include "Ferun/Core/Logger.h"

#include "Support/ArgumentRecord.h"
#include "Support/TempDirectory.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <functional>
#include <sstream>

using ferun::core::ExceptionHandler;

// The crashing functions have external linkage so that traces name them.
void crashWithAccessViolation()
{
    void* page = ::mmap(nullptr, 4096, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    *static_cast<volatile int*>(page) = 1;
}

volatile int overflowDepth = 0;
volatile bool keepRecursing = true;

void crashWithStackOverflow(int depth)
{
    volatile char frame[512];
    frame[0] = static_cast<char>(depth);
    overflowDepth = frame[0];
    if (keepRecursing) {
        crashWithStackOverflow(depth + 1);
    }
    overflowDepth = frame[0];
}

void crashWithDivisionByZero()
{
#if defined(__x86_64__)
    // Written as the instruction itself: the sanitizers would report a division in C++
    // before it faults.
    int dividend = 1;
    const int divisor = 0;
    asm volatile("cltd\n\tidivl %1" : "+a"(dividend) : "r"(divisor) : "edx");
#else
    ::raise(SIGFPE);
#endif
}

void crashWithIllegalInstruction() { __builtin_trap(); }

void throwNestedTwice()
{
    try {
        try {
            FERUN_THROW("innermost failure");
        } catch (const std::exception&) {
            FERUN_THROW("middle failure");
        }
    } catch (const std::exception&) {
        FERUN_THROW("outermost failure");
    }
}

void throwUnknownObject() { throw 42; }
void throwLongText() { throw std::runtime_error(std::string(10000, 'x')); }

struct Base {
    Base() { callPure(); }
    virtual ~Base() = default;
    void callPure() { pure(); }
    virtual void pure() = 0;
};

struct Derived : Base {
    void pure() override {}
};

namespace {

const std::string crashMessage = "\n\nTest has encountered a problem and needs to close.";

struct CrashResult {
    int exitCode = -1;
    std::vector<std::string> log;
    std::string box;                  // what the program showed the user
    std::vector<std::string> reporter; // working directory, then arguments; empty when not started
    std::string logPath;

    // The log lines from the first one equal to `first`.
    std::vector<std::string> from(const std::string& first) const
    {
        const auto start = std::find(log.begin(), log.end(), first);
        return {start, log.end()};
    }
    long count(const std::string& line) const { return std::count(log.begin(), log.end(), line); }
};

std::vector<std::string> splitLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) {
        lines.push_back(line);
    }
    return lines;
}

// Runs `crash` in a child process with the handlers installed and the log in a temp
// folder; the stand-in reporter beside the test program records how it was started.
CrashResult runCrash(const std::function<void()>& crash, bool startReporter = true,
                     const std::function<void()>& prepare = {})
{
    ferun::test::TempDirectory folder;
    const auto record = folder / "reporter.txt";
    ferun::test::ScopedEnvironment recordPath("FERUN_ARGUMENT_RECORD", record.string());
    CrashResult result;
    result.logPath = (folder / "crash.log").string();

    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        const int box = ::open((folder / "box.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(box, STDERR_FILENO);
        ferun::core::logger.setLogDirectory(folder.getPath());
        ferun::core::logger.setLogFile("crash.log");
        ExceptionHandler::setStartCrashReporter(startReporter);
        ExceptionHandler::setCrashMessage(crashMessage);
        ExceptionHandler::install();
        if (prepare) {
            prepare();
        }
        crash();
        ::_exit(99); // the crash did not happen
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    result.log = splitLines(ferun::test::readFile(folder / "crash.log"));
    // The box text holds the message's line breaks: it is everything after the log's own
    // last line on the standard error stream.
    const std::string stderrText = ferun::test::readFile(folder / "box.txt");
    const std::string lastLogLine = result.log.empty() ? "" : result.log.back() + "\n";
    const std::size_t boxStart = stderrText.rfind(lastLogLine);
    result.box = boxStart == std::string::npos ? stderrText : stderrText.substr(boxStart + lastLogLine.size());
    if (!result.box.empty() && result.box.back() == '\n') {
        result.box.pop_back();
    }
    if (startReporter) {
        result.reporter = ferun::test::waitForArgumentRecord(record);
    }
    return result;
}

// Frames follow the handler's lines, start at 0 and count up; the module list ends the trace.
void expectTrace(const std::vector<std::string>& lines, const std::string& firstFrame)
{
    ASSERT_FALSE(lines.empty());
    std::size_t index = 0;
    while (index < lines.size() && lines[index].rfind("(0) [0x", 0) != 0) {
        ++index;
    }
    ASSERT_LT(index, lines.size());
    EXPECT_NE(lines[index].find(firstFrame), std::string::npos) << lines[index];
    unsigned number = 0;
    for (; index < lines.size() && lines[index].rfind("(", 0) == 0; ++index, ++number) {
        EXPECT_EQ(lines[index].rfind("(" + std::to_string(number) + ") [0x", 0), 0u) << lines[index];
    }
    ASSERT_LT(index, lines.size());
    EXPECT_EQ(lines[index], "Modules loaded:");
    ASSERT_LT(index + 1, lines.size());
    EXPECT_EQ(lines[index + 1], std::filesystem::canonical("/proc/self/exe").string());
}

void expectTerminated(const CrashResult& result)
{
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.count("ExceptionHandler::terminate()"), 1);
    EXPECT_EQ(result.count("Starting FaultCourier ..."), 1);
    ASSERT_EQ(result.reporter.size(), 2u);
    EXPECT_EQ(result.reporter[0], ferun::test::getArgumentRecorderPath().parent_path().string());
    EXPECT_EQ(result.reporter[1], result.logPath);
}

} // namespace

TEST(ExceptionHandler, EscapingNestedExceptionLogsTheChainOutermostFirst)
{
    const CrashResult result = runCrash([]() noexcept { throwNestedTwice(); });
    expectTerminated(result);
    const auto lines = result.from("ExceptionHandler::handleException()");
    ASSERT_GE(lines.size(), 4u);
    EXPECT_NE(lines[1].find("void throwNestedTwice(): outermost failure"), std::string::npos) << lines[1];
    EXPECT_NE(lines[2].find("void throwNestedTwice(): middle failure"), std::string::npos) << lines[2];
    EXPECT_NE(lines[3].find("void throwNestedTwice(): innermost failure"), std::string::npos) << lines[3];
    expectTrace(lines, "ferun::core::StackTrace::log()");
    EXPECT_EQ(result.box, lines[3] + crashMessage);
}

TEST(ExceptionHandler, UnknownThrownObjectAndTerminateWithoutException)
{
    const CrashResult unknown = runCrash([]() noexcept { throwUnknownObject(); });
    expectTerminated(unknown);
    const auto lines = unknown.from("ExceptionHandler::handleException()");
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[1], "Unknown exception");
    EXPECT_EQ(unknown.box, "Unknown exception" + crashMessage);

    const CrashResult bare = runCrash([] { std::terminate(); });
    expectTerminated(bare);
    expectTrace(bare.from("ExceptionHandler::handleException()"), "ferun::core::StackTrace::log()");
    EXPECT_EQ(bare.box, crashMessage);
}

TEST(ExceptionHandler, AbortLogsTheSignalAndAnyExceptionInFlight)
{
    const CrashResult plain = runCrash([] { std::abort(); });
    expectTerminated(plain);
    auto lines = plain.from("ExceptionHandler::handleSignal()");
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[1], std::to_string(SIGABRT) + " SIGABRT ");
    expectTrace(lines, "ferun::core::StackTrace::log()");
    EXPECT_EQ(plain.box, std::to_string(SIGABRT) + " SIGABRT " + crashMessage);

    const CrashResult handling = runCrash([] {
        try {
            throwNestedTwice();
        } catch (const std::exception&) {
            std::abort();
        }
    });
    expectTerminated(handling);
    lines = handling.from("ExceptionHandler::handleSignal()");
    ASSERT_GE(lines.size(), 5u);
    EXPECT_NE(lines[4].find("innermost failure"), std::string::npos);
    EXPECT_EQ(handling.box, lines[4] + crashMessage);
}

TEST(ExceptionHandler, FaultSignalsLogTheirCodeAndTheStackFromTheFault)
{
    struct Case {
        const char* name;
        void (*crash)();
        int signalNumber;
        std::string signalLine;
        std::string codeLine;
        std::string firstFrame;
    };
    const std::vector<Case> cases = {
        {"access violation", crashWithAccessViolation, SIGSEGV, "SIGSEGV ", "3221225477 EXCEPTION_ACCESS_VIOLATION ",
         "crashWithAccessViolation() + 0x"},
        {"stack overflow", [] { crashWithStackOverflow(0); }, SIGSEGV, "SIGSEGV ",
         "3221225725 EXCEPTION_STACK_OVERFLOW ", "crashWithStackOverflow(int) + 0x"},
        {"division by zero", crashWithDivisionByZero, SIGFPE, "SIGFPE ", "3221225620 EXCEPTION_INT_DIVIDE_BY_ZERO ",
         "crashWithDivisionByZero() + 0x"},
        {"illegal instruction", crashWithIllegalInstruction, SIGILL, "SIGILL ",
         "3221225501 EXCEPTION_ILLEGAL_INSTRUCTION ", "crashWithIllegalInstruction() + 0x"},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        const CrashResult result = runCrash(testCase.crash);
        expectTerminated(result);
        const auto lines = result.from("ExceptionHandler::handleSignal()");
        ASSERT_GE(lines.size(), 3u);
        EXPECT_EQ(lines[1], std::to_string(testCase.signalNumber) + " " + testCase.signalLine);
        EXPECT_EQ(lines[2], testCase.codeLine);
        expectTrace(lines, testCase.firstFrame);
        EXPECT_EQ(result.box, testCase.codeLine + crashMessage);
    }
}

TEST(ExceptionHandler, PureVirtualCall)
{
    const CrashResult result = runCrash([] { Derived derived; });
    expectTerminated(result);
    expectTrace(result.from("ExceptionHandler::handlePureVirtualCall()"), "ferun::core::StackTrace::log()");
    EXPECT_EQ(result.box, crashMessage);
}

TEST(ExceptionHandler, TerminateFunctionRunsOnceAndReporterCanBeOff)
{
    // The application's function runs first and ends in the default one.
    const CrashResult withFunction = runCrash([] { std::abort(); }, true, [] {
        ExceptionHandler::setTerminateFunction([] {
            ferun::core::logger.logError("Application terminate function");
            ExceptionHandler::terminate();
        });
    });
    expectTerminated(withFunction);
    EXPECT_EQ(withFunction.count("Application terminate function"), 1);
    const auto terminateLine = std::find(withFunction.log.begin(), withFunction.log.end(), "ExceptionHandler::terminate()");
    const auto functionLine =
        std::find(withFunction.log.begin(), withFunction.log.end(), "Application terminate function");
    EXPECT_LT(functionLine, terminateLine);

    // A function that returns still ends in the default one; the reporter is off.
    const CrashResult reset = runCrash([] { std::abort(); }, false, [] {
        ExceptionHandler::setTerminateFunction([] {});
        ExceptionHandler::resetTerminateFunction();
    });
    EXPECT_EQ(reset.exitCode, 1);
    EXPECT_EQ(reset.count("ExceptionHandler::terminate()"), 1);
    EXPECT_EQ(reset.count("Starting FaultCourier ..."), 0);

    const CrashResult returning = runCrash([] { std::abort(); }, false,
                                           [] { ExceptionHandler::setTerminateFunction([] {}); });
    EXPECT_EQ(returning.exitCode, 1);
    EXPECT_EQ(returning.count("ExceptionHandler::terminate()"), 1);
}

TEST(ExceptionHandler, LongTextsLeaveRoomForTheCrashMessage)
{
    const CrashResult result = runCrash([]() noexcept { throwLongText(); }, false);
    EXPECT_EQ(result.exitCode, 1);
    // The log keeps the whole text; the box is bounded and ends with the whole message.
    EXPECT_EQ(result.count(std::string(10000, 'x')), 1);
    EXPECT_EQ(result.box.size(), ExceptionHandler::errorTextSize - 1);
    EXPECT_EQ(result.box, std::string(ExceptionHandler::errorTextSize - 1 - crashMessage.size(), 'x') + crashMessage);
}

TEST(ExceptionHandler, AStuckCrashPathIsEndedByTheWatchdog)
{
    // A terminate function that never returns (stuck on a lock the failing thread holds,
    // on a hung disk): the watchdog still starts the reporter once and exits with 1.
    const CrashResult result = runCrash([] { std::abort(); }, true, [] {
        ExceptionHandler::setWatchdogSeconds(1);
        ExceptionHandler::setTerminateFunction([] {
            for (;;) {
                ::pause();
            }
        });
    });
    EXPECT_EQ(result.exitCode, 1);
    // One second, and a second more for each one in which a slow trace (a loaded machine) was
    // still writing lines.
    const std::string prefix = "The crash handling did not end within ";
    const auto watchdogLines = std::count_if(result.log.begin(), result.log.end(), [&prefix](const std::string& line) {
        return line.rfind(prefix, 0) == 0 && line.size() > prefix.size() + 3 && line.ends_with(" s.") &&
               std::all_of(line.begin() + static_cast<long>(prefix.size()), line.end() - 3,
                           [](char c) { return c >= '0' && c <= '9'; });
    });
    EXPECT_EQ(watchdogLines, 1) << ferun::test::readFile(result.logPath);
    EXPECT_EQ(result.count("Starting FaultCourier ..."), 1);
    ASSERT_EQ(result.reporter.size(), 2u);
    EXPECT_EQ(result.reporter[1], result.logPath);
}

TEST(ExceptionHandler, ACrashPathThatKeepsWritingOutlastsTheWatchdogsBound)
{
    // The steps after the trace (a file write on a busy disk) may take longer than the bound:
    // as long as the path writes lines, the watchdog lets it finish.
    const CrashResult result = runCrash([] { std::abort(); }, true, [] {
        ExceptionHandler::setWatchdogSeconds(2);
        ExceptionHandler::setTerminateFunction([] {
            const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(3);
            while (std::chrono::steady_clock::now() < end) {
                timespec pause{0, 200'000'000};
                ::nanosleep(&pause, nullptr);
                ferun::core::logger.logError("Still working.");
            }
        });
    });
    // It ran for longer than the bound and then ended by itself.
    expectTerminated(result);
    EXPECT_GE(result.count("Still working."), 1);
    EXPECT_EQ(std::count_if(result.log.begin(), result.log.end(),
                            [](const std::string& line) { return line.find("did not end within") != std::string::npos; }),
              0)
        << ferun::test::readFile(result.logPath);
}
