#include "Ferun/Core/Process.h"

#include "Ferun/Core/Exception.h"
#include "Ferun/Core/Logger.h"
#include "Ferun/Core/SystemErrorInterpreter.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cctype>
#include <thread>

extern char** environ;

namespace ferun::core {

namespace {

// Owns the start-up records of posix_spawn for the length of one start.
struct SpawnRecords {
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;

    SpawnRecords()
    {
        posix_spawn_file_actions_init(&actions);
        posix_spawnattr_init(&attributes);
    }
    ~SpawnRecords()
    {
        posix_spawnattr_destroy(&attributes);
        posix_spawn_file_actions_destroy(&actions);
    }
    SpawnRecords(const SpawnRecords&) = delete;
    SpawnRecords& operator=(const SpawnRecords&) = delete;
};

std::string quote(const std::string& text) { return "\"" + text + "\""; }

bool startsWithNoCase(const std::string& text, const std::string& prefix)
{
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(), [](char expected, char actual) {
               return std::tolower(static_cast<unsigned char>(actual)) == expected;
           });
}

// A web address the desktop may open: http or https, or a page of the store platform's client
// ("steam://url/", which the client registers with the desktop), and nothing a URL never holds
// unencoded (blanks, control characters).
bool isWebAddress(const std::string& text)
{
    if (!startsWithNoCase(text, "http://") && !startsWithNoCase(text, "https://") &&
        !startsWithNoCase(text, "steam://url/")) {
        return false;
    }
    return std::none_of(text.begin(), text.end(), [](char character) {
        const auto code = static_cast<unsigned char>(character);
        return code <= 0x20 || code == 0x7F;
    });
}

} // namespace

Process::Process(const std::vector<std::string>& command) : Process(command, Context()) {}

Process::Process(const std::vector<std::string>& command, const Context& context)
{
    FERUN_ASSERT(!command.empty());

    if (context.standardInput == Stream::Pipe) {
        standardInputPipe = std::make_unique<core::Pipe>();
        standardInputPipe->setInheritOutputHandle(false);
    }
    if (context.standardOutput == Stream::Pipe) {
        standardOutputPipe = std::make_unique<core::Pipe>();
        standardOutputPipe->setInheritInputHandle(false);
    }
    if (context.standardError == Stream::Pipe) {
        standardErrorPipe = std::make_unique<core::Pipe>();
        standardErrorPipe->setInheritInputHandle(false);
    }

    SpawnRecords records;
    if (context.showWindow == 0) {
        configureChildStdStreams(context, &records.actions);
    } else {
        posix_spawn_file_actions_addclosefrom_np(&records.actions, 3);
    }

    // The child starts with every signal at its default and none blocked, also when the
    // start happens inside a signal handler (the crash path).
    sigset_t signals;
    sigemptyset(&signals);
    posix_spawnattr_setsigmask(&records.attributes, &signals);
    sigfillset(&signals);
    sigdelset(&signals, SIGKILL);
    sigdelset(&signals, SIGSTOP);
    posix_spawnattr_setsigdefault(&records.attributes, &signals);
    posix_spawnattr_setflags(&records.attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    const std::filesystem::path programPath(command.front());
    std::filesystem::path workingDirectory = context.workingDirectory;
    if (workingDirectory.empty()) {
        workingDirectory = programPath.parent_path();
    }
    if (workingDirectory.empty()) {
        workingDirectory = ".";
    }
    posix_spawn_file_actions_addchdir_np(&records.actions, workingDirectory.c_str());

    // The child changes its directory before the program is loaded: a program path with a
    // directory part is made absolute here, a bare name is searched on the PATH.
    const bool searchPath = command.front().find('/') == std::string::npos;
    const std::string program = searchPath ? command.front() : std::filesystem::absolute(programPath).string();

    std::vector<char*> arguments;
    arguments.reserve(command.size() + 1);
    for (const std::string& argument : command) {
        arguments.push_back(const_cast<char*>(argument.c_str()));
    }
    arguments.push_back(nullptr);

    pid_t child = 0;
    const int result = searchPath
                           ? ::posix_spawnp(&child, program.c_str(), &records.actions, &records.attributes,
                                            arguments.data(), environ)
                           : ::posix_spawn(&child, program.c_str(), &records.actions, &records.attributes,
                                           arguments.data(), environ);
    if (result != 0) {
        FERUN_THROW("Could not start " + quote(command.front()) + ": " +
                    SystemErrorInterpreter::getErrorMessage(static_cast<std::uint32_t>(result)));
    }
    processId = child;
    if (standardInputPipe) {
        standardInputPipe->closeInputHandle();
    }
    if (standardOutputPipe) {
        standardOutputPipe->closeOutputHandle();
    }
    if (standardErrorPipe) {
        standardErrorPipe->closeOutputHandle();
    }
}

Process::~Process() = default;

void Process::configureChildStdStreams(const Context& context, void* fileActions)
{
    auto* actions = static_cast<posix_spawn_file_actions_t*>(fileActions);
    const auto connect = [actions](int setting, int childEnd, int stream, int nullMode) {
        if (setting == Stream::Pipe) {
            // dup2 in the child clears close-on-exec on the stream itself.
            posix_spawn_file_actions_adddup2(actions, childEnd, stream);
        } else if (setting == Stream::Parent) {
            if (::fcntl(stream, F_GETFD) == -1) {
                FERUN_THROW(SystemErrorInterpreter::getLastErrorMessage());
            }
        } else {
            // No stream: the null device, so that the child's next open file never lands
            // on a standard stream number.
            posix_spawn_file_actions_addopen(actions, stream, "/dev/null", nullMode, 0);
        }
    };
    connect(context.standardInput, 
            standardInputPipe ? standardInputPipe->getInputHandle() : -1, STDIN_FILENO, O_RDONLY);
    connect(context.standardOutput, 
            standardOutputPipe ? standardOutputPipe->getOutputHandle() : -1, STDOUT_FILENO, O_WRONLY);
    connect(context.standardError, 
            standardErrorPipe ? standardErrorPipe->getOutputHandle() : -1, STDERR_FILENO, O_WRONLY);
}

void Process::storeStatus(int status)
{
    if (WIFEXITED(status)) {
        exitCode = WEXITSTATUS(status);
    } else if (WIFSIGNALED(status)) {
        exitCode = signalExitBase + WTERMSIG(status);
    }
}

bool Process::isRunning()
{
    if (processId == 0) {
        return false;
    }
    int status = 0;
    pid_t result = 0;
    do {
        result = ::waitpid(processId, &status, WNOHANG);
    } while (result == -1 && errno == EINTR);
    if (result == -1) {
        FERUN_THROW("Could not get return status of " + quote(std::to_string(processId)) + ": " +
                    SystemErrorInterpreter::getLastErrorMessage());
    }
    if (result == 0) {
        exitCode = -1;
        return true;
    }
    storeStatus(status);
    processId = 0;
    return false;
}

int Process::getReturnStatus()
{
    isRunning();
    return exitCode;
}

void Process::wait()
{
    if (processId == 0) {
        return;
    }
    int status = 0;
    pid_t result = 0;
    do {
        result = ::waitpid(processId, &status, 0);
    } while (result == -1 && errno == EINTR);
    if (result == -1) {
        FERUN_THROW("Waiting for " + quote(std::to_string(processId)) + " failed: " +
                    SystemErrorInterpreter::getLastErrorMessage());
    }
    storeStatus(status);
    processId = 0;
}

void Process::open(const std::string& text)
{
    const std::string warning = "Could not open " + quote(text) + ".";
    std::string target;
    if (isWebAddress(text)) {
        target = text;
    } else {
        // Only folders: a document or program path would let a caller run anything the
        // desktop associates with it. The absolute form never reads as an option.
        std::error_code error;
        if (!text.empty() && std::filesystem::is_directory(text, error)) {
            target = std::filesystem::absolute(text, error).string();
        }
    }
    if (target.empty()) {
        FERUN_LOG_WARNING(warning);
        return;
    }
    std::shared_ptr<Process> opener;
    try {
        opener = std::make_shared<Process>(std::vector<std::string>{"xdg-open", target});
    } catch (const std::exception&) {
        FERUN_LOG_WARNING(warning);
        return;
    }
    // The handler may take a while (it can start the browser itself); it is reaped in the
    // background so the caller does not wait and no finished child is left behind.
    std::thread([opener, warning]() {
        try {
            opener->wait();
            if (opener->getReturnStatus() != 0) {
                FERUN_LOG_WARNING(warning);
            }
        } catch (const std::exception&) {
            FERUN_LOG_WARNING(warning);
        }
    }).detach();
}

} // namespace ferun::core
