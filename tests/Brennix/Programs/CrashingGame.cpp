// A game that starts up to its data and then crashes on purpose, so tests can see what the
// crash path leaves behind for the next start.
//
//   CrashingGame [abort|throw]               crashes at once
//   CrashingGame stopInSave <ready file>     stops inside a configuration save
//   CrashingGame stopInLog <ready file>      stops inside a log line's console write
//
// The two stops write the stopped thread's id into the ready file (whole, by a rename) and
// then wait for ever; the test sends that thread a fault signal while it holds the locks.
#include "Brennix/Application.h"
#include "Ferun/Core/Configuration.h"
#include "Ferun/Core/Core.h"
#include "Ferun/Core/Logger.h"

#include <sys/syscall.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <stdexcept>
#include <streambuf>
#include <string>

namespace {

std::string readyFile;

[[noreturn]] void stopHere()
{
    const std::string temporary = readyFile + ".part";
    if (std::FILE* file = std::fopen(temporary.c_str(), "w")) {
        std::fprintf(file, "%ld\n", static_cast<long>(::syscall(SYS_gettid)));
        std::fclose(file);
        std::rename(temporary.c_str(), readyFile.c_str());
    }
    for (;;) {
        ::pause();
    }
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
    std::abort();
}
