#pragma once

#include "Ferun/Core/Pipe.h"

#include <sys/types.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace ferun::core {

// A child program, started at construction from an argument vector (never through a
// shell), with its standard streams optionally connected to pipes. Destroying the object
// neither waits for the child nor ends it.
class Process {
public:
    // Where a standard stream of the child goes.
    struct Stream {
        static constexpr int Pipe = 0;   // a new pipe owned by the Process
        static constexpr int Parent = 1; // the parent's own stream
        // Any other value: the null device.
    };

    struct Context {
        // 0 starts the child with the stream settings below and lets it inherit the
        // program's inheritable descriptors; any other value leaves it the program's own
        // standard streams and no other descriptor.
        int showWindow = 0;
        int standardError = Stream::Parent;
        int standardInput = Stream::Parent;
        int standardOutput = Stream::Parent;
        // Empty: the directory of the program path, or "." when it has none.
        std::filesystem::path workingDirectory;
    };

    explicit Process(const std::vector<std::string>& command);
    Process(const std::vector<std::string>& command, const Context& context);
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;
    ~Process();

    bool isRunning();
    int getReturnStatus();
    void wait();

    // The child's process id; 0 once its end was observed.
    pid_t getProcessId() const { return processId; }
    // The pipes of streams set to Stream::Pipe, null otherwise. The parent reads the
    // child's output from the input handle and writes its input to the output handle.
    core::Pipe* getStandardErrorPipe() const { return standardErrorPipe.get(); }
    core::Pipe* getStandardInputPipe() const { return standardInputPipe.get(); }
    core::Pipe* getStandardOutputPipe() const { return standardOutputPipe.get(); }

    // Opens a web page (http or https), a page of the store platform's client ("steam://url/")
    // or an existing folder with the desktop's handler.
    // Anything else, and any failure, is a warning.
    static void open(const std::string& text);

    // Exit code of a child ended by a signal: the shells' convention.
    static constexpr int signalExitBase = 128;

private:
    void configureChildStdStreams(const Context& context, void* fileActions);
    void storeStatus(int status);

    int exitCode = -1;
    pid_t processId = 0;
    // Declared so that destruction closes the output pipe, then the input pipe, then the
    // error pipe.
    std::unique_ptr<core::Pipe> standardErrorPipe;
    std::unique_ptr<core::Pipe> standardInputPipe;
    std::unique_ptr<core::Pipe> standardOutputPipe;
};

} // namespace ferun::core
