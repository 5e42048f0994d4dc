// Takes a stack trace in a process of its own, where no trace has read the symbols yet, for the
// tests of the symbols read in the background:
//   SymbolReading cold   the trace reads the symbols itself
//   SymbolReading warm   they are read in the background first, then the trace is taken
//   SymbolReading late   as warm, then a library is loaded and one of its functions looked up
// The trace goes to the log on the standard error stream; the standard output gets
// "mapped <count>", the files the trace mapped, and in the late mode the function's name and
// its frame line.
#include "Ferun/Core/StackTrace.h"

#include <dlfcn.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>

using ferun::core::StackTrace;

namespace {

// The reader of debug information maps the parts of each file it reads and keeps them: the
// count of file mappings grows with every read, and with nothing else a trace does.
int countFileMappings()
{
    std::ifstream maps("/proc/self/maps");
    int count = 0;
    for (std::string line; std::getline(maps, line);) {
        count += line.find(" /") != std::string::npos ? 1 : 0;
    }
    return count;
}

// Bounded, so that a read that never ends fails the test instead of hanging it.
bool waitForSymbols()
{
    for (int round = 0; round < 12000 && !StackTrace::areSymbolsRead(); ++round) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return StackTrace::areSymbolsRead();
}

// Looks up a function of a library that was not loaded when the symbols were read.
int lookUpLateLibrary()
{
    struct Library {
        const char* file;
        const char* function;
    };
    static constexpr Library libraries[] = {{"libbz2.so.1.0", "BZ2_bzlibVersion"},
                                            {"liblzma.so.5", "lzma_version_string"},
                                            {"libexpat.so.1", "XML_ExpatVersion"},
                                            {"libuuid.so.1", "uuid_generate"}};
    for (const Library& library : libraries) {
        if (::dlopen(library.file, RTLD_NOW | RTLD_NOLOAD) != nullptr) {
            continue; // loaded before the read
        }
        void* handle = ::dlopen(library.file, RTLD_NOW);
        void* function = handle != nullptr ? ::dlsym(handle, library.function) : nullptr;
        if (function == nullptr) {
            continue;
        }
        char line[StackTrace::frameLineSize];
        StackTrace::formatFrame(0, function, line, sizeof(line));
        std::printf("%s\n%s\n", library.function, line);
        return 0;
    }
    std::puts("no library to load");
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    const std::string mode = argc > 1 ? argv[1] : "";
    StackTrace::initSymbolHandler();
    if (mode != "cold") {
        StackTrace::readSymbolsInBackground();
        if (!waitForSymbols()) {
            std::puts("not read");
            return 1;
        }
    }
    // One call site for every mode, so that the traces name the same lines.
    const int before = countFileMappings();
    StackTrace::log();
    std::printf("mapped %d\n", countFileMappings() - before);
    return mode == "late" ? lookUpLateLibrary() : 0;
}
