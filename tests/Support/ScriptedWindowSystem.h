#pragma once

#include "Ferun/Video/WindowSystem.h"

#include <array>
#include <memory>
#include <optional>
#include <set>
#include <utility>

namespace ferun::test {

// Header-only, like VideoHarness.h. GLFW, except where the test's script says otherwise: a
// failing call, keys held down that no one pressed, a cursor that no one moved.
class ScriptedWindowSystem : public video::WindowSystem {
public:
    struct Script {
        bool failInitialize = false;
        bool noMonitors = false;
        bool noVideoMode = false;
        bool noExtensions = false;
        bool failWindow = false;
        bool failCursor = false;
        std::int32_t surfaceResult = 0;
        std::set<int> keysDown;
        std::optional<std::pair<double, double>> cursor;
        // What the framebuffer measures, as a window made minimised reports 0 x 0.
        std::optional<std::pair<int, int>> framebufferSize;
        // The monitor's work area (x, y, width, height), as a desktop with a panel reports it.
        std::optional<std::array<int, 4>> workarea;
        int terminateCalls = 0;
    };

    explicit ScriptedWindowSystem(std::shared_ptr<Script> script) : script(std::move(script)) {}

    bool initialize() override { return !script->failInitialize && WindowSystem::initialize(); }
    void terminate() override
    {
        ++script->terminateCalls;
        WindowSystem::terminate();
    }
    std::vector<GLFWmonitor*> getMonitors() override
    {
        return script->noMonitors ? std::vector<GLFWmonitor*>() : WindowSystem::getMonitors();
    }
    std::optional<VideoMode> getVideoMode(GLFWmonitor* monitor) override
    {
        return script->noVideoMode ? std::nullopt : WindowSystem::getVideoMode(monitor);
    }
    std::vector<const char*> getRequiredInstanceExtensions() override
    {
        return script->noExtensions ? std::vector<const char*>() : WindowSystem::getRequiredInstanceExtensions();
    }
    GLFWwindow* createWindow(int width, int height, const std::string& title, GLFWmonitor* monitor) override
    {
        return script->failWindow ? nullptr : WindowSystem::createWindow(width, height, title, monitor);
    }
    std::int32_t createWindowSurface(VkInstance instance, GLFWwindow* window, VkSurfaceKHR* surface) override
    {
        return script->surfaceResult != 0 ? script->surfaceResult
                                          : WindowSystem::createWindowSurface(instance, window, surface);
    }
    GLFWcursor* createCursor(int width, int height, const unsigned char* pixels, int hotspotX, int hotspotY) override
    {
        return script->failCursor ? nullptr : WindowSystem::createCursor(width, height, pixels, hotspotX, hotspotY);
    }
    void getMonitorWorkarea(GLFWmonitor* monitor, int* x, int* y, int* width, int* height) override
    {
        if (script->workarea) {
            *x = (*script->workarea)[0];
            *y = (*script->workarea)[1];
            *width = (*script->workarea)[2];
            *height = (*script->workarea)[3];
            return;
        }
        WindowSystem::getMonitorWorkarea(monitor, x, y, width, height);
    }
    void getFramebufferSize(GLFWwindow* window, int* width, int* height) override
    {
        if (script->framebufferSize) {
            *width = script->framebufferSize->first;
            *height = script->framebufferSize->second;
            return;
        }
        WindowSystem::getFramebufferSize(window, width, height);
    }
    // The pointer's moves come from the test alone (Display::onCursorPosition): the virtual
    // display's own pointer would report places no test put it at.
    void setCursorPositionCallback(GLFWwindow*, ScrollCallback) override {}
    bool isKeyDown(GLFWwindow*, int key) override { return script->keysDown.count(key) != 0; }
    void getCursorPosition(GLFWwindow* window, double* x, double* y) override
    {
        if (script->cursor) {
            *x = script->cursor->first;
            *y = script->cursor->second;
            return;
        }
        WindowSystem::getCursorPosition(window, x, y);
    }

private:
    std::shared_ptr<Script> script;
};

} // namespace ferun::test
