#include "Ferun/Core/ExceptionHandler.h"

#include "Ferun/Core/Executable.h"
#include "Ferun/Core/Logger.h"
#include "Ferun/Core/Process.h"
#include "Ferun/Core/StackTrace.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <filesystem>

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
    terminateFunction = [] { ExceptionHandler::terminate(); };
}

void ExceptionHandler::setStartCrashReporter(bool start) { startCrashReporter = start; }

bool ExceptionHandler::getStartCrashReporter() { return startCrashReporter; }

void ExceptionHandler::setCrashMessage(const std::string& message) { crashMessage = message; }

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

void ExceptionHandler::callTerminateFunction()
{
    // Before the application has set its function (a failure during start-up), and should
    // that function return, the default one ends the process: a handler never returns.
    if (terminateFunction) {
        terminateFunction();
    }
    terminate();
}

void ExceptionHandler::terminate()
{
    logger.logError("ExceptionHandler::terminate()");
    // Exchanged, so that two failing threads never start the reporter twice.
    if (startCrashReporter.exchange(false)) {
        try {
            logger.logError("Starting FaultCourier ...");
            // The reporter beside the program's own file, whatever the working directory;
            // the game does not wait for it, it runs on after the game has gone.
            const std::filesystem::path reporter = Executable::getRunningProgramDirectory() / "FaultCourier";
            const std::filesystem::path logPath =
                std::filesystem::absolute(logger.getLogDirectory() / logger.getLogFile());
            Process process({reporter.string(), logPath.string()});
        } catch (const std::exception& exception) {
            logger.logError(exception.what());
        }
    }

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
        if (result <= 0) {
            break;
        }
        written += static_cast<std::size_t>(result);
    }
    ::_exit(1);
}

void ExceptionHandler::handleException()
{
    logger.logError("ExceptionHandler::handleException()");
    logCurrentException();
    callTerminateFunction();
}

void ExceptionHandler::handleInvalidParameter()
{
    logger.logError("ExceptionHandler::handleInvalidParameter()");
    StackTrace::log();
    callTerminateFunction();
}

void ExceptionHandler::handlePureVirtualCall()
{
    logger.logError("ExceptionHandler::handlePureVirtualCall()");
    StackTrace::log();
    callTerminateFunction();
}

void ExceptionHandler::signalEntry(int signalNumber, siginfo_t* information, void* context)
{
    currentSignalInformation = information;
    currentSignalContext = static_cast<const ucontext_t*>(context);
    handleSignal(signalNumber);
}

void ExceptionHandler::handleSignal(int signalNumber)
{
    registerSignal(signalNumber);
    logger.logError("ExceptionHandler::handleSignal()");
    const auto name = signalNames.find(signalNumber);
    char line[128];
    std::snprintf(line, sizeof(line), "%i %s ", signalNumber,
                  name != signalNames.end() ? name->second.c_str() : "<Unknown>");
    setErrorText(line);
    logger.logError(line);
    logCurrentException();
    callTerminateFunction();
}

void ExceptionHandler::logCurrentException()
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

void ExceptionHandler::logException(const std::exception& exception)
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
    char line[128];
    std::snprintf(line, sizeof(line), "%u %s ", code,
                  name != exceptionCodeNames.end() ? name->second.c_str() : "<Unknown>");
    setErrorText(line);
    logger.logError(line);
    StackTrace::logFromContext(context);
}

} // namespace ferun::core

// A pure virtual call lands here instead of in the runtime's own handler, which would only
// print a line and abort without the trace.
extern "C" void __cxa_pure_virtual() { ferun::core::ExceptionHandler::handlePureVirtualCall(); }
