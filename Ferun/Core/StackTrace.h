#pragma once

#include <cstddef>
#include <cstdint>

#include <ucontext.h>

namespace ferun::core {

// Symbolised call stacks for the crash log, each followed by the list of loaded modules
// so that addresses can be placed afterwards. Runs on the failing thread, possibly inside
// a signal handler on the alternate signal stack: buffers are fixed and small.
class StackTrace {
public:
    // Limits of one trace.
    static constexpr std::size_t frameLineSize = 10240;   // a logged frame line holds at most 10239 characters
    static constexpr std::size_t modulePathSize = 1040;
    static constexpr std::size_t symbolNameSize = 2000;   // the mangled name is cut here
    static constexpr std::size_t undecoratedNameSize = 1024;
    static constexpr int maxCurrentFrames = 62;
    // A walk from a fault has no limit of its own, but a stack overflow leaves tens of
    // thousands of frames: the walk keeps the innermost ones, which show the recursion.
    static constexpr int maxContextFrames = 1024;
    static constexpr int maxModules = 256;

    // Loads the unwinder and remembers the executable's path, so that the first trace
    // inside a signal handler needs neither the dynamic loader nor the file system.
    // Returns false (after a warning) when that fails; traces then print "??" for names.
    static bool initSymbolHandler();
    // Whether traces name internal functions and give source files and lines (builds whose
    // compiler brings its reader of debug information).
    static bool hasLineInformation();

    // The first trace of a process reads the symbols and lines of every loaded file, which takes
    // a second or more with a hundred libraries. Called once start-up has loaded its libraries,
    // this reads them on a thread of low priority, so that a trace later, a crash's above all,
    // reads nothing. Traces use these tables once the read has ended, and as long as no library
    // has been loaded or unloaded since it began; until then, and after, they read their own as
    // before. Once per process; later calls do nothing.
    static void readSymbolsInBackground();
    // Whether that read has ended with tables to use (always, where there is nothing to read).
    static bool areSymbolsRead();

    // The calling thread's stack, frame 0 being this function, then the module list.
    static void log();
    // The stack of the interrupted code of a fault signal, starting at the faulting
    // instruction, then the module list.
    static void logFromContext(const ucontext_t* context);
    // The symbol text of one address: "name + 0x<displacement>" or "??", then
    // " (file:line)" when known.
    static std::uint64_t getSymbol(const void* address, char* buffer, std::uint64_t size);
    static void logModules();

    // Whether a trace is being written now: its first line may wait for the symbols of every
    // library, so the crash path's watchdog gives it longer.
    static bool isLogging();

    // One frame line: "(n) [0x<address>] <symbol> (<module path>)".
    static void formatFrame(unsigned number, const void* address, char* buffer, std::size_t size);

private:
    static void logFrames(void* const* frames, int count);
};

} // namespace ferun::core
