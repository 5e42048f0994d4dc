#include "Ferun/Core/Executable.h"
#include "Ferun/Core/StackTrace.h"

#include "Support/ChildProgram.h"
#include "Support/LogCapture.h"
#include "Support/TempDirectory.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

using ferun::core::StackTrace;

// The line of the recursive call below; the call of log is two lines further.
constexpr int callLine = __LINE__ + 11;

// Outside the anonymous namespace: only functions with external linkage are named in traces.
int depthReached = 0;

// Recursion deep enough to exceed the frame cap; the volatile use keeps every level a
// real frame.
__attribute__((noinline)) void recurseAndTrace(int depth)
{
    volatile int keep = depth;
    if (depth > 0) {
        recurseAndTrace(depth - 1);
    } else {
        StackTrace::log();
    }
    depthReached += keep;
}

namespace {

struct Trace {
    std::vector<std::string> frames;
    std::vector<std::string> modules;
};

Trace readTrace(const ferun::test::LogCapture& capture)
{
    Trace trace;
    bool inModules = false;
    for (const std::string& line : capture.getLines()) {
        if (line == "Modules loaded:") {
            inModules = true;
        } else if (inModules) {
            trace.modules.push_back(line);
        } else if (line.rfind("(", 0) == 0) {
            trace.frames.push_back(line);
        }
    }
    return trace;
}

} // namespace

TEST(StackTrace, CurrentStackStartsInLogCountsUpAndEndsWithModules)
{
    ferun::test::LogCapture capture;
    testing::internal::CaptureStderr();
    recurseAndTrace(3);
    testing::internal::GetCapturedStderr();
    const Trace trace = readTrace(capture);

    ASSERT_GE(trace.frames.size(), 5u);
    const std::regex frameForm(R"(\((\d+)\) \[0x[0-9A-F]{16}\] (.*) \((.*)\))");
    for (std::size_t index = 0; index < trace.frames.size(); ++index) {
        std::smatch match;
        ASSERT_TRUE(std::regex_match(trace.frames[index], match, frameForm)) << trace.frames[index];
        EXPECT_EQ(match[1].str(), std::to_string(index));
    }
    EXPECT_NE(trace.frames[0].find("ferun::core::StackTrace::log() + 0x"), std::string::npos) << trace.frames[0];
    for (std::size_t index = 1; index <= 4; ++index) {
        EXPECT_NE(trace.frames[index].find("recurseAndTrace(int) + 0x"), std::string::npos) << trace.frames[index];
        if (StackTrace::hasLineInformation()) {
            // The recursive call's own line.
            EXPECT_NE(trace.frames[index].find("/tests/Ferun/Core/StackTraceTest.cpp:" + std::to_string(index == 1 ? callLine + 2 : callLine) + ") ("),
                      std::string::npos)
                << trace.frames[index];
        }
    }

    // The executable is listed by its real path, first, and loaded libraries follow.
    ASSERT_FALSE(trace.modules.empty());
    const auto executable = std::filesystem::canonical("/proc/self/exe");
    EXPECT_EQ(trace.modules.front(), executable.string());
    EXPECT_NE(trace.frames[0].find("(" + executable.string() + ")"), std::string::npos) << trace.frames[0];
    EXPECT_LE(trace.modules.size(), static_cast<std::size_t>(StackTrace::maxModules));
    bool hasC = false;
    for (const std::string& module : trace.modules) {
        hasC = hasC || module.find("libc.so") != std::string::npos;
    }
    EXPECT_TRUE(hasC);
}

TEST(StackTrace, CurrentStackIsCappedAt62Frames)
{
    ferun::test::LogCapture capture;
    testing::internal::CaptureStderr();
    recurseAndTrace(100);
    testing::internal::GetCapturedStderr();
    const Trace trace = readTrace(capture);
    ASSERT_EQ(trace.frames.size(), 62u);
    EXPECT_EQ(trace.frames.back().rfind("(61) ", 0), 0u);
}

TEST(StackTrace, AddressOutsideAnyModuleHasNoSymbol)
{
    const auto heap = std::make_unique<int>(7);
    char line[StackTrace::frameLineSize];
    StackTrace::formatFrame(3, heap.get(), line, sizeof(line));
    EXPECT_TRUE(std::regex_match(std::string(line), std::regex(R"(\(3\) \[0x[0-9A-F]{16}\] \?\? \(\))"))) << line;
}

TEST(StackTrace, FrameLineNeverOverrunsItsBuffer)
{
    char line[24];
    std::memset(line, 'x', sizeof(line));
    StackTrace::formatFrame(12345, reinterpret_cast<const void*>(&recurseAndTrace), line, sizeof(line));
    EXPECT_EQ(std::strlen(line), sizeof(line) - 1);
    EXPECT_EQ(std::string(line), std::string("(12345) [0x0000").substr(0, 15) + std::string(line).substr(15));
}

namespace {

__attribute__((noinline)) int internalFunction(int value) { return value * 3 + depthReached; }

} // namespace

TEST(StackTrace, InternalFunctionsAreNamedWithDebugInformation)
{
    if (!StackTrace::hasLineInformation()) {
        GTEST_SKIP() << "built without a reader of debug information";
    }
    const auto* address = reinterpret_cast<const char*>(&internalFunction) + 4;
    char line[StackTrace::frameLineSize];
    StackTrace::formatFrame(0, address, line, sizeof(line));
    EXPECT_NE(std::string(line).find("] (anonymous namespace)::internalFunction(int) + 0x0000000000000004 ("),
              std::string::npos)
        << line;
    EXPECT_NE(std::string(line).find("StackTraceTest.cpp:"), std::string::npos) << line;
}

namespace {

// A trace taken by the program beside the tests, in a process of its own where no trace has read
// the symbols before (see Programs/SymbolReading.cpp).
struct FreshTrace {
    std::vector<std::string> lines; // with each frame's address left out: it differs per process
    int mapped = -1;                // files the trace mapped, which the reader does for each it reads
    std::vector<std::string> output;
};

FreshTrace traceInFreshProcess(const std::string& mode)
{
    ferun::test::TempDirectory folder;
    ferun::test::ChildProgram program(SYMBOL_READING_PROGRAM, {mode}, {}, folder.getPath());
    EXPECT_EQ(program.wait(), 0) << program.getOutput() << program.getErrors();
    FreshTrace trace;
    const std::regex address(R"(^(\(\d+\) )\[0x[0-9A-F]{16}\] )");
    for (const std::string& line : ferun::test::readLogLines(folder / "stderr.txt")) {
        trace.lines.push_back(std::regex_replace(line, address, "$1"));
    }
    std::istringstream output(program.getOutput());
    for (std::string line; std::getline(output, line);) {
        if (line.rfind("mapped ", 0) == 0) {
            trace.mapped = std::stoi(line.substr(7));
        } else {
            trace.output.push_back(line);
        }
    }
    return trace;
}

} // namespace

TEST(StackTrace, SymbolsReadInTheBackgroundGiveTheSameTraceWithoutAReadOfItsOwn)
{
    if (!StackTrace::hasLineInformation()) {
        GTEST_SKIP() << "built without a reader of debug information";
    }
    const FreshTrace cold = traceInFreshProcess("cold");
    const FreshTrace warm = traceInFreshProcess("warm");
    EXPECT_GT(cold.mapped, 0);
    EXPECT_EQ(warm.mapped, 0);
    ASSERT_GE(cold.lines.size(), 4u);
    EXPECT_EQ(cold.lines[0].rfind("(0) ferun::core::StackTrace::log() + 0x", 0), 0u) << cold.lines[0];
    EXPECT_NE(cold.lines[1].find("main + 0x"), std::string::npos) << cold.lines[1];
    EXPECT_NE(cold.lines[1].find("SymbolReading.cpp:"), std::string::npos) << cold.lines[1];
    EXPECT_EQ(warm.lines, cold.lines);
}

TEST(StackTrace, ALibraryLoadedAfterTheBackgroundReadIsStillNamed)
{
    if (!StackTrace::hasLineInformation()) {
        GTEST_SKIP() << "built without a reader of debug information";
    }
    const FreshTrace late = traceInFreshProcess("late");
    EXPECT_EQ(late.mapped, 0);
    ASSERT_EQ(late.output.size(), 2u);
    EXPECT_NE(late.output[1].find("] " + late.output[0] + " + 0x0000000000000000 ("), std::string::npos)
        << late.output[1];
}
