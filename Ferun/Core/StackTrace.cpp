#include "Ferun/Core/StackTrace.h"

#include "Ferun/Core/Logger.h"
#include "Ferun/Core/SystemErrorInterpreter.h"

#if defined(FERUN_HAVE_BACKTRACE) && __has_include(<backtrace.h>)
// gcc's own reader of debug information: names of internal functions, source file and line.
#include <backtrace.h>
#define FERUN_USE_BACKTRACE 1
#endif

#if !defined(FERUN_HAVE_DEMANGLE_CALLBACK)
#include <cxxabi.h>
#endif
#include <dlfcn.h>
#include <link.h>
#include <pthread.h>
#include <sys/resource.h>
#include <unistd.h>
#include <unwind.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdarg>
#include <cinttypes>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>
#include <thread>

#ifdef FERUN_HAVE_DEMANGLE_CALLBACK
// The runtime's own demangler in the form that hands the name out in pieces and keeps its work
// on the stack: the one the runtime's terminate handler uses, because a failing program's
// heap may be locked by the failing thread. Taken from the runtime's static archive (see the
// build), since the shared runtime exports only the form that allocates.
extern "C" int __gcclibcxx_demangle_callback(const char* mangled, void (*callback)(const char*, std::size_t, void*),
                                             void* opaque);
#endif

namespace ferun::core {

namespace {

// The executable's own module has no name in the loader's list; its path comes from the
// system. readlink is safe inside a signal handler.
bool readExecutablePath(char* buffer, std::size_t size)
{
    const ssize_t length = ::readlink("/proc/self/exe", buffer, size - 1);
    if (length <= 0) {
        buffer[0] = '\0';
        return false;
    }
    buffer[length] = '\0';
    return true;
}

// Copies at most size - 1 characters and terminates.
void copyBounded(char* target, std::size_t size, const char* source)
{
    const std::size_t length = ::strnlen(source, size - 1);
    std::memcpy(target, source, length);
    target[length] = '\0';
}

// Appends formatted text at *used, never past size - 1; the text stays terminated.
void append(char* buffer, std::size_t size, std::size_t& used, const char* format, ...)
    __attribute__((format(printf, 4, 5)));

void append(char* buffer, std::size_t size, std::size_t& used, const char* format, ...)
{
    if (used + 1 >= size) {
        return;
    }
    va_list arguments;
    va_start(arguments, format);
    const int written = std::vsnprintf(buffer + used, size - used, format, arguments);
    va_end(arguments);
    if (written > 0) {
        used = std::min(size - 1, used + static_cast<std::size_t>(written));
    }
}

std::atomic<int> tracesInProgress{0};

// Counts a trace as in progress for as long as it lives.
struct TraceInProgress {
    TraceInProgress() { ++tracesInProgress; }
    ~TraceInProgress() { --tracesInProgress; }
    TraceInProgress(const TraceInProgress&) = delete;
    TraceInProgress& operator=(const TraceInProgress&) = delete;
};

struct NameBuffer {
    char* text;
    std::size_t size;
    std::size_t used = 0;
};

[[maybe_unused]] void appendPiece(const char* piece, std::size_t length, void* data)
{
    auto* name = static_cast<NameBuffer*>(data);
    const std::size_t room = name->size - 1 - name->used;
    const std::size_t taken = std::min(length, room);
    std::memcpy(name->text + name->used, piece, taken);
    name->used += taken;
    name->text[name->used] = '\0';
}

// The readable form of a mangled name into a buffer of size bytes, cut to fit; answers as
// __cxa_demangle does: 0, or -2 for a text that is no mangled name. Allocates nothing where
// the runtime allows it; elsewhere a crash path gets the mangled name, which tools can read.
int demangle(const char* mangled, char* name, std::size_t size)
{
    name[0] = '\0';
#ifdef FERUN_HAVE_DEMANGLE_CALLBACK
    NameBuffer buffer{name, size};
    return __gcclibcxx_demangle_callback(mangled, appendPiece, &buffer);
#else
    if (Logger::isInCrashPath()) {
        copyBounded(name, size, mangled);
        return 0;
    }
    int status = 0;
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    if (status == 0 && demangled != nullptr) {
        copyBounded(name, size, demangled);
    }
    std::free(demangled);
    return status;
#endif
}

struct ModuleList {
    const char* names[StackTrace::maxModules];
    int count = 0;
};

int collectModule(dl_phdr_info* info, std::size_t, void* data)
{
    auto* modules = static_cast<ModuleList*>(data);
    if (modules->count >= StackTrace::maxModules) {
        return 1;
    }
    // The first entry is the executable itself, which the loader lists without a name.
    if (modules->count == 0 || (info->dlpi_name != nullptr && info->dlpi_name[0] != '\0')) {
        modules->names[modules->count++] = info->dlpi_name;
    }
    return 0;
}

struct ModuleSearch {
    std::uintptr_t address;
    const char* name = nullptr;
    bool found = false;
};

int findModule(dl_phdr_info* info, std::size_t, void* data)
{
    auto* search = static_cast<ModuleSearch*>(data);
    for (int index = 0; index < info->dlpi_phnum; ++index) {
        const ElfW(Phdr)& segment = info->dlpi_phdr[index];
        const std::uintptr_t begin = info->dlpi_addr + segment.p_vaddr;
        if (segment.p_type == PT_LOAD && search->address >= begin && search->address - begin < segment.p_memsz) {
            search->name = info->dlpi_name;
            search->found = true;
            return 1;
        }
    }
    return 0;
}

// Frames collected by the unwinder. The unwinder is called directly rather than through
// backtrace(), which sanitizer runtimes replace with their own (whose first frame is theirs).
struct FrameCollector {
    void** frames;
    int capacity;
    int count = 0;
};

_Unwind_Reason_Code collectFrame(_Unwind_Context* context, void* data)
{
    auto* collector = static_cast<FrameCollector*>(data);
    if (collector->count >= collector->capacity) {
        return _URC_END_OF_STACK;
    }
    int beforeInstruction = 0;
    const _Unwind_Ptr address = _Unwind_GetIPInfo(context, &beforeInstruction);
    if (address == 0) {
        return _URC_END_OF_STACK;
    }
    collector->frames[collector->count++] = reinterpret_cast<void*>(address);
    return _URC_NO_REASON;
}

#ifdef FERUN_USE_BACKTRACE
// Made once; the reader keeps its tables in memory it maps itself, so lookups inside a
// signal handler allocate nothing from the heap. It reads them at its first lookup.
backtrace_state* debugInformation = nullptr;

void ignoreError(void*, const char*, int) {}

backtrace_state* getDebugInformation()
{
    if (debugInformation == nullptr) {
        debugInformation = backtrace_create_state(nullptr, 1, ignoreError, nullptr);
    }
    return debugInformation;
}

struct SymbolFound {
    const char* name = nullptr;
    std::uintptr_t start = 0;
};

void takeSymbol(void* data, std::uintptr_t, const char* name, std::uintptr_t start, std::uintptr_t)
{
    auto* found = static_cast<SymbolFound*>(data);
    found->name = name;
    found->start = start;
}

// The loader's counts of the libraries it has loaded and unloaded in this process: tables read
// while both stayed the same describe every file loaded now, and nothing else.
struct LoaderGeneration {
    unsigned long long loads = 0;
    unsigned long long unloads = 0;
    bool known = false;
    bool operator==(const LoaderGeneration&) const = default;
};

int readGeneration(dl_phdr_info* info, std::size_t size, void* data)
{
    // An older loader hands out a shorter record, without the counts.
    if (size >= offsetof(dl_phdr_info, dlpi_subs) + sizeof(info->dlpi_subs)) {
        *static_cast<LoaderGeneration*>(data) = {info->dlpi_adds, info->dlpi_subs, true};
    }
    return 1; // every entry holds the same counts
}

LoaderGeneration getLoaderGeneration()
{
    LoaderGeneration generation;
    ::dl_iterate_phdr(readGeneration, &generation);
    return generation;
}

// The tables read in the background, published once whole: the generation they were read in is
// written before the state, which is stored with release and loaded with acquire. Nothing waits
// for them; a lookup that finds none uses its own tables.
std::atomic<backtrace_state*> preReadInformation{nullptr};
LoaderGeneration preReadGeneration;
std::atomic<bool> backgroundReadStarted{false};

// The tables for a lookup now: those read in the background while they describe the loaded
// files, else the lookups' own. The loader's list is asked first: the background read walks it
// under the loader's lock, so a lookup that had to wait for that walk then finds the read done
// rather than starting one of its own.
backtrace_state* chooseDebugInformation()
{
    const LoaderGeneration now = getLoaderGeneration();
    backtrace_state* preRead = preReadInformation.load(std::memory_order_acquire);
    if (preRead != nullptr && now.known && now == preReadGeneration) {
        return preRead;
    }
    return getDebugInformation();
}

void readSymbols()
{
    // Below start-up, which goes first, but not far below: the read holds the loader's lock for
    // most of its time, and a trace meanwhile waits for that lock (every trace walks the loader's
    // list), so a starved read would hold up a crash's trace with it.
    ::setpriority(PRIO_PROCESS, static_cast<id_t>(::gettid()), 5);
    ::pthread_setname_np(::pthread_self(), "SymbolReader");
    // Counted before the read: a library loaded during it makes the tables look older than they
    // are, never newer.
    const LoaderGeneration generation = getLoaderGeneration();
    // Made for lookups on any thread at once (the reader then publishes its own tables with
    // atomic operations and never waits for a lock), as every trace after this read uses them.
    backtrace_state* state = generation.known ? backtrace_create_state(nullptr, 1, ignoreError, nullptr) : nullptr;
    if (state == nullptr) {
        return;
    }
    // The first lookup reads the symbols and lines of every file in the loader's list.
    SymbolFound found;
    if (backtrace_syminfo(state, reinterpret_cast<std::uintptr_t>(&readSymbols), takeSymbol, ignoreError, &found) ==
        0) {
        return;
    }
    preReadGeneration = generation;
    preReadInformation.store(state, std::memory_order_release);
}

struct LineFound {
    const char* file = nullptr;
    int line = 0;
};

int takeLine(void* data, std::uintptr_t, const char* file, int line, const char*)
{
    auto* found = static_cast<LineFound*>(data);
    if (file != nullptr && line > 0) {
        found->file = file;
        found->line = line;
        return 1; // the innermost (inlined) function's line is the one
    }
    return 0;
}
#endif

std::uintptr_t getProgramCounter(const ucontext_t* context)
{
#if defined(__x86_64__)
    return static_cast<std::uintptr_t>(context->uc_mcontext.gregs[REG_RIP]);
#elif defined(__aarch64__)
    return static_cast<std::uintptr_t>(context->uc_mcontext.pc);
#elif defined(__i386__)
    return static_cast<std::uintptr_t>(context->uc_mcontext.gregs[REG_EIP]);
#else
    (void)context;
    return 0;
#endif
}

} // namespace

bool StackTrace::hasLineInformation()
{
#ifdef FERUN_USE_BACKTRACE
    return true;
#else
    return false;
#endif
}

void StackTrace::readSymbolsInBackground()
{
#ifdef FERUN_USE_BACKTRACE
    if (backgroundReadStarted.exchange(true)) {
        return;
    }
    // Left to run: it touches only its own tables and the two published values, so a process
    // may end while it reads.
    try {
        std::thread(readSymbols).detach();
    } catch (const std::system_error& error) {
        logger.logWarning(__FILE__, __LINE__, __PRETTY_FUNCTION__,
                          std::string("Could not start reading the symbols: ") + error.what());
    }
#endif
}

bool StackTrace::areSymbolsRead()
{
#ifdef FERUN_USE_BACKTRACE
    return preReadInformation.load(std::memory_order_acquire) != nullptr;
#else
    return true;
#endif
}

bool StackTrace::initSymbolHandler()
{
#ifdef FERUN_USE_BACKTRACE
    getDebugInformation();
#endif
    // The first backtrace() loads the unwinder library, which allocates and takes the
    // loader's lock; do it now rather than inside the first crash.
    void* frame[1];
    FrameCollector collector{frame, 1};
    _Unwind_Backtrace(collectFrame, &collector);
    if (collector.count <= 0) {
        logger.logWarning(__FILE__, __LINE__, __PRETTY_FUNCTION__,
                          "Could not initialize the symbol handler: " + SystemErrorInterpreter::getLastErrorMessage());
        return false;
    }
    return true;
}

std::uint64_t StackTrace::getSymbol(const void* address, char* buffer, std::uint64_t size)
{
    if (size == 0) {
        return 0;
    }
    std::size_t used = 0;
    buffer[0] = '\0';
    // The symbol table of the file names internal functions too; the loader's table, which
    // holds only exported names, is the fallback.
    const char* symbol = nullptr;
    std::uintptr_t start = 0;
#ifdef FERUN_USE_BACKTRACE
    backtrace_state* const state = chooseDebugInformation();
    SymbolFound found;
    if (state != nullptr) {
        backtrace_syminfo(state, reinterpret_cast<std::uintptr_t>(address), takeSymbol, ignoreError, &found);
    }
    symbol = found.name;
    start = found.start;
#endif
#ifndef FERUN_USE_BACKTRACE
    // The loader's lookup waits for the loader's lock, which another thread holds for as long as
    // it loads a library (a graphics driver takes seconds): only without the reader above.
    Dl_info info{};
    if (symbol == nullptr && ::dladdr(address, &info) != 0 && info.dli_sname != nullptr && info.dli_saddr != nullptr) {
        symbol = info.dli_sname;
        start = reinterpret_cast<std::uintptr_t>(info.dli_saddr);
    }
#endif
    if (symbol != nullptr) {
        char mangled[symbolNameSize + 1];
        copyBounded(mangled, sizeof(mangled), symbol);
        char name[undecoratedNameSize];
        const int status = demangle(mangled, name, sizeof(name));
        if (status == -2) {
            // Not a C++ name (a C function or main): it is its own readable form.
            copyBounded(name, sizeof(name), mangled);
        } else if (status != 0) {
            name[0] = '\0';
            logger.logWarning(__FILE__, __LINE__, __PRETTY_FUNCTION__,
                              SystemErrorInterpreter::getErrorMessage(status == -1 ? ENOMEM : EINVAL));
        }
        const std::uintptr_t displacement = reinterpret_cast<std::uintptr_t>(address) - start;
        append(buffer, size, used, "%s + 0x%016" PRIXPTR, name, displacement);
    } else {
        append(buffer, size, used, "??");
    }
#ifdef FERUN_USE_BACKTRACE
    // A return address is just past its call: the call's line is one byte before.
    LineFound line;
    if (state != nullptr && address != nullptr) {
        backtrace_pcinfo(state, reinterpret_cast<std::uintptr_t>(address) - 1, takeLine, ignoreError, &line);
    }
    if (line.file != nullptr) {
        append(buffer, size, used, " (%s:%u)", line.file, static_cast<unsigned>(line.line));
    }
#endif
    return used;
}

void StackTrace::formatFrame(unsigned number, const void* address, char* buffer, std::size_t size)
{
    if (size == 0) {
        return;
    }
    buffer[size - 1] = '\0';
    std::size_t used = 0;
    buffer[0] = '\0';
    append(buffer, size, used, "(%u) [0x%016" PRIXPTR "] ", number, reinterpret_cast<std::uintptr_t>(address));
    used += getSymbol(address, buffer + used, size - used);
    char module[modulePathSize];
    module[0] = '\0';
    // The module from the loader's list, which a library being loaded holds up only while it is
    // added, rather than from the loader's lookup, which waits for the whole load.
    ModuleSearch search{reinterpret_cast<std::uintptr_t>(address)};
    ::dl_iterate_phdr(findModule, &search);
    if (search.found) {
        // The loader lists the executable without a name.
        if (search.name == nullptr || search.name[0] == '\0') {
            readExecutablePath(module, sizeof(module));
        } else {
            std::snprintf(module, sizeof(module), "%s", search.name);
        }
    }
    append(buffer, size, used, " (%s)", module);
    buffer[size - 1] = '\0';
}

bool StackTrace::isLogging() { return tracesInProgress.load() > 0; }

void StackTrace::logFrames(void* const* frames, int count)
{
    char line[frameLineSize];
    for (int index = 0; index < count; ++index) {
        formatFrame(static_cast<unsigned>(index), frames[index], line, sizeof(line));
        logger.logError(line);
    }
}

void StackTrace::log()
{
    const TraceInProgress inProgress;
    void* frames[maxCurrentFrames];
    // Called here, not in a helper, so that frame 0 is this function.
    FrameCollector collector{frames, maxCurrentFrames};
    _Unwind_Backtrace(collectFrame, &collector);
    const int count = collector.count;
    if (count <= 0) {
        logger.logWarning(__FILE__, __LINE__, __PRETTY_FUNCTION__, "Could not get stack trace.");
        return;
    }
    logFrames(frames, count);
    logModules();
}

void StackTrace::logFromContext(const ucontext_t* context)
{
    const TraceInProgress inProgress;
    if (context == nullptr) {
        log();
        return;
    }
    // The unwinder walks through the signal frame into the interrupted code; the walk
    // from the fault starts where the faulting instruction is. A few slots more for the
    // handler's own frames above it.
    static constexpr int handlerFrames = 32;
    void* frames[maxContextFrames + handlerFrames];
    FrameCollector collector{frames, maxContextFrames + handlerFrames};
    _Unwind_Backtrace(collectFrame, &collector);
    const int count = collector.count;
    const std::uintptr_t programCounter = getProgramCounter(context);
    int first = -1;
    for (int index = 0; index < count; ++index) {
        if (reinterpret_cast<std::uintptr_t>(frames[index]) == programCounter) {
            first = index;
            break;
        }
    }
    if (first >= 0) {
        logFrames(frames + first, std::min(count - first, maxContextFrames));
    } else {
        // No unwind information through the signal frame: the faulting instruction alone.
        void* fault[1] = {reinterpret_cast<void*>(programCounter)};
        logFrames(fault, 1);
    }
    logModules();
}

void StackTrace::logModules()
{
    logger.logError("Modules loaded:");
    ModuleList modules;
    ::dl_iterate_phdr(collectModule, &modules);
    char path[modulePathSize];
    for (int index = 0; index < modules.count; ++index) {
        if (index == 0 || modules.names[index] == nullptr) {
            if (!readExecutablePath(path, sizeof(path))) {
                continue;
            }
        } else {
            std::snprintf(path, sizeof(path), "%s", modules.names[index]);
        }
        logger.logError(path);
    }
}

} // namespace ferun::core
