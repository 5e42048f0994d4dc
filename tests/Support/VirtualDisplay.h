#pragma once

#include <filesystem>
#include <string>
#include <sys/types.h>

namespace ferun::test {

// A virtual X server (Xvfb) on a display number it picks itself, for the life of the object,
// with the software Vulkan driver (lavapipe) as the only driver: DISPLAY and VK_DRIVER_FILES
// point at them until the object goes, and programs the test starts inherit both. An idle
// server is kept for the next display of the same size in the process, with no client connected;
// the servers end with the process, and with the thread that started them if the test dies.
class VirtualDisplay {
public:
    explicit VirtualDisplay(int width = 1280, int height = 1024);
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;
    ~VirtualDisplay();

    // ":<number>"
    const std::string& getName() const { return name; }

private:
    pid_t server = -1;
    std::string name;
    std::string previousDisplay;
    bool hadDisplay = false;
    std::string previousDrivers;
    bool hadDrivers = false;
};

// The manifest of the software Vulkan driver; throws when it is not installed.
std::filesystem::path getSoftwareVulkanDriver();

} // namespace ferun::test
