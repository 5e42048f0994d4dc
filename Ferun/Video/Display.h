#pragma once

#include "Ferun/Core/Listeners.h"
#include "Ferun/Core/Vector.h"
#include "Ferun/Video/DisplayListener.h"
#include "Ferun/Video/ImageFormat.h"
#include "Ferun/Video/WindowSystem.h"

#include <cstdint>
#include <filesystem>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace ferun::input {
class Input;
}

namespace ferun::video {

class Texture;
class Video;

// The operating system's window: monitors and their modes, the window in one of three display
// modes, its Vulkan surface, cursors, icon, title and clipboard. Its window callbacks turn
// keyboard, mouse and close events into input events, and focus, minimising and size changes
// into display messages. Main thread only.
class Display {
public:
    // Width in x, height in y, in pixels.
    class Resolution : public ferun::core::Vector {
    public:
        Resolution() = default;
        Resolution(float width, float height) : ferun::core::Vector(width, height, 0, 1) {}
        explicit Resolution(const ferun::core::Vector& vector) : ferun::core::Vector(vector) {}
        // "1366x768". A missing or empty part is 0; a part that is no number throws the
        // conversion's engine exception.
        explicit Resolution(const std::string& text);

        // The same text form, with plain decimal numbers only: nothing for anything else, a
        // number that is not finite, or a side beyond the largest display the engine draws.
        static std::optional<Resolution> parse(const std::string& text);

        // "1366x768": each side without trailing zeros.
        std::string toString() const;
        bool operator<(const Resolution& other) const { return x < other.x || (x == other.x && y < other.y); }
    };

    using Mode = std::int32_t;
    static constexpr Mode fullScreen = 0;
    static constexpr Mode windowed = 1;
    static constexpr Mode windowedUndecorated = 2;

    // Initialises the window system and lists the monitors; no window yet. Throws "Could not
    // initialize video system." or "No monitors detected.".
    Display(Video& video, std::unique_ptr<WindowSystem> windowSystem);
    Display(const Display&) = delete;
    Display& operator=(const Display&) = delete;
    // Ends the window system, which takes the window and every cursor with it.
    ~Display();

    // The monitor whose entry ("2. HDMI-1") is the name, else the first one. A full-screen
    // window moves to it.
    void setMonitor(const std::string& name);
    // Replaces the window by one in the mode: full-screen at the desktop size with the
    // resolution as viewport, or a window of the resolution centred on the monitor.
    void setDisplayMode(Mode mode, const Resolution& resolution);
    void createWindow(Mode mode, const Resolution& resolution);
    // The window's Vulkan surface, into the renderer.
    void createSurface();
    // The instance extensions the window system needs.
    std::vector<const char*> getRequiredExtensions();
    // The chosen monitor's current mode; throws when the system has none.
    WindowSystem::VideoMode getMonitorMode();
    // A side of 0 or less becomes the desktop's.
    Resolution resolveResolution(const Resolution& resolution) const;
    // Once per frame: runs the window callbacks, then adds one cursor event.
    void pollEvents();

    // Cursors from RGBA textures, by name. Building under a name replaces its cursor;
    // releasing or replacing the cursor in use is refused.
    void buildCursor(const std::string& name, const Texture& texture, const ferun::core::Vector& hotspot);
    void setCursor(const std::string& name);
    void releaseCursor(const std::string& name);
    void setCursorVisible(bool visible);
    // Null removes the icon.
    void setIcon(const Texture* texture);
    void setTitle(const std::string& text);
    std::string getClipboardString();
    void setClipboardString(const std::string& text);

    // Offers a resolution; false when an equal one is offered already.
    bool addResolution(const Resolution& resolution);

    static const char* getModeName(Mode mode);

    ferun::core::Listeners<DisplayListener>& getListeners() const { return *listeners; }
    const std::vector<std::string>& getMonitorNames() const { return monitorNames; }
    const std::set<Resolution>& getResolutions() const { return resolutions; }
    const std::string& getMonitorName() const { return monitorName; }
    const std::string& getTitle() const { return title; }
    float getBrightness() const { return brightness; }
    void setBrightness(float value) { brightness = value; }
    float getContrast() const { return contrast; }
    void setContrast(float value) { contrast = value; }
    float getGamma() const { return gamma; }
    void setGamma(float value) { gamma = value; }
    std::uint32_t getRefreshRate() const { return refreshRate; }
    void setRefreshRate(std::uint32_t rate) { refreshRate = rate; }
    std::int32_t getVerticalSynchronization() const { return verticalSynchronization; }
    void setVerticalSynchronization(std::int32_t value) { verticalSynchronization = value; }
    const std::filesystem::path& getScreenShotDirectory() const { return screenShotDirectory; }
    void setScreenShotDirectory(const std::filesystem::path& path) { screenShotDirectory = path; }
    const std::string& getScreenShotPrefix() const { return screenShotPrefix; }
    void setScreenShotPrefix(const std::string& prefix) { screenShotPrefix = prefix; }
    // Writes the picture last drawn into "Display" as the next numbered file of the screenshot
    // folder (made when missing); the listeners hear the outcome before this returns. A file
    // that exists is never overwritten. An unknown format throws.
    void captureScreenShot(ImageFormat format);
    bool isCursorVisible() const { return cursorVisible; }
    const Resolution& getFramebufferSize() const { return framebufferSize; }
    const Resolution& getViewportSize() const { return viewportSize; }
    const Resolution& getWindowSize() const { return windowSize; }
    const ferun::core::Vector& getCursorScale() const { return cursorScale; }
    const WindowSystem::VideoMode& getDesktopMode() const { return desktopMode; }
    Mode getMode() const { return mode; }
    GLFWwindow* getWindow() const { return window; }
    bool isIconified() const;
    WindowSystem& getWindowSystem() const { return *windowSystem; }
    Video& getVideo() const { return video; }

    // The window system's callbacks; each finds its display through the window.
    static void onError(int code, const char* description);
    static void onWindowSize(GLFWwindow* window, int width, int height);
    static void onFramebufferSize(GLFWwindow* window, int width, int height);
    static void onFocus(GLFWwindow* window, int focused);
    static void onIconify(GLFWwindow* window, int iconified);
    static void onClose(GLFWwindow* window);
    static void onKey(GLFWwindow* window, int key, int scancode, int action, int mods);
    static void onCharacter(GLFWwindow* window, unsigned int codePoint);
    static void onMouseButton(GLFWwindow* window, int button, int action, int mods);
    static void onScroll(GLFWwindow* window, double x, double y);
    // A move of the pointer, queued at its place among the other events.
    static void onCursorPosition(GLFWwindow* window, double x, double y);

private:
    // Queues the cursor's place as the window system knows it now: always at the end of a
    // poll, and before a click or a scroll when the cursor stands elsewhere than the last
    // record said, so that a move and a click within one poll click where the cursor went.
    // Once the window system reports the moves themselves, a click or a scroll finds its place
    // in their records instead: by the time a slow frame polls, the pointer may have gone on
    // from where it was clicked.
    void pushCursor(bool always);
    void queueCursor(double x, double y);
    void setAvailableMonitors();
    void setAvailableResolutions();
    void destroyWindow();
    void onModeChanged();
    // The RGBA pixels of a cursor or icon texture, checked to hold every byte of its size;
    // null when they do not.
    static const unsigned char* getImagePixels(const Texture& texture, int& width, int& height);

    std::unique_ptr<ferun::core::Listeners<DisplayListener>> listeners;
    std::vector<std::string> monitorNames;
    std::set<Resolution> resolutions;
    float brightness = 0.5f;
    std::string title;
    float contrast = 0.5f;
    GLFWcursor* currentCursor = nullptr;
    bool cursorVisible = true;
    std::map<std::string, GLFWcursor*> cursors;
    Resolution framebufferSize{0, 0};
    float gamma = 0.5f;
    const Texture* icon = nullptr;
    ferun::input::Input& input;
    Mode mode = fullScreen;
    GLFWmonitor* monitor = nullptr;
    std::string monitorName;
    WindowSystem::VideoMode desktopMode;
    std::uint32_t refreshRate = 0;
    std::string screenShotPrefix;
    std::filesystem::path screenShotDirectory;
    std::int32_t verticalSynchronization = 0;
    Video& video;
    ferun::core::Vector cursorScale{1, 1, 0, 1};
    // The window pixels of the last cursor record queued; none yet while x is negative infinity.
    double lastCursorX = -std::numeric_limits<double>::infinity();
    double lastCursorY = 0;
    // Set by the first move the window system reports.
    bool cursorMovesReported = false;
    Resolution viewportSize{0, 0};
    GLFWwindow* window = nullptr;
    Resolution windowSize{1280, 720};
    std::unique_ptr<WindowSystem> windowSystem;
};

// The next screenshot's file name without extension: the prefix and one more than the largest
// number that follows the prefix in a file name of the directory (only names whose whole rest
// before the extension is digits count), at least three digits; the prefix and 000 in an empty
// or missing directory. A directory that cannot be listed throws the file-system error.
std::string getNextScreenShotName(const std::filesystem::path& directory, const std::string& prefix);

} // namespace ferun::video
