#include "Ferun/Video/WindowSystem.h"

#include <vulkan/vulkan_core.h>
#define GLFW_INCLUDE_VULKAN
#include <GLFW/glfw3.h>

namespace ferun::video {

void WindowSystem::setErrorCallback(ErrorCallback callback) { glfwSetErrorCallback(callback); }

bool WindowSystem::initialize() { return glfwInit() == GLFW_TRUE; }

void WindowSystem::terminate() { glfwTerminate(); }

void WindowSystem::pollEvents() { glfwPollEvents(); }

std::vector<GLFWmonitor*> WindowSystem::getMonitors()
{
    int count = 0;
    GLFWmonitor** monitors = glfwGetMonitors(&count);
    if (monitors == nullptr || count <= 0) {
        return {};
    }
    return {monitors, monitors + count};
}

std::string WindowSystem::getMonitorName(GLFWmonitor* monitor)
{
    const char* name = glfwGetMonitorName(monitor);
    return name != nullptr ? name : "";
}

std::optional<WindowSystem::VideoMode> WindowSystem::getVideoMode(GLFWmonitor* monitor)
{
    const GLFWvidmode* mode = glfwGetVideoMode(monitor);
    if (mode == nullptr) {
        return std::nullopt;
    }
    return VideoMode{mode->width, mode->height, mode->redBits, mode->greenBits, mode->blueBits, mode->refreshRate};
}

std::vector<WindowSystem::VideoMode> WindowSystem::getVideoModes(GLFWmonitor* monitor)
{
    int count = 0;
    const GLFWvidmode* modes = glfwGetVideoModes(monitor, &count);
    std::vector<VideoMode> result;
    for (int index = 0; modes != nullptr && index < count; ++index) {
        const GLFWvidmode& mode = modes[index];
        result.push_back({mode.width, mode.height, mode.redBits, mode.greenBits, mode.blueBits, mode.refreshRate});
    }
    return result;
}

void WindowSystem::getMonitorWorkarea(GLFWmonitor* monitor, int* x, int* y, int* width, int* height)
{
    glfwGetMonitorWorkarea(monitor, x, y, width, height);
}

std::vector<const char*> WindowSystem::getRequiredInstanceExtensions()
{
    std::uint32_t count = 0;
    const char** extensions = glfwGetRequiredInstanceExtensions(&count);
    if (extensions == nullptr) {
        return {};
    }
    return {extensions, extensions + count};
}

void WindowSystem::defaultWindowHints() { glfwDefaultWindowHints(); }

void WindowSystem::windowHint(int hint, int value) { glfwWindowHint(hint, value); }

GLFWwindow* WindowSystem::createWindow(int width, int height, const std::string& title, GLFWmonitor* monitor)
{
    return glfwCreateWindow(width, height, title.c_str(), monitor, nullptr);
}

void WindowSystem::destroyWindow(GLFWwindow* window) { glfwDestroyWindow(window); }

std::int32_t WindowSystem::createWindowSurface(VkInstance instance, GLFWwindow* window, VkSurfaceKHR* surface)
{
    return glfwCreateWindowSurface(instance, window, nullptr, surface);
}

void WindowSystem::getWindowSize(GLFWwindow* window, int* width, int* height)
{
    glfwGetWindowSize(window, width, height);
}

void WindowSystem::getFramebufferSize(GLFWwindow* window, int* width, int* height)
{
    glfwGetFramebufferSize(window, width, height);
}

void WindowSystem::setWindowPosition(GLFWwindow* window, int x, int y) { glfwSetWindowPos(window, x, y); }

void WindowSystem::setWindowTitle(GLFWwindow* window, const std::string& title)
{
    glfwSetWindowTitle(window, title.c_str());
}

void WindowSystem::setWindowIcon(GLFWwindow* window, int width, int height, const unsigned char* pixels)
{
    if (pixels == nullptr) {
        glfwSetWindowIcon(window, 0, nullptr);
        return;
    }
    GLFWimage image{width, height, const_cast<unsigned char*>(pixels)};
    glfwSetWindowIcon(window, 1, &image);
}

bool WindowSystem::isIconified(GLFWwindow* window) { return glfwGetWindowAttrib(window, GLFW_ICONIFIED) != 0; }

void WindowSystem::setUserPointer(GLFWwindow* window, void* pointer) { glfwSetWindowUserPointer(window, pointer); }

void* WindowSystem::getUserPointer(GLFWwindow* window) { return glfwGetWindowUserPointer(window); }

void WindowSystem::setWindowSizeCallback(GLFWwindow* window, SizeCallback callback)
{
    glfwSetWindowSizeCallback(window, callback);
}

void WindowSystem::setCloseCallback(GLFWwindow* window, WindowCallback callback)
{
    glfwSetWindowCloseCallback(window, callback);
}

void WindowSystem::setFocusCallback(GLFWwindow* window, FlagCallback callback)
{
    glfwSetWindowFocusCallback(window, callback);
}

void WindowSystem::setIconifyCallback(GLFWwindow* window, FlagCallback callback)
{
    glfwSetWindowIconifyCallback(window, callback);
}

void WindowSystem::setFramebufferSizeCallback(GLFWwindow* window, SizeCallback callback)
{
    glfwSetFramebufferSizeCallback(window, callback);
}

void WindowSystem::setMouseButtonCallback(GLFWwindow* window, ButtonCallback callback)
{
    glfwSetMouseButtonCallback(window, callback);
}

void WindowSystem::setScrollCallback(GLFWwindow* window, ScrollCallback callback)
{
    glfwSetScrollCallback(window, callback);
}

void WindowSystem::setCursorPositionCallback(GLFWwindow* window, CursorCallback callback)
{
    glfwSetCursorPosCallback(window, callback);
}

void WindowSystem::setKeyCallback(GLFWwindow* window, KeyCallback callback) { glfwSetKeyCallback(window, callback); }

void WindowSystem::setCharacterCallback(GLFWwindow* window, CharacterCallback callback)
{
    glfwSetCharCallback(window, callback);
}

GLFWcursor* WindowSystem::createCursor(int width, int height, const unsigned char* pixels, int hotspotX, int hotspotY)
{
    GLFWimage image{width, height, const_cast<unsigned char*>(pixels)};
    return glfwCreateCursor(&image, hotspotX, hotspotY);
}

void WindowSystem::destroyCursor(GLFWcursor* cursor) { glfwDestroyCursor(cursor); }

void WindowSystem::setCursor(GLFWwindow* window, GLFWcursor* cursor) { glfwSetCursor(window, cursor); }

void WindowSystem::setCursorVisible(GLFWwindow* window, bool visible)
{
    glfwSetInputMode(window, GLFW_CURSOR, visible ? GLFW_CURSOR_NORMAL : GLFW_CURSOR_HIDDEN);
}

void WindowSystem::getCursorPosition(GLFWwindow* window, double* x, double* y) { glfwGetCursorPos(window, x, y); }

bool WindowSystem::isKeyDown(GLFWwindow* window, int key) { return glfwGetKey(window, key) == GLFW_PRESS; }

const char* WindowSystem::getClipboardString(GLFWwindow* window) { return glfwGetClipboardString(window); }

void WindowSystem::setClipboardString(GLFWwindow* window, const std::string& text)
{
    glfwSetClipboardString(window, text.c_str());
}

} // namespace ferun::video
