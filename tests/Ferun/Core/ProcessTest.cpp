#include "Ferun/Core/Exception.h"
#include "Ferun/Core/Process.h"

#include "Support/ArgumentRecord.h"
#include "Support/LogCapture.h"
#include "Support/TempDirectory.h"

#include <gtest/gtest.h>

#include <unistd.h>

using ferun::core::Process;
using ferun::test::ScopedEnvironment;
using ferun::test::TempDirectory;

namespace {

std::string readAll(int handle)
{
    std::string text;
    char buffer[256];
    for (ssize_t count; (count = ::read(handle, buffer, sizeof(buffer))) > 0;) {
        text.append(buffer, static_cast<std::size_t>(count));
    }
    return text;
}

// Runs the parent's part of a test with another working directory.
class ScopedWorkingDirectory {
public:
    explicit ScopedWorkingDirectory(const std::filesystem::path& path) : previous(std::filesystem::current_path())
    {
        std::filesystem::current_path(path);
    }
    ~ScopedWorkingDirectory() { std::filesystem::current_path(previous); }

private:
    std::filesystem::path previous;
};

std::string captureFailure(const std::function<void()>& action)
{
    testing::internal::CaptureStderr();
    std::string message;
    try {
        action();
    } catch (const ferun::core::Exception& exception) {
        message = exception.what();
    }
    testing::internal::GetCapturedStderr();
    return message;
}

} // namespace

TEST(Process, EmptyCommandAndMissingProgramFail)
{
    const std::string empty = captureFailure([] { Process process({}); });
    EXPECT_NE(empty.find(": Assertion \"!command.empty()\" failed."), std::string::npos) << empty;

    const std::string missing = captureFailure([] { Process process({"/nonexistent/program", "x"}); });
    EXPECT_NE(missing.find(": Could not start \"/nonexistent/program\": No such file or directory"), std::string::npos)
        << missing;
}

TEST(Process, WorkingDirectoryFollowsTheProgramPathUnlessGiven)
{
    TempDirectory folder;
    std::filesystem::create_directories(folder / "bin");
    std::filesystem::create_directories(folder / "other");
    std::filesystem::copy_file(ferun::test::getArgumentRecorderPath(), folder / "bin" / "recorder");
    const auto root = std::filesystem::canonical(folder.getPath());
    ScopedWorkingDirectory inFolder(root);
    ScopedEnvironment path("PATH", (root / "bin").string() + ":/usr/bin:/bin");

    struct Case {
        std::string program;
        std::filesystem::path workingDirectory;
        std::filesystem::path expected;
    };
    const std::vector<Case> cases = {
        {(root / "bin" / "recorder").string(), {}, root / "bin"},
        {"bin/recorder", {}, root / "bin"},
        {"./bin/recorder", {}, root / "bin"},
        {"recorder", {}, root},                         // a bare name has no directory part: "."
        {"bin/recorder", root / "other", root / "other"}, // an explicit directory wins
    };
    for (const Case& testCase : cases) {
        const auto record = root / "record.txt";
        std::filesystem::remove(record);
        ScopedEnvironment recordPath("FERUN_ARGUMENT_RECORD", record.string());
        Process::Context context;
        context.workingDirectory = testCase.workingDirectory;
        Process process({testCase.program}, context);
        process.wait();
        EXPECT_EQ(process.getReturnStatus(), 0);
        const auto lines = ferun::test::readFile(record);
        EXPECT_EQ(lines, testCase.expected.string() + "\n") << testCase.program;
    }
}

TEST(Process, ArgumentsReachTheChildUnchanged)
{
    TempDirectory folder;
    const auto record = folder / "record.txt";
    ScopedEnvironment recordPath("FERUN_ARGUMENT_RECORD", record.string());
    const std::vector<std::string> arguments = {"two words", "\"quoted\"", "$(touch x); `id` | *", "", "-x"};
    std::vector<std::string> command = {ferun::test::getArgumentRecorderPath().string()};
    command.insert(command.end(), arguments.begin(), arguments.end());
    Process process(command);
    process.wait();
    auto lines = ferun::test::waitForArgumentRecord(record);
    ASSERT_FALSE(lines.empty());
    lines.erase(lines.begin());
    EXPECT_EQ(lines, arguments);
    EXPECT_FALSE(std::filesystem::exists(ferun::test::getArgumentRecorderPath().parent_path() / "x"));
}

TEST(Process, PipesCarryInputAndOutputAndTheEndIsObservedOnce)
{
    Process::Context context;
    context.standardInput = Process::Stream::Pipe;
    context.standardOutput = Process::Stream::Pipe;
    context.standardError = Process::Stream::Pipe;
    Process process({"/bin/cat"}, context);
    ASSERT_NE(process.getStandardInputPipe(), nullptr);
    // The child's ends are closed in the parent right after the start.
    EXPECT_EQ(process.getStandardInputPipe()->getInputHandle(), -1);
    EXPECT_EQ(process.getStandardOutputPipe()->getOutputHandle(), -1);
    EXPECT_EQ(process.getStandardErrorPipe()->getOutputHandle(), -1);

    // cat blocks on its input until the parent closes it.
    EXPECT_TRUE(process.isRunning());
    EXPECT_EQ(process.getReturnStatus(), -1);
    const std::string text = "line one\nline two\n";
    ASSERT_EQ(::write(process.getStandardInputPipe()->getOutputHandle(), text.data(), text.size()),
              static_cast<ssize_t>(text.size()));
    process.getStandardInputPipe()->closeOutputHandle();
    EXPECT_EQ(readAll(process.getStandardOutputPipe()->getInputHandle()), text);
    EXPECT_EQ(readAll(process.getStandardErrorPipe()->getInputHandle()), "");
    process.wait();
    EXPECT_EQ(process.getProcessId(), 0);
    EXPECT_EQ(process.getReturnStatus(), 0);
    EXPECT_FALSE(process.isRunning());
    process.wait(); // returns at once
}

TEST(Process, ExitCodesAndSignals)
{
    struct Case {
        std::string script;
        int expected;
    };
    for (const Case& testCase : {Case{"exit 3", 3}, Case{"exit 0", 0}, Case{"kill -9 $$", 128 + 9}}) {
        Process process({"/bin/sh", "-c", testCase.script});
        process.wait();
        EXPECT_EQ(process.getReturnStatus(), testCase.expected) << testCase.script;
        EXPECT_FALSE(process.isRunning());
        EXPECT_EQ(process.getReturnStatus(), testCase.expected) << testCase.script;
    }
}

TEST(Process, OtherStreamSettingsAndShownWindows)
{
    // A stream without a handle is the null device: cat reads end of file at once.
    Process::Context closedInput;
    closedInput.standardInput = 2;
    closedInput.standardOutput = Process::Stream::Pipe;
    Process cat({"/bin/cat"}, closedInput);
    EXPECT_EQ(readAll(cat.getStandardOutputPipe()->getInputHandle()), "");
    cat.wait();
    EXPECT_EQ(cat.getReturnStatus(), 0);

    // With a shown window the pipe exists but the child is not connected to it.
    Process::Context shown;
    shown.showWindow = 1;
    shown.standardOutput = Process::Stream::Pipe;
    Process shell({"/bin/sh", "-c", "true"}, shown);
    ASSERT_NE(shell.getStandardOutputPipe(), nullptr);
    EXPECT_EQ(readAll(shell.getStandardOutputPipe()->getInputHandle()), "");
    shell.wait();
    EXPECT_EQ(shell.getReturnStatus(), 0);
}

TEST(Process, OpenRejectsEverythingButWebAddressesAndFolders)
{
    TempDirectory folder;
    ferun::test::writeFile(folder / "document.txt", "text");
    ferun::test::LogCapture capture;
    const std::vector<std::string> rejected = {
        "",
        "ftp://example.com/file",
        "file:///etc/passwd",
        "javascript:alert(1)",
        "steam://run/2410",
        "http://example.com/two words",
        "https://example.com/\nsecond line",
        "/nonexistent/folder",
        (folder / "document.txt").string(),
        "$(touch /tmp/x)",
    };
    testing::internal::CaptureStderr();
    for (const std::string& text : rejected) {
        Process::open(text);
    }
    testing::internal::GetCapturedStderr();
    const std::string log = capture.getText();
    for (const std::string& text : rejected) {
        EXPECT_NE(log.find(": Warning: Could not open \"" + text + "\"."), std::string::npos) << text;
    }
}

TEST(Process, OpenHandsAddressesAndFoldersToTheDesktop)
{
    TempDirectory opener;
    std::filesystem::create_symlink(ferun::test::getArgumentRecorderPath(), opener / "xdg-open");
    ScopedEnvironment path("PATH", opener.getPath().string());
    const std::string folder = std::filesystem::canonical(opener.getPath()).string();
    for (const std::string& target : {std::string("HTTPS://example.com/a?b=c&d=$(id)"), folder}) {
        const auto record = opener / "record.txt";
        std::filesystem::remove(record);
        ScopedEnvironment recordPath("FERUN_ARGUMENT_RECORD", record.string());
        Process::open(target);
        const auto lines = ferun::test::waitForArgumentRecord(record);
        ASSERT_EQ(lines.size(), 2u) << target;
        EXPECT_EQ(lines[1], target);
    }

    // A desktop without an opener: the warning, nothing else.
    ferun::test::LogCapture capture;
    ScopedEnvironment noOpener("PATH", (opener / "none").string());
    testing::internal::CaptureStderr();
    Process::open("https://example.com/");
    testing::internal::GetCapturedStderr();
    EXPECT_TRUE(capture.contains(": Warning: Could not open \"https://example.com/\"."));
}

TEST(Process, EndObservedByPollingAndBadParentStream)
{
    Process process({"/bin/sh", "-c", "exit 7"});
    // Not a timing assertion: the bound only keeps a broken child from hanging the test.
    for (int attempt = 0; attempt < 6000 && process.isRunning(); ++attempt) {
        EXPECT_EQ(process.getReturnStatus() == -1 || process.getReturnStatus() == 7, true);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(process.getProcessId(), 0);
    EXPECT_EQ(process.getReturnStatus(), 7);
    EXPECT_FALSE(process.isRunning());

    // A parent without a standard input cannot pass it on.
    // (Capturing opens a file, which would take the free descriptor: close it inside.)
    const std::string message = captureFailure([] {
        const int savedInput = ::dup(STDIN_FILENO);
        ::close(STDIN_FILENO);
        try {
            Process child({"/bin/true"});
        } catch (...) {
            ::dup2(savedInput, STDIN_FILENO);
            ::close(savedInput);
            throw;
        }
        ::dup2(savedInput, STDIN_FILENO);
        ::close(savedInput);
    });
    EXPECT_TRUE(message.ends_with(": Bad file descriptor")) << message;

    // A working directory that does not exist fails the start.
    Process::Context missing;
    missing.workingDirectory = "/nonexistent/folder";
    const std::string start = captureFailure([&missing] { Process child({"/bin/true"}, missing); });
    EXPECT_TRUE(start.ends_with(": Could not start \"/bin/true\": No such file or directory")) << start;
}
