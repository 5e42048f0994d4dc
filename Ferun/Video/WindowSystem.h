#pragma once

#include "Ferun/Video/VulkanForward.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct GLFWcursor;
struct GLFWmonitor;
struct GLFWwindow;

namespace ferun::video {

// The display's one way to the window system: each call is GLFW's own, unchanged. Tests
// derive from it to make a call fail, or to report keys and a cursor that no one pressed or
// moved, and hand their version to the video object.
class WindowSystem {
public:
    struct VideoMode {
        int width = 0;
        int height = 0;
        int redBits = 0;
        int greenBits = 0;
        int blueBits = 0;
        int refreshRate = 0;
    };

    using ErrorCallback = void (*)(int code, const char* description);
    using SizeCallback = void (*)(GLFWwindow* window, int width, int height);
    using WindowCallback = void (*)(GLFWwindow* window);
    using FlagCallback = void (*)(GLFWwindow* window, int flag);
    using ButtonCallback = void (*)(GLFWwindow* window, int button, int action, int mods);
    using ScrollCallback = void (*)(GLFWwindow* window, double x, double y);
    using CursorCallback = void (*)(GLFWwindow* window, double x, double y);
    using KeyCallback = void (*)(GLFWwindow* window, int key, int scancode, int action, int mods);
    using CharacterCallback = void (*)(GLFWwindow* window, unsigned int codePoint);

    WindowSystem() = default;
    WindowSystem(const WindowSystem&) = delete;
    WindowSystem& operator=(const WindowSystem&) = delete;
    virtual ~WindowSystem() = default;

    virtual void setErrorCallback(ErrorCallback callback);
    virtual bool initialize();
    virtual void terminate();
    virtual void pollEvents();

    virtual std::vector<GLFWmonitor*> getMonitors();
    virtual std::string getMonitorName(GLFWmonitor* monitor);
    virtual std::optional<VideoMode> getVideoMode(GLFWmonitor* monitor);
    virtual std::vector<VideoMode> getVideoModes(GLFWmonitor* monitor);
    // The part of the monitor's desktop that windows may use (without the panels and docks), in
    // screen coordinates.
    virtual void getMonitorWorkarea(GLFWmonitor* monitor, int* x, int* y, int* width, int* height);
    virtual std::vector<const char*> getRequiredInstanceExtensions();

    virtual void defaultWindowHints();
    virtual void windowHint(int hint, int value);
    // Full-screen on the monitor when it is not null.
    virtual GLFWwindow* createWindow(int width, int height, const std::string& title, GLFWmonitor* monitor);
    virtual void destroyWindow(GLFWwindow* window);
    virtual std::int32_t createWindowSurface(VkInstance instance, GLFWwindow* window, VkSurfaceKHR* surface);
    virtual void getWindowSize(GLFWwindow* window, int* width, int* height);
    virtual void getFramebufferSize(GLFWwindow* window, int* width, int* height);
    virtual void setWindowPosition(GLFWwindow* window, int x, int y);
    virtual void setWindowTitle(GLFWwindow* window, const std::string& title);
    // Null pixels remove the icon.
    virtual void setWindowIcon(GLFWwindow* window, int width, int height, const unsigned char* pixels);
    virtual bool isIconified(GLFWwindow* window);
    virtual void setUserPointer(GLFWwindow* window, void* pointer);
    virtual void* getUserPointer(GLFWwindow* window);

    virtual void setWindowSizeCallback(GLFWwindow* window, SizeCallback callback);
    virtual void setCloseCallback(GLFWwindow* window, WindowCallback callback);
    virtual void setFocusCallback(GLFWwindow* window, FlagCallback callback);
    virtual void setIconifyCallback(GLFWwindow* window, FlagCallback callback);
    virtual void setFramebufferSizeCallback(GLFWwindow* window, SizeCallback callback);
    virtual void setMouseButtonCallback(GLFWwindow* window, ButtonCallback callback);
    virtual void setScrollCallback(GLFWwindow* window, ScrollCallback callback);
    // Called for each pointer motion the window receives, in order, with the motion's place.
    virtual void setCursorPositionCallback(GLFWwindow* window, CursorCallback callback);
    virtual void setKeyCallback(GLFWwindow* window, KeyCallback callback);
    virtual void setCharacterCallback(GLFWwindow* window, CharacterCallback callback);

    // RGBA pixels, 8 bits per channel, rows top first.
    virtual GLFWcursor* createCursor(int width, int height, const unsigned char* pixels, int hotspotX, int hotspotY);
    virtual void destroyCursor(GLFWcursor* cursor);
    // Null is the system's arrow.
    virtual void setCursor(GLFWwindow* window, GLFWcursor* cursor);
    virtual void setCursorVisible(GLFWwindow* window, bool visible);
    virtual void getCursorPosition(GLFWwindow* window, double* x, double* y);
    // True while the key is down.
    virtual bool isKeyDown(GLFWwindow* window, int key);

    // Null when the clipboard holds no text.
    virtual const char* getClipboardString(GLFWwindow* window);
    virtual void setClipboardString(GLFWwindow* window, const std::string& text);
};

} // namespace ferun::video
