#include "Support/VirtualDisplay.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <list>
#include <mutex>
#include <stdexcept>
#include <vector>

namespace ferun::test {

namespace {

std::filesystem::path findProgram(const std::string& program)
{
    const char* path = std::getenv("PATH");
    std::string folders = path != nullptr ? path : "/usr/bin:/bin";
    std::size_t start = 0;
    while (start <= folders.size()) {
        const std::size_t end = std::min(folders.find(':', start), folders.size());
        const std::filesystem::path candidate = std::filesystem::path(folders.substr(start, end - start)) / program;
        if (::access(candidate.c_str(), X_OK) == 0) {
            return candidate;
        }
        start = end + 1;
    }
    throw std::runtime_error(program + " is not installed (package xvfb).");
}

void setVariable(const char* variable, const std::string& value, std::string& previous, bool& hadPrevious)
{
    if (const char* old = std::getenv(variable)) {
        previous = old;
        hadPrevious = true;
    }
    ::setenv(variable, value.c_str(), 1);
}

void restoreVariable(const char* variable, const std::string& previous, bool hadPrevious)
{
    if (hadPrevious) {
        ::setenv(variable, previous.c_str(), 1);
    } else {
        ::unsetenv(variable);
    }
}

} // namespace

std::filesystem::path getSoftwareVulkanDriver()
{
    for (const char* folder : {"/usr/share/vulkan/icd.d", "/etc/vulkan/icd.d", "/usr/local/share/vulkan/icd.d"}) {
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
            if (entry.path().filename().string().rfind("lvp_icd", 0) == 0) {
                return entry.path();
            }
        }
    }
    throw std::runtime_error("The software Vulkan driver is not installed (package mesa-vulkan-drivers).");
}

namespace {

// The servers this process started. A server outlives its VirtualDisplay: starting one costs
// about 0.4 s of processor time (the server and its keymap compiler), more than most tests that
// draw, so the next display of the same size takes over an idle one. Between two displays no
// client is connected and the server is never reset, so what a test finds is what a new server
// shows: an empty screen of its size. The servers end with the process, or with the thread that
// started them if the process dies.
struct StartedServer {
    pid_t process = -1;
    int width = 0;
    int height = 0;
    std::string name;
    bool inUse = false;
    // Started by the main thread: a server started by another thread ends with that thread
    // (see startServer), so it is not kept.
    bool kept = false;
};

class StartedServers {
public:
    StartedServers() = default;
    StartedServers(const StartedServers&) = delete;
    StartedServers& operator=(const StartedServers&) = delete;

    ~StartedServers()
    {
        for (const StartedServer& server : servers) {
            ::kill(server.process, SIGTERM);
            ::waitpid(server.process, nullptr, 0);
        }
    }

    // An idle running server of that size, marked in use; null when there is none. A server
    // that has ended is forgotten.
    StartedServer* takeIdle(int width, int height)
    {
        std::lock_guard<std::mutex> lock(mutex);
        for (auto server = servers.begin(); server != servers.end();) {
            if (!server->inUse && ::waitpid(server->process, nullptr, WNOHANG) != 0) {
                server = servers.erase(server);
                continue;
            }
            if (!server->inUse && server->width == width && server->height == height) {
                server->inUse = true;
                return &*server;
            }
            ++server;
        }
        return nullptr;
    }

    StartedServer& add(const StartedServer& server)
    {
        std::lock_guard<std::mutex> lock(mutex);
        servers.push_back(server);
        servers.back().inUse = true;
        return servers.back();
    }

    void release(pid_t process)
    {
        std::lock_guard<std::mutex> lock(mutex);
        for (auto server = servers.begin(); server != servers.end(); ++server) {
            if (server->process != process) {
                continue;
            }
            if (server->kept) {
                server->inUse = false;
            } else {
                ::kill(server->process, SIGTERM);
                ::waitpid(server->process, nullptr, 0);
                servers.erase(server);
            }
            return;
        }
    }

private:
    std::mutex mutex;
    // A list: the entries handed out stay where they are while others come and go.
    std::list<StartedServer> servers;
};

StartedServers& getStartedServers()
{
    static StartedServers servers;
    return servers;
}

// Starts Xvfb with a screen of that size; the display's name is ":<number>".
StartedServer startServer(int width, int height)
{
    const std::filesystem::path program = findProgram("Xvfb");
    int ready[2];
    if (::pipe2(ready, O_CLOEXEC) != 0) {
        throw std::runtime_error("Could not make a pipe for Xvfb.");
    }
    const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    std::vector<std::string> arguments{program.string(), "-displayfd", "3", "-screen", "0", screen,
                                       "-nolisten", "tcp", "-noreset"};
    std::vector<char*> argv;
    for (std::string& argument : arguments) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    const pid_t parent = ::getpid();

    const pid_t server = ::fork();
    if (server == 0) {
        // Only async-signal-safe calls until exec: the test program has threads.
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (::getppid() != parent) {
            ::_exit(127);
        }
        if (ready[1] == 3) {
            ::fcntl(3, F_SETFD, 0);
        } else {
            ::dup2(ready[1], 3);
        }
        const int null = ::open("/dev/null", O_RDWR);
        ::dup2(null, 0);
        ::dup2(null, 1);
        ::dup2(null, 2);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(ready[1]);
    if (server < 0) {
        ::close(ready[0]);
        throw std::runtime_error("Could not start Xvfb.");
    }

    // The server writes its display number once it accepts clients. A loaded machine may be
    // slow to start it; a minute is far beyond any start seen.
    std::string number;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (number.empty() || number.back() != '\n') {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        pollfd descriptor{ready[0], POLLIN, 0};
        if (left.count() <= 0 || ::poll(&descriptor, 1, static_cast<int>(left.count())) <= 0) {
            break;
        }
        char buffer[16];
        const ssize_t count = ::read(ready[0], buffer, sizeof(buffer));
        if (count <= 0) {
            break;
        }
        number.append(buffer, static_cast<std::size_t>(count));
    }
    ::close(ready[0]);
    if (number.empty() || number.back() != '\n') {
        ::kill(server, SIGKILL);
        ::waitpid(server, nullptr, 0);
        throw std::runtime_error("Xvfb did not start.");
    }
    number.pop_back();
    StartedServer started;
    started.process = server;
    started.width = width;
    started.height = height;
    started.name = ":" + number;
    started.kept = ::gettid() == ::getpid();
    return started;
}

} // namespace

VirtualDisplay::VirtualDisplay(int width, int height)
{
    const std::string driver = getSoftwareVulkanDriver().string();
    StartedServers& servers = getStartedServers();
    const StartedServer* started = servers.takeIdle(width, height);
    if (started == nullptr) {
        started = &servers.add(startServer(width, height));
    }
    server = started->process;
    name = started->name;
    setVariable("DISPLAY", name, previousDisplay, hadDisplay);
    setVariable("VK_DRIVER_FILES", driver, previousDrivers, hadDrivers);
}

VirtualDisplay::~VirtualDisplay()
{
    restoreVariable("DISPLAY", previousDisplay, hadDisplay);
    restoreVariable("VK_DRIVER_FILES", previousDrivers, hadDrivers);
    getStartedServers().release(server);
}

} // namespace ferun::test
