#pragma once

#include <signal.h>
#include <ucontext.h>

#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <string>
#include <unordered_map>

namespace ferun::core {

// The last line of defence of every program built on the engine. Once installed, an
// escaping exception, abort, a pure virtual call and the fault signals (segmentation
// fault, also by stack overflow, bus error, floating-point and illegal-instruction
// signals) each write what they know to the log, then call the terminate function, which
// starts the crash reporter once, shows the failure on the standard error stream and ends
// the process with exit code 1.
class ExceptionHandler {
public:
    // Size of the last failure line plus the crash message; the message always fits.
    static constexpr std::size_t errorTextSize = 4096;
    // The fault handlers run on a stack of their own, so that a stack overflow is
    // reported too. Room for the log lines, the symbol lookups and the reporter's start.
    static constexpr std::size_t signalStackSize = 1024 * 1024;
    // A crash path that has written no line for this long is stuck (in a hung file system, or
    // on something the failing thread held that the path was not meant to touch): the watchdog
    // then starts the reporter if that has not happened yet and ends the process with exit
    // code 1. The path itself takes no lock and allocates nothing; only the first trace of a
    // process is slow (it reads the symbols of every library, seconds on a busy machine, unless
    // start-up has had them read in the background), and it gets twice the bound for its first
    // line.
    static constexpr unsigned defaultWatchdogSeconds = 4;

    ExceptionHandler() = delete;

    // Installs the handlers and prepares everything the crash path needs that could fail
    // or allocate: the reporter's path and start-up records, the signal stack, the unwinder.
    static void install();

    static void setTerminateFunction(std::function<void()> function);
    static void resetTerminateFunction();
    [[noreturn]] static void terminate();

    static void setStartCrashReporter(bool start);
    static bool getStartCrashReporter();
    static void setCrashMessage(const std::string& message);
    static void setWatchdogSeconds(unsigned seconds);
    static const std::string& getCrashMessage();
    // The last failure line (and, once terminating, the crash message after it).
    static const char* getErrorText();

    // The handlers. None of them returns.
    [[noreturn]] static void handleException();
    // No runtime of this platform reports invalid parameters; kept for code that detects
    // one itself.
    [[noreturn]] static void handleInvalidParameter();
    [[noreturn]] static void handlePureVirtualCall();
    [[noreturn]] static void handleSignal(int signalNumber);

    static void logException(const std::exception& exception);
    static void logCurrentException();
    // A fault signal with its code name and the stack walked from where it happened.
    static void logStructuredException(const siginfo_t* information, const ucontext_t* context);

    static const std::unordered_map<int, std::string>& getSignalNames();
    static const std::unordered_map<std::uint32_t, std::string>& getExceptionCodeNames();
    // The code name of a fault signal: what the fault is called in every crash log.
    static std::uint32_t getExceptionCode(const siginfo_t& information, const ucontext_t* context);

private:
    static void signalEntry(int signalNumber, siginfo_t* information, void* context);
    static void watchdogEntry(int signalNumber);
    static void registerSignal(int signalNumber);
    // Marks the calling thread as crashing (its log lines take no lock) and arms the
    // watchdog once per process.
    static void beginCrashPath();
    static void prepareCrashReporter();
    // Starts the reporter if it is to be started and has not been yet. Only system calls
    // on records prepared at installation: safe inside a signal handler.
    static void startCrashReporterOnce();
    static void showErrorText();
    [[noreturn]] static void callTerminateFunction();
    static void setErrorText(const char* text);
};

} // namespace ferun::core
