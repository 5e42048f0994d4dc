// A game that starts up to its data and then crashes on purpose, so tests can see what the
// crash path leaves behind for the next start.
//
//   CrashingGame [abort|throw]               crashes at once
//   CrashingGame stopInSave <ready file>     stops inside a configuration save
//   CrashingGame stopInLog <ready file>      stops inside a log line's console write
//   CrashingGame stopInAllocation <ready file>
//                                            stops inside an allocation, holding the lock
//                                            that every allocation passes
//
// The stops write the stopped thread's id into the ready file (whole, by a rename) and then
// wait for ever; the test sends that thread a fault signal while it holds the locks.
#include "Brennix/Application.h"
#include "Ferun/Core/Configuration.h"
#include "Ferun/Core/Core.h"
#include "Ferun/Core/Logger.h"

#include <fcntl.h>
#include <pthread.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <stdexcept>
#include <streambuf>
#include <string>

namespace {

std::string readyFile;
std::string readyPart;

// Only system calls: the stop may come inside the allocator.
[[noreturn]] void stopHere()
{
    char text[24];
    std::size_t length = 0;
    char digits[24];
    std::size_t count = 0;
    for (auto id = static_cast<unsigned long>(::syscall(SYS_gettid)); count == 0 || id != 0; id /= 10) {
        digits[count++] = static_cast<char>('0' + id % 10);
    }
    while (count > 0) {
        text[length++] = digits[--count];
    }
    text[length++] = '\n';
    const int file = ::open(readyPart.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (file >= 0) {
        const ssize_t written = ::write(file, text, length);
        (void)written;
        ::close(file);
        ::rename(readyPart.c_str(), readyFile.c_str());
    }
    for (;;) {
        ::pause();
    }
}

// The allocator's lock, as every allocation of this program passes it: the thread named here
// stops inside its next allocation and keeps the lock, so that any allocation after that,
// the stopped thread's own included, waits for ever, as it would on the lock of a heap whose
// thread was stopped inside it.
pthread_mutex_t allocatorLock = PTHREAD_MUTEX_INITIALIZER;
std::atomic<long> stoppingThread{0};

void passAllocatorLock()
{
    ::pthread_mutex_lock(&allocatorLock);
    if (stoppingThread.load() == ::syscall(SYS_gettid)) {
        stopHere();
    }
    ::pthread_mutex_unlock(&allocatorLock);
}

} // namespace

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
// The sanitizer's allocator serves every allocation and calls these from inside each.
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*mallocHook)(const volatile void*, std::size_t),
                                                         void (*freeHook)(const volatile void*));

namespace {

void installAllocatorLock()
{
    __sanitizer_install_malloc_and_free_hooks([](const volatile void*, std::size_t) { passAllocatorLock(); },
                                              [](const volatile void*) { passAllocatorLock(); });
}

} // namespace
#else
// The C library's allocator behind a lock of this program's: the library documents that a
// program may replace these four.
extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* memory, std::size_t size);
void __libc_free(void* memory);

void* malloc(std::size_t size) noexcept
{
    passAllocatorLock();
    return __libc_malloc(size);
}
void* calloc(std::size_t count, std::size_t size) noexcept
{
    passAllocatorLock();
    return __libc_calloc(count, size);
}
void* realloc(void* memory, std::size_t size) noexcept
{
    passAllocatorLock();
    return __libc_realloc(memory, size);
}
void free(void* memory) noexcept
{
    passAllocatorLock();
    __libc_free(memory);
}
}

namespace {

void installAllocatorLock() {}

} // namespace
#endif

namespace {

// An allocation the compiler cannot leave out.
__attribute__((noinline)) void allocate()
{
    void* memory = std::malloc(64);
    asm volatile("" : : "r"(memory) : "memory");
    std::free(memory);
}

// A console that stops the first time something is written to it, like a terminal the
// user froze: the logger then holds its lock.
class StoppingConsole : public std::streambuf {
protected:
    int overflow(int) override { stopHere(); }
    std::streamsize xsputn(const char*, std::streamsize) override { stopHere(); }
};

} // namespace

int main(int argc, char** argv, char** envp)
{
    brennix::Application application;
    application.initializeCore(1, argv, envp);
    application.initializeDistribution();
    application.initializeConfiguration();
    application.initializeData();
    const std::string kind = argc > 1 ? argv[1] : "abort";
    readyFile = argc > 2 ? argv[2] : "";
    readyPart = readyFile + ".part";
    if (kind == "throw") {
        throw std::runtime_error("Crashing on purpose.");
    }
    if (kind == "stopInSave") {
        ferun::core::Configuration::setSaveHook(stopHere);
        application.getCore()->getConfiguration().save();
    }
    if (kind == "stopInLog") {
        static StoppingConsole console;
        std::cout.rdbuf(&console);
        ferun::core::logger.log("This line never ends.");
    }
    if (kind == "stopInAllocation") {
        installAllocatorLock();
        stoppingThread = ::syscall(SYS_gettid);
        allocate();
    }
    std::abort();
}
