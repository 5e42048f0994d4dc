#include "Ferun/Core/ExceptionHandler.h"

#include "Ferun/Core/Executable.h"
#include "Ferun/Core/Logger.h"
#include "Ferun/Core/StackTrace.h"

#include <spawn.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstring>
#include <filesystem>

extern char** environ;

// The handlers run on a stack of their own. Before each call that never returns, the address
// sanitizer makes the stacks it knows usable again, and on that stack it first looks up the
// thread's own one, for the main thread through a system file read with the heap: a thread
// stopped inside the allocator would wait there for ever. The functions of the crash path that
// make such calls go without that step (a build without the sanitizer has no such step).
#define FERUN_CRASH_PATH __attribute__((no_sanitize("address")))

namespace ferun::core {

namespace {

// The signal that a fault handler is running for on this thread, so that the failure
// logged is the fault itself rather than an exception that happened to be in flight.
thread_local const siginfo_t* currentSignalInformation = nullptr;
thread_local const ucontext_t* currentSignalContext = nullptr;

std::atomic<bool> startCrashReporter{false};
std::string crashMessage;
std::function<void()> terminateFunction;
char errorText[ExceptionHandler::errorTextSize] = {};

std::atomic<unsigned> watchdogSeconds{ExceptionHandler::defaultWatchdogSeconds};
std::atomic<bool> watchdogArmed{false};
// A crash path that still writes lines is slow, not stuck: the first crash reads the symbols and
// lines of every library for its trace, which under load can take longer than the watchdog's
// bound, and the steps after the trace (the terminate function's file write, the reporter's
// start) then need their own time. The watchdog gives another second at a time until the path
// has written no line for its bound (twice that while a trace is being written, whose first
// frame waits for all the symbols), up to a limit.
constexpr unsigned maxWatchdogExtensions = 20;
std::atomic<unsigned> watchdogExtensions{0};

// The reporter's start, prepared at installation so that the crash path needs neither the
// heap nor the file system to begin it.
struct ReporterStart {
    bool prepared = false;
    char path[PATH_MAX] = {};
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
};
ReporterStart reporterStart;

// A line built in place, never longer than its buffer: the handlers' own texts are made
// without the heap, the locale or a lock.
template <std::size_t Size>
class LineBuffer {
public:
    LineBuffer& operator<<(const char* text)
    {
        while (text != nullptr && *text != '\0' && used + 1 < Size) {
            buffer[used++] = *text++;
        }
        buffer[used] = '\0';
        return *this;
    }
    LineBuffer& operator<<(unsigned long long number)
    {
        char digits[24];
        std::size_t count = 0;
        do {
            digits[count++] = static_cast<char>('0' + number % 10);
            number /= 10;
        } while (number != 0);
        while (count > 0 && used + 1 < Size) {
            buffer[used++] = digits[--count];
        }
        buffer[used] = '\0';
        return *this;
    }
    LineBuffer& operator<<(int number)
    {
        if (number < 0) {
            *this << "-";
            return *this << static_cast<unsigned long long>(-static_cast<long long>(number));
        }
        return *this << static_cast<unsigned long long>(number);
    }
    const char* text() const { return buffer; }

private:
    char buffer[Size] = {};
    std::size_t used = 0;
};

const std::unordered_map<int, std::string> signalNames = {
    {SIGABRT, "SIGABRT"}, {SIGFPE, "SIGFPE"}, {SIGILL, "SIGILL"},
    {SIGINT, "SIGINT"},   {SIGSEGV, "SIGSEGV"}, {SIGTERM, "SIGTERM"},
};

constexpr std::uint32_t accessViolation = 0xC0000005;
constexpr std::uint32_t arrayBoundsExceeded = 0xC000008C;
constexpr std::uint32_t datatypeMisalignment = 0x80000002;
constexpr std::uint32_t floatDivideByZero = 0xC000008E;
constexpr std::uint32_t floatInexactResult = 0xC000008F;
constexpr std::uint32_t floatInvalidOperation = 0xC0000090;
constexpr std::uint32_t floatOverflow = 0xC0000091;
constexpr std::uint32_t floatUnderflow = 0xC0000093;
constexpr std::uint32_t illegalInstruction = 0xC000001D;
constexpr std::uint32_t inPageError = 0xC0000006;
constexpr std::uint32_t integerDivideByZero = 0xC0000094;
constexpr std::uint32_t integerOverflow = 0xC0000095;
constexpr std::uint32_t privilegedInstruction = 0xC0000096;
constexpr std::uint32_t stackOverflow = 0xC00000FD;

const std::unordered_map<std::uint32_t, std::string> exceptionCodeNames = {
    {accessViolation, "EXCEPTION_ACCESS_VIOLATION"},
    {arrayBoundsExceeded, "EXCEPTION_ARRAY_BOUNDS_EXCEEDED"},
    {0x80000003, "EXCEPTION_BREAKPOINT"},
    {datatypeMisalignment, "EXCEPTION_DATATYPE_MISALIGNMENT"},
    {0xC000008D, "EXCEPTION_FLT_DENORMAL_OPERAND"},
    {floatDivideByZero, "EXCEPTION_FLT_DIVIDE_BY_ZERO"},
    {floatInexactResult, "EXCEPTION_FLT_INEXACT_RESULT"},
    {floatInvalidOperation, "EXCEPTION_FLT_INVALID_OPERATION"},
    {floatOverflow, "EXCEPTION_FLT_OVERFLOW"},
    {0xC0000092, "EXCEPTION_FLT_STACK_CHECK"},
    {floatUnderflow, "EXCEPTION_FLT_UNDERFLOW"},
    {illegalInstruction, "EXCEPTION_ILLEGAL_INSTRUCTION"},
    {inPageError, "EXCEPTION_IN_PAGE_ERROR"},
    {integerDivideByZero, "EXCEPTION_INT_DIVIDE_BY_ZERO"},
    {integerOverflow, "EXCEPTION_INT_OVERFLOW"},
    {0xC0000026, "EXCEPTION_INVALID_DISPOSITION"},
    {0xC0000025, "EXCEPTION_NONCONTINUABLE_EXCEPTION"},
    {privilegedInstruction, "EXCEPTION_PRIV_INSTRUCTION"},
    {0x80000004, "EXCEPTION_SINGLE_STEP"},
    {stackOverflow, "EXCEPTION_STACK_OVERFLOW"},
};

// The signals that end a program abnormally and get a handler.
constexpr int handledSignals[] = {SIGABRT, SIGSEGV, SIGBUS, SIGFPE, SIGILL};

bool isFault(const siginfo_t* information)
{
    // Faults are sent by the system (positive codes); a signal sent with kill or raise
    // carries no faulting context worth walking.
    return information != nullptr && information->si_code > 0 && information->si_signo != SIGABRT;
}

std::uintptr_t getStackPointer(const ucontext_t* context)
{
#if defined(__x86_64__)
    return static_cast<std::uintptr_t>(context->uc_mcontext.gregs[REG_RSP]);
#elif defined(__aarch64__)
    return static_cast<std::uintptr_t>(context->uc_mcontext.sp);
#elif defined(__i386__)
    return static_cast<std::uintptr_t>(context->uc_mcontext.gregs[REG_ESP]);
#else
    (void)context;
    return 0;
#endif
}

// Room for the failure line: what is left after the crash message, which always fits.
std::size_t getFailureCapacity()
{
    return ExceptionHandler::errorTextSize - 1 - std::min(crashMessage.size(), ExceptionHandler::errorTextSize - 1);
}

} // namespace

void ExceptionHandler::install()
{
    prepareCrashReporter();
    StackTrace::initSymbolHandler();

    // The fault handlers run on their own stack: a stack overflow leaves no room on the
    // thread's own. Made once per process; installing again reuses it.
    static void* signalStack = nullptr;
    if (signalStack == nullptr) {
        void* stack = ::mmap(nullptr, signalStackSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        signalStack = stack != MAP_FAILED ? stack : nullptr;
    }
    if (signalStack != nullptr) {
        stack_t alternate{};
        alternate.ss_sp = signalStack;
        alternate.ss_size = signalStackSize;
        ::sigaltstack(&alternate, nullptr);
    }

    for (const int signalNumber : handledSignals) {
        registerSignal(signalNumber);
    }
    std::set_terminate(handleException);
}

void ExceptionHandler::registerSignal(int signalNumber)
{
    struct sigaction action {};
    action.sa_sigaction = signalEntry;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    ::sigaction(signalNumber, &action, nullptr);
}

void ExceptionHandler::setTerminateFunction(std::function<void()> function) { terminateFunction = std::move(function); }

void ExceptionHandler::resetTerminateFunction()
{
    // The function itself rather than a lambda calling it: the lambda would be a call site of a
    // function that never returns, with the sanitizer's step before it (see above).
    terminateFunction = &ExceptionHandler::terminate;
}

void ExceptionHandler::setStartCrashReporter(bool start) { startCrashReporter = start; }

bool ExceptionHandler::getStartCrashReporter() { return startCrashReporter; }

void ExceptionHandler::setCrashMessage(const std::string& message) { crashMessage = message; }

void ExceptionHandler::setWatchdogSeconds(unsigned seconds) { watchdogSeconds = seconds; }

const std::string& ExceptionHandler::getCrashMessage() { return crashMessage; }

const char* ExceptionHandler::getErrorText() { return errorText; }

const std::unordered_map<int, std::string>& ExceptionHandler::getSignalNames() { return signalNames; }

const std::unordered_map<std::uint32_t, std::string>& ExceptionHandler::getExceptionCodeNames()
{
    return exceptionCodeNames;
}

void ExceptionHandler::setErrorText(const char* text)
{
    const std::size_t length = ::strnlen(text, getFailureCapacity());
    std::memcpy(errorText, text, length);
    errorText[length] = '\0';
}

FERUN_CRASH_PATH void ExceptionHandler::callTerminateFunction()
{
    // Before the application has set its function (a failure during start-up), and should
    // that function return, the default one ends the process: a handler never returns.
    if (terminateFunction) {
        terminateFunction();
    }
    terminate();
}

void ExceptionHandler::prepareCrashReporter()
{
    if (reporterStart.prepared) {
        return;
    }
    // The reporter beside the program's own file, whatever the working directory.
    std::filesystem::path directory;
    try {
        directory = Executable::getRunningProgramDirectory();
    } catch (const std::exception& exception) {
        logger.logError(exception.what());
        return;
    }
    const std::string path = (directory / "FaultCourier").string();
    if (path.size() >= sizeof(reporterStart.path)) {
        return;
    }
    std::memcpy(reporterStart.path, path.c_str(), path.size() + 1);
    posix_spawn_file_actions_init(&reporterStart.actions);
    posix_spawnattr_init(&reporterStart.attributes);
    // It runs in its own folder with only the standard streams, every signal at its
    // default and none blocked, although it is started from inside a signal handler.
    posix_spawn_file_actions_addchdir_np(&reporterStart.actions, directory.c_str());
    posix_spawn_file_actions_addclosefrom_np(&reporterStart.actions, 3);
    sigset_t signals;
    sigemptyset(&signals);
    posix_spawnattr_setsigmask(&reporterStart.attributes, &signals);
    sigfillset(&signals);
    sigdelset(&signals, SIGKILL);
    sigdelset(&signals, SIGSTOP);
    posix_spawnattr_setsigdefault(&reporterStart.attributes, &signals);
    posix_spawnattr_setflags(&reporterStart.attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    reporterStart.prepared = true;
}

void ExceptionHandler::startCrashReporterOnce()
{
    // Exchanged, so that two failing threads, or a failing thread and the watchdog, never
    // start the reporter twice.
    if (!startCrashReporter.exchange(false)) {
        return;
    }
    const char* logPath = logger.getLogFilePath();
    if (logPath[0] == '\0') {
        logger.logError("No log file to report: FaultCourier is not started.");
        return;
    }
    logger.logError("Starting FaultCourier ...");
    if (!reporterStart.prepared) {
        logger.logError("Could not start \"FaultCourier\": its path is unknown.");
        return;
    }
    // The game does not wait for it: it runs on after the game has gone.
    char* const arguments[] = {reporterStart.path, const_cast<char*>(logPath), nullptr};
    pid_t child = 0;
    const int result = ::posix_spawn(&child, reporterStart.path, &reporterStart.actions, &reporterStart.attributes,
                                     arguments, environ);
    if (result != 0) {
        LineBuffer<PATH_MAX + 128> line;
        const char* reason = ::strerrordesc_np(result);
        line << "Could not start \"" << reporterStart.path << "\": " << (reason != nullptr ? reason : "unknown error");
        logger.logError(line.text());
    }
}

void ExceptionHandler::showErrorText()
{
    const std::size_t used = ::strnlen(errorText, errorTextSize - 1);
    const std::size_t length = std::min(crashMessage.size(), errorTextSize - 1 - used);
    std::memcpy(errorText + used, crashMessage.data(), length);
    errorText[used + length] = '\0';

    // The message box of this platform: one line on the standard error stream.
    const std::size_t textLength = used + length;
    char box[errorTextSize + 1];
    std::memcpy(box, errorText, textLength);
    box[textLength] = '\n';
    for (std::size_t written = 0; written < textLength + 1;) {
        const ssize_t result = ::write(STDERR_FILENO, box + written, textLength + 1 - written);
        if (result < 0 && errno == EINTR) {
            continue;
        }
        if (result <= 0) {
            break;
        }
        written += static_cast<std::size_t>(result);
    }
}

void ExceptionHandler::beginCrashPath()
{
    Logger::enterCrashPath();
    if (watchdogArmed.exchange(true)) {
        return;
    }
    const unsigned seconds = watchdogSeconds;
    if (seconds == 0) {
        return;
    }
    struct sigaction action {};
    action.sa_handler = watchdogEntry;
    action.sa_flags = SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGALRM, &action, nullptr);
    ::alarm(seconds);
}

FERUN_CRASH_PATH void ExceptionHandler::watchdogEntry(int)
{
    const std::int64_t quiet = Logger::getMonotonicMilliseconds() - Logger::getLastCrashPathLineTime();
    const std::int64_t bound = static_cast<std::int64_t>(watchdogSeconds.load()) * 1000;
    if (quiet < (StackTrace::isLogging() ? 2 * bound : bound) &&
        watchdogExtensions.fetch_add(1) < maxWatchdogExtensions) {
        ::alarm(1);
        return;
    }
    Logger::enterCrashPath();
    LineBuffer<128> line;
    line << "The crash handling did not end within "
         << static_cast<unsigned long long>(watchdogSeconds.load() + std::min(watchdogExtensions.load(), maxWatchdogExtensions))
         << " s.";
    logger.logError(line.text());
    startCrashReporterOnce();
    ::_exit(1);
}

FERUN_CRASH_PATH void ExceptionHandler::terminate()
{
    beginCrashPath();
    logger.logError("ExceptionHandler::terminate()");
    startCrashReporterOnce();
    showErrorText();
    ::_exit(1);
}

FERUN_CRASH_PATH void ExceptionHandler::handleException()
{
    beginCrashPath();
    logger.logError("ExceptionHandler::handleException()");
    logCurrentException();
    callTerminateFunction();
}

FERUN_CRASH_PATH void ExceptionHandler::handleInvalidParameter()
{
    beginCrashPath();
    logger.logError("ExceptionHandler::handleInvalidParameter()");
    StackTrace::log();
    callTerminateFunction();
}

FERUN_CRASH_PATH void ExceptionHandler::handlePureVirtualCall()
{
    beginCrashPath();
    logger.logError("ExceptionHandler::handlePureVirtualCall()");
    StackTrace::log();
    callTerminateFunction();
}

FERUN_CRASH_PATH void ExceptionHandler::signalEntry(int signalNumber, siginfo_t* information, void* context)
{
    currentSignalInformation = information;
    currentSignalContext = static_cast<const ucontext_t*>(context);
    handleSignal(signalNumber);
}

FERUN_CRASH_PATH void ExceptionHandler::handleSignal(int signalNumber)
{
    // Inside a signal handler: every line is built on the stack and written with system
    // calls, so that a thread stopped inside the heap or the logger cannot hold this up.
    beginCrashPath();
    registerSignal(signalNumber);
    logger.logError("ExceptionHandler::handleSignal()");
    const auto name = signalNames.find(signalNumber);
    LineBuffer<128> line;
    line << signalNumber << " " << (name != signalNames.end() ? name->second.c_str() : "<Unknown>") << " ";
    setErrorText(line.text());
    logger.logError(line.text());
    logCurrentException();
    callTerminateFunction();
}

FERUN_CRASH_PATH void ExceptionHandler::logCurrentException()
{
    if (isFault(currentSignalInformation)) {
        logStructuredException(currentSignalInformation, currentSignalContext);
        return;
    }
    if (const std::exception_ptr current = std::current_exception()) {
        try {
            std::rethrow_exception(current);
        } catch (const std::exception& exception) {
            logException(exception);
        } catch (...) {
            setErrorText("Unknown exception");
            logger.logError("Unknown exception");
        }
    }
    StackTrace::log();
}

FERUN_CRASH_PATH void ExceptionHandler::logException(const std::exception& exception)
{
    const char* text = exception.what();
    if (text == nullptr) {
        text = "";
    }
    // The log gets the whole text; the box only what fits beside the crash message.
    setErrorText(text);
    logger.logError(text);
    const auto* nested = dynamic_cast<const std::nested_exception*>(&exception);
    if (nested != nullptr && nested->nested_ptr() != nullptr) {
        try {
            nested->rethrow_nested();
        } catch (const std::exception& inner) {
            logException(inner);
        } catch (...) {
            // A nested object of another type ends the chain.
        }
    }
}

std::uint32_t ExceptionHandler::getExceptionCode(const siginfo_t& information, const ucontext_t* context)
{
    switch (information.si_signo) {
    case SIGSEGV: {
        // A fault just beside the interrupted stack pointer is the stack running into its
        // guard page.
        if (context != nullptr) {
            const auto address = reinterpret_cast<std::uintptr_t>(information.si_addr);
            const std::uintptr_t stackPointer = getStackPointer(context);
            const std::uintptr_t distance = address > stackPointer ? address - stackPointer : stackPointer - address;
            if (stackPointer != 0 && distance <= 64 * 1024) {
                return stackOverflow;
            }
        }
        return accessViolation;
    }
    case SIGBUS:
        return information.si_code == BUS_ADRALN ? datatypeMisalignment : inPageError;
    case SIGFPE:
        switch (information.si_code) {
        case FPE_INTDIV: return integerDivideByZero;
        case FPE_INTOVF: return integerOverflow;
        case FPE_FLTDIV: return floatDivideByZero;
        case FPE_FLTOVF: return floatOverflow;
        case FPE_FLTUND: return floatUnderflow;
        case FPE_FLTRES: return floatInexactResult;
        case FPE_FLTSUB: return arrayBoundsExceeded;
        default: return floatInvalidOperation;
        }
    case SIGILL:
        return information.si_code == ILL_PRVOPC || information.si_code == ILL_PRVREG ? privilegedInstruction
                                                                                     : illegalInstruction;
    default:
        return 0;
    }
}

void ExceptionHandler::logStructuredException(const siginfo_t* information, const ucontext_t* context)
{
    if (information == nullptr || context == nullptr) {
        return;
    }
    const std::uint32_t code = getExceptionCode(*information, context);
    const auto name = exceptionCodeNames.find(code);
    LineBuffer<128> line;
    line << static_cast<unsigned long long>(code) << " "
         << (name != exceptionCodeNames.end() ? name->second.c_str() : "<Unknown>") << " ";
    setErrorText(line.text());
    logger.logError(line.text());
    StackTrace::logFromContext(context);
}

} // namespace ferun::core

// A pure virtual call lands here instead of in the runtime's own handler, which would only
// print a line and abort without the trace.
extern "C" void __cxa_pure_virtual() { ferun::core::ExceptionHandler::handlePureVirtualCall(); }
