#include "Ferun/Video/Display.h"

#include "Ferun/Core/Exception.h"
#include "Ferun/Core/Limits.h"
#include "Ferun/Core/LexicalCast.h"
#include "Ferun/Core/Logger.h"
#include "Ferun/Core/ScopedTimer.h"
#include "Ferun/Core/Tokenizer.h"
#include "Ferun/Input/Event.h"
#include "Ferun/Input/EventQueue.h"
#include "Ferun/Input/Input.h"
#include "Ferun/Input/Keyboard.h"
#include "Ferun/Video/DisplayMessage.h"
#include "Ferun/Video/JPEG.h"
#include "Ferun/Video/PNG.h"
#include "Ferun/Video/PrimaryCommandBuffer.h"
#include "Ferun/Video/Renderer.h"
#include "Ferun/Video/Texture.h"
#include "Ferun/Video/Video.h"
#include "Ferun/Video/VulkanError.h"

#include <GLFW/glfw3.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace ferun::video {

namespace {

Display& getDisplay(GLFWwindow* window) { return *static_cast<Display*>(glfwGetWindowUserPointer(window)); }

// A plain decimal number ("1366", "1366.0"); an empty text is 0.
std::optional<float> parseSide(const std::string& text)
{
    if (text.empty()) {
        return 0.0f;
    }
    float value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value) ||
        std::fabs(value) > static_cast<float>(ferun::core::limits::maxDisplaySide)) {
        return std::nullopt;
    }
    return value;
}

} // namespace

Display::Resolution::Resolution(const std::string& text) : ferun::core::Vector(0, 0, 0, 1)
{
    ferun::core::Tokenizer tokenizer(text, "x");
    x = ferun::core::toFloat(tokenizer.getNext());
    y = ferun::core::toFloat(tokenizer.getNext());
}

std::optional<Display::Resolution> Display::Resolution::parse(const std::string& text)
{
    ferun::core::Tokenizer tokenizer(text, "x");
    const std::optional<float> width = parseSide(tokenizer.getNext());
    const std::optional<float> height = parseSide(tokenizer.getNext());
    if (!width || !height || tokenizer.hasNext()) {
        return std::nullopt;
    }
    return Resolution(*width, *height);
}

std::string Display::Resolution::toString() const
{
    return ferun::core::toString(x) + "x" + ferun::core::toString(y);
}

Display::Display(Video& video, std::unique_ptr<WindowSystem> newWindowSystem)
    : listeners(std::make_unique<ferun::core::Listeners<DisplayListener>>()), input(video.getInput()), video(video),
      windowSystem(newWindowSystem ? std::move(newWindowSystem) : std::make_unique<WindowSystem>())
{
    windowSystem->setErrorCallback(onError);
    if (!windowSystem->initialize()) {
        FERUN_THROW("Could not initialize video system.");
    }
    try {
        setAvailableMonitors();
    } catch (...) {
        // No destructor runs for a half-made display: the window system ends here.
        windowSystem->terminate();
        throw;
    }
}

Display::~Display()
{
    if (window != nullptr) {
        windowSystem->setWindowSizeCallback(window, nullptr);
    }
    windowSystem->terminate();
}

void Display::onError(int code, const char* description)
{
    char hex[16];
    std::snprintf(hex, sizeof(hex), "%x", static_cast<unsigned int>(code));
    FERUN_LOG_WARNING(std::string("GLFW error 0x") + hex + ": " + (description != nullptr ? description : ""));
}

void Display::setAvailableMonitors()
{
    monitorNames.clear();
    const std::vector<GLFWmonitor*> monitors = windowSystem->getMonitors();
    if (monitors.empty()) {
        FERUN_THROW("No monitors detected.");
    }
    std::string text;
    for (std::size_t index = 0; index < monitors.size(); ++index) {
        monitorNames.push_back(std::to_string(index + 1) + ". " + windowSystem->getMonitorName(monitors[index]));
        text += (index == 0 ? "" : ", ") + monitorNames.back();
    }
    ferun::core::logger.log("Available monitors: " + text);
}

void Display::setMonitor(const std::string& name)
{
    {
        const ferun::core::ScopedTimer timer("Display::setMonitor", -1);
        const std::vector<GLFWmonitor*> monitors = windowSystem->getMonitors();
        const std::size_t count = monitors.size();
        FERUN_ASSERT(count > 0);
        monitor = monitors[0];
        monitorName.clear();
        std::string entry = "1. " + windowSystem->getMonitorName(monitor);
        if (!name.empty()) {
            for (std::size_t index = 0; index < count; ++index) {
                const std::string candidate =
                    std::to_string(index + 1) + ". " + windowSystem->getMonitorName(monitors[index]);
                if (candidate == name) {
                    monitor = monitors[index];
                    monitorName = candidate;
                    entry = candidate;
                    break;
                }
            }
        }
        ferun::core::logger.log("Monitor: " + entry);
    }
    desktopMode = getMonitorMode();
    setAvailableResolutions();
    if (window != nullptr && mode == fullScreen) {
        const Resolution viewport = viewportSize;
        destroyWindow();
        createWindow(fullScreen, viewport);
        onModeChanged();
    }
}

void Display::setAvailableResolutions()
{
    resolutions.clear();
    std::string text;
    for (const WindowSystem::VideoMode& videoMode : windowSystem->getVideoModes(monitor)) {
        const Resolution resolution(static_cast<float>(videoMode.width), static_cast<float>(videoMode.height));
        if (resolutions.insert(resolution).second) {
            text += resolution.toString() + ", ";
        }
    }
    if (!text.empty()) {
        text.resize(text.size() - 2);
    }
    ferun::core::logger.log("Available monitor resolutions: " + text);
}

void Display::setDisplayMode(Mode newMode, const Resolution& resolution)
{
    if (window != nullptr) {
        destroyWindow();
    }
    createWindow(newMode, resolution);
    onModeChanged();
}

void Display::destroyWindow()
{
    ferun::core::logger.log("Destroying window ...");
    Renderer& renderer = video.getRenderer();
    if (renderer.hasSwapChain()) {
        // What was recorded for this window is shown before it goes; the next window's
        // initialize begins the frame again.
        renderer.submitFrame();
        renderer.getCurrentCommandBuffer()->end();
    }
    renderer.releaseSwapChain();
    windowSystem->destroyWindow(window);
    window = nullptr;
    // The releases of keys held now will never arrive.
    input.getKeyboard().setMods(0);
}

void Display::createWindow(Mode newMode, const Resolution& resolution)
{
    ferun::core::logger.log("Desktop mode: " + std::to_string(desktopMode.width) + "x" +
                            std::to_string(desktopMode.height) + " @ " + std::to_string(desktopMode.refreshRate) +
                            " Hz");
    ferun::core::logger.log(std::string("Creating window (") + getModeName(newMode) + " " + resolution.toString() +
                            " @ " + std::to_string(refreshRate) + " Hz) ...");
    mode = newMode;
    // A window never opens larger than the desktop's work area, nor off it: a size the desktop
    // cannot hold (the default's on a small screen, a setting from another machine) opens at
    // the work area's size. The setting itself stays as it was.
    Resolution size(static_cast<const ferun::core::Vector&>(resolution));
    int areaX = 0;
    int areaY = 0;
    int areaWidth = 0;
    int areaHeight = 0;
    if (mode != fullScreen) {
        if (monitor != nullptr) {
            windowSystem->getMonitorWorkarea(monitor, &areaX, &areaY, &areaWidth, &areaHeight);
        }
        if (areaWidth <= 0 || areaHeight <= 0) {
            areaX = 0;
            areaY = 0;
            areaWidth = desktopMode.width;
            areaHeight = desktopMode.height;
        }
        if (areaWidth > 0 && areaHeight > 0 && (size.x > static_cast<float>(areaWidth) || size.y > static_cast<float>(areaHeight))) {
            size.x = std::min(size.x, static_cast<float>(areaWidth));
            size.y = std::min(size.y, static_cast<float>(areaHeight));
            ferun::core::logger.log("The window of " + resolution.toString() + " does not fit the work area of " +
                                    std::to_string(areaWidth) + "x" + std::to_string(areaHeight) + ": it opens at " +
                                    size.toString() + ".");
        }
    }
    windowSystem->defaultWindowHints();
    windowSystem->windowHint(GLFW_CLIENT_API, GLFW_NO_API);
    windowSystem->windowHint(GLFW_DECORATED, mode == windowed ? GLFW_TRUE : GLFW_FALSE);
    windowSystem->windowHint(GLFW_REFRESH_RATE,
                             refreshRate != 0 ? static_cast<int>(refreshRate) : desktopMode.refreshRate);
    windowSystem->windowHint(GLFW_RESIZABLE, GLFW_FALSE);
    if (mode == fullScreen) {
        window = windowSystem->createWindow(desktopMode.width, desktopMode.height, title, monitor);
    } else {
        window = windowSystem->createWindow(static_cast<int>(size.x), static_cast<int>(size.y), title, nullptr);
    }
    if (window == nullptr) {
        FERUN_THROW("Could not create display window. Please update your graphics driver by visiting your graphics "
                    "card manufacturer's support website.");
    }
    ferun::core::logger.log("Window created.");
    refreshRate = static_cast<std::uint32_t>(std::max(getMonitorMode().refreshRate, 0));
    ferun::core::logger.log("Refresh rate: " + std::to_string(refreshRate) + " Hz");

    int width = 0;
    int height = 0;
    windowSystem->getWindowSize(window, &width, &height);
    windowSize = Resolution(static_cast<float>(width), static_cast<float>(height));
    ferun::core::logger.log("Window size: " + windowSize.toString());
    windowSystem->getFramebufferSize(window, &width, &height);
    framebufferSize = Resolution(static_cast<float>(width), static_cast<float>(height));
    ferun::core::logger.log("Framebuffer size: " + framebufferSize.toString());
    viewportSize = mode == fullScreen ? Resolution(static_cast<const ferun::core::Vector&>(resolution)) : size;
    ferun::core::logger.log("Viewport size: " + viewportSize.toString());

    if (mode != fullScreen) {
        // Centred on the work area, its top left corner never above or left of the area's.
        const int x = areaX + std::max(0, static_cast<int>((static_cast<float>(areaWidth) - windowSize.x) * 0.5f));
        const int y = areaY + std::max(0, static_cast<int>((static_cast<float>(areaHeight) - windowSize.y) * 0.5f));
        windowSystem->setWindowPosition(window, x, y);
    }

    video.getRenderer().initialize();

    glfwSetWindowUserPointer(window, this);
    windowSystem->setWindowSizeCallback(window, onWindowSize);
    windowSystem->setCloseCallback(window, onClose);
    windowSystem->setFocusCallback(window, onFocus);
    windowSystem->setIconifyCallback(window, onIconify);
    windowSystem->setFramebufferSizeCallback(window, onFramebufferSize);
    windowSystem->setMouseButtonCallback(window, onMouseButton);
    windowSystem->setScrollCallback(window, onScroll);
    windowSystem->setCursorPositionCallback(window, onCursorPosition);
    windowSystem->setKeyCallback(window, onKey);
    windowSystem->setCharacterCallback(window, onCharacter);

    if (icon != nullptr) {
        setIcon(icon);
    }
    windowSystem->setCursor(window, currentCursor);
    windowSystem->setCursorVisible(window, cursorVisible);
}

void Display::onModeChanged()
{
    cursorScale = ferun::core::Vector(viewportSize.x / windowSize.x, viewportSize.y / windowSize.y, 0, 1);
    listeners->send(DisplayModeChangedMessage(*this));
}

void Display::createSurface()
{
    Renderer& renderer = video.getRenderer();
    VkSurfaceKHR surface = nullptr;
    const std::int32_t result = windowSystem->createWindowSurface(renderer.getInstance(), window, &surface);
    if (result != 0) {
        FERUN_VULKAN_THROW("Failed to create window surface.", result);
    }
    renderer.setSurface(surface);
}

std::vector<const char*> Display::getRequiredExtensions()
{
    std::vector<const char*> extensions = windowSystem->getRequiredInstanceExtensions();
    if (extensions.empty()) {
        FERUN_THROW("Failed to get required Vulkan extensions. Please update your graphics driver by visiting your "
                    "graphics card manufacturer's support website.");
    }
    return extensions;
}

WindowSystem::VideoMode Display::getMonitorMode()
{
    const std::optional<WindowSystem::VideoMode> current = windowSystem->getVideoMode(monitor);
    if (!current) {
        FERUN_THROW("Could get desktop mode.");
    }
    return *current;
}

Display::Resolution Display::resolveResolution(const Resolution& resolution) const
{
    Resolution resolved = resolution;
    if (resolved.x <= 0) {
        resolved.x = static_cast<float>(desktopMode.width);
    }
    if (resolved.y <= 0) {
        resolved.y = static_cast<float>(desktopMode.height);
    }
    return resolved;
}

void Display::pollEvents()
{
    FERUN_ASSERT(window);
    windowSystem->pollEvents();
    pushCursor(true);
}

void Display::pushCursor(bool always)
{
    double x = eventCursorX;
    double y = eventCursorY;
    if (always || !std::isfinite(x)) {
        windowSystem->getCursorPosition(window, &x, &y);
        eventCursorX = x;
        eventCursorY = y;
    }
    if (!always && x == lastCursorX && y == lastCursorY) {
        return;
    }
    lastCursorX = x;
    lastCursorY = y;
    ferun::input::Event event;
    event.type = ferun::input::Event::CursorMoved;
    event.position =
        ferun::core::Vector(static_cast<float>(x * cursorScale.x), static_cast<float>(y * cursorScale.y), 0, 1);
    event.mods = input.getKeyboard().getMods();
    input.getEventQueue().push(event);
}

const unsigned char* Display::getImagePixels(const Texture& texture, int& width, int& height)
{
    const ferun::core::Vector& size = texture.getSize();
    if (!(size.x >= 1 && size.y >= 1 && size.x <= ferun::core::limits::maxDisplaySide &&
          size.y <= ferun::core::limits::maxDisplaySide) ||
        texture.getBitsPerPixel() != 32) {
        return nullptr;
    }
    width = static_cast<int>(size.x);
    height = static_cast<int>(size.y);
    // The window system reads width x height x 4 bytes whatever the array holds.
    const std::size_t needed = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
    if (texture.getPixels().size() < needed) {
        return nullptr;
    }
    return texture.getPixels().data();
}

void Display::buildCursor(const std::string& name, const Texture& texture, const ferun::core::Vector& hotspot)
{
    releaseCursor(name);
    int width = 0;
    int height = 0;
    const unsigned char* pixels = getImagePixels(texture, width, height);
    GLFWcursor* cursor = nullptr;
    if (pixels != nullptr) {
        cursor = windowSystem->createCursor(width, height, pixels, static_cast<int>(hotspot.x),
                                            static_cast<int>(hotspot.y));
    }
    if (cursor == nullptr) {
        FERUN_THROW("Could not build cursor \"" + name + "\" (texture: " + texture.getName() +
                    ", hotspot: " + hotspot.toString() + ").");
    }
    cursors[name] = cursor;
}

void Display::setCursor(const std::string& name)
{
    const auto found = cursors.find(name);
    if (found == cursors.end()) {
        FERUN_THROW("Cursor \"" + name + "\" has not been built.");
    }
    currentCursor = found->second;
    if (window != nullptr) {
        windowSystem->setCursor(window, currentCursor);
    }
}

void Display::releaseCursor(const std::string& name)
{
    const auto found = cursors.find(name);
    if (found == cursors.end()) {
        return;
    }
    if (found->second == currentCursor) {
        FERUN_THROW("Trying to release set cursor icon \"" + name + "\".");
    }
    windowSystem->destroyCursor(found->second);
    cursors.erase(found);
}

void Display::setCursorVisible(bool visible)
{
    cursorVisible = visible;
    if (window != nullptr) {
        windowSystem->setCursorVisible(window, visible);
    }
}

void Display::setIcon(const Texture* texture)
{
    icon = texture;
    if (window == nullptr) {
        return;
    }
    if (texture == nullptr) {
        windowSystem->setWindowIcon(window, 0, 0, nullptr);
        return;
    }
    int width = 0;
    int height = 0;
    const unsigned char* pixels = getImagePixels(*texture, width, height);
    if (pixels == nullptr) {
        icon = nullptr;
        FERUN_THROW("Could not set the window icon from texture " + texture->getName() +
                    ": it needs RGBA pixels for its whole size.");
    }
    windowSystem->setWindowIcon(window, width, height, pixels);
}

void Display::setTitle(const std::string& text)
{
    title = text;
    if (window != nullptr) {
        windowSystem->setWindowTitle(window, title);
    }
}

std::string Display::getClipboardString()
{
    if (window == nullptr) {
        return {};
    }
    // A clipboard without text is no error worth a log line.
    windowSystem->setErrorCallback(nullptr);
    const char* text = windowSystem->getClipboardString(window);
    std::string result = text != nullptr ? text : "";
    windowSystem->setErrorCallback(onError);
    return result;
}

void Display::setClipboardString(const std::string& text)
{
    if (window != nullptr) {
        windowSystem->setClipboardString(window, text);
    }
}

bool Display::addResolution(const Resolution& resolution) { return resolutions.insert(resolution).second; }

const char* Display::getModeName(Mode mode)
{
    switch (mode) {
    case fullScreen:
        return "Fullscreen";
    case windowed:
        return "Windowed";
    case windowedUndecorated:
        return "Windowed Undecorated";
    default:
        return "Unknown";
    }
}

bool Display::isIconified() const { return window != nullptr && windowSystem->isIconified(window); }

void Display::onWindowSize(GLFWwindow* window, int width, int height)
{
    Display& display = getDisplay(window);
    // A minimised window reports 0 x 0; nothing draws then.
    if (width == 0 || height == 0) {
        return;
    }
    const Resolution size(static_cast<float>(width), static_cast<float>(height));
    if (size.x == display.windowSize.x && size.y == display.windowSize.y) {
        return;
    }
    display.windowSize = size;
    ferun::core::logger.log("Window size callback: " + size.toString());
    display.onModeChanged();
}

void Display::onFramebufferSize(GLFWwindow* window, int width, int height)
{
    Display& display = getDisplay(window);
    display.video.getRenderer().setSwapChainOutdated(true);
    if (width == 0 || height == 0) {
        return;
    }
    const Resolution size(static_cast<float>(width), static_cast<float>(height));
    if (size.x == display.framebufferSize.x && size.y == display.framebufferSize.y) {
        return;
    }
    display.framebufferSize = size;
    ferun::core::logger.log("Framebuffer size callback: " + size.toString());
}

void Display::onFocus(GLFWwindow* window, int focused)
{
    Display& display = getDisplay(window);
    if (focused != 0) {
        display.listeners->send(DisplayFocusedMessage(display));
    } else {
        display.listeners->send(DisplayUnfocusedMessage(display));
    }
}

void Display::onIconify(GLFWwindow* window, int iconified)
{
    Display& display = getDisplay(window);
    if (iconified != 0) {
        display.listeners->send(DisplayMinimizedMessage(display));
    } else {
        display.listeners->send(DisplayUnminimizedMessage(display));
    }
}

void Display::onClose(GLFWwindow* window)
{
    ferun::input::Event event;
    event.type = ferun::input::Event::Closed;
    getDisplay(window).input.getEventQueue().push(event);
}

void Display::onKey(GLFWwindow* window, int key, int, int action, int)
{
    // A key the window system cannot name: no event, and the modifiers stay as they are.
    if (key < 0) {
        return;
    }
    Display& display = getDisplay(window);
    WindowSystem& system = *display.windowSystem;
    // From the keys' state, not the callback's own mask, which leaves out a key whose
    // release is this very event.
    std::int32_t mods = 0;
    if (system.isKeyDown(window, GLFW_KEY_LEFT_SHIFT) || system.isKeyDown(window, GLFW_KEY_RIGHT_SHIFT)) {
        mods |= ferun::input::Keyboard::shift;
    }
    if (system.isKeyDown(window, GLFW_KEY_LEFT_CONTROL) || system.isKeyDown(window, GLFW_KEY_RIGHT_CONTROL)) {
        mods |= ferun::input::Keyboard::control;
    }
    if (system.isKeyDown(window, GLFW_KEY_LEFT_ALT) || system.isKeyDown(window, GLFW_KEY_RIGHT_ALT)) {
        mods |= ferun::input::Keyboard::alt;
    }
    display.input.getKeyboard().setMods(mods);
    ferun::input::Event event;
    event.key = key;
    event.mods = mods;
    switch (action) {
    case GLFW_PRESS:
        event.type = ferun::input::Event::KeyPressed;
        break;
    case GLFW_RELEASE:
        event.type = ferun::input::Event::KeyReleased;
        break;
    case GLFW_REPEAT:
        event.type = ferun::input::Event::KeyRepeated;
        break;
    default:
        event.type = ferun::input::Event::None;
        break;
    }
    display.input.getEventQueue().push(event);
}

void Display::onCharacter(GLFWwindow* window, unsigned int codePoint)
{
    ferun::input::Event event;
    event.type = ferun::input::Event::Character;
    event.character = static_cast<std::int32_t>(codePoint);
    ferun::input::Input& input = getDisplay(window).input;
    event.mods = input.getKeyboard().getMods();
    input.getEventQueue().push(event);
}

void Display::onMouseButton(GLFWwindow* window, int button, int action, int)
{
    ferun::input::Event event;
    event.type = action == GLFW_PRESS ? ferun::input::Event::ButtonPressed : ferun::input::Event::ButtonReleased;
    event.button = button;
    Display& display = getDisplay(window);
    display.pushCursor(false);
    event.mods = display.input.getKeyboard().getMods();
    display.input.getEventQueue().push(event);
}

void Display::onCursorPosition(GLFWwindow* window, double x, double y)
{
    Display& display = getDisplay(window);
    display.eventCursorX = x;
    display.eventCursorY = y;
}

void Display::onScroll(GLFWwindow* window, double x, double y)
{
    ferun::input::Event event;
    event.type = ferun::input::Event::Scrolled;
    event.scroll = ferun::core::Vector(static_cast<float>(x), static_cast<float>(y), 0, 1);
    Display& display = getDisplay(window);
    display.pushCursor(false);
    event.mods = display.input.getKeyboard().getMods();
    display.input.getEventQueue().push(event);
}

namespace {

// The number a file name carries after the prefix when everything between the prefix and the
// last extension is digits; "Shot012.jpg" carries 12, "Shot.txt" and "Shotabc.jpg" nothing.
// Nine digits at most, so that no name overflows the count.
std::optional<std::uint32_t> screenShotNumber(const std::string& stem, const std::string& prefix)
{
    if (stem.size() <= prefix.size() || stem.size() > prefix.size() + 9 || stem.compare(0, prefix.size(), prefix) != 0) {
        return std::nullopt;
    }
    std::uint32_t number = 0;
    const char* first = stem.data() + prefix.size();
    const char* last = stem.data() + stem.size();
    const auto [end, error] = std::from_chars(first, last, number);
    if (error != std::errc() || end != last || *first == '+' || *first == '-') {
        return std::nullopt;
    }
    return number;
}

std::string screenShotName(const std::string& prefix, std::uint32_t number)
{
    char digits[16];
    std::snprintf(digits, sizeof(digits), "%03u", number);
    return prefix + digits;
}

} // namespace

std::string getNextScreenShotName(const std::filesystem::path& directory, const std::string& prefix)
{
    std::optional<std::uint32_t> largest;
    if (std::filesystem::exists(directory)) {
        for (const std::filesystem::directory_entry& entry : std::filesystem::directory_iterator(directory)) {
            const std::optional<std::uint32_t> number = screenShotNumber(entry.path().stem().string(), prefix);
            if (number && (!largest || *number > *largest)) {
                largest = number;
            }
        }
    }
    return screenShotName(prefix, largest ? *largest + 1 : 0);
}

void Display::captureScreenShot(ImageFormat format)
{
    FERUN_ASSERT(!screenShotDirectory.empty());
    std::string extension;
    if (format == ImageFormat::JPG) {
        extension = ".jpg";
    } else if (format == ImageFormat::PNG) {
        extension = ".png";
    } else {
        FERUN_THROW("Invalid imageFormat.");
    }
    std::error_code error;
    std::filesystem::create_directories(screenShotDirectory, error);
    if (error) {
        FERUN_LOG_WARNING(error.message());
        listeners->send(DisplayScreenShotErrorMessage(*this, error.message()));
        return;
    }

    // The name is taken by creating the file exclusively, so that a file made since the
    // directory was listed (another instance of the game, a user's copy) is never overwritten:
    // a name that exists by then moves on to the next number.
    std::string name = getNextScreenShotName(screenShotDirectory, screenShotPrefix);
    std::filesystem::path path;
    for (int attempt = 0;; ++attempt) {
        path = screenShotDirectory / (name + extension);
        const int descriptor = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (descriptor >= 0) {
            ::close(descriptor);
            break;
        }
        const int code = errno;
        if (code != EEXIST || attempt == 100) {
            const std::string text = std::strerror(code);
            FERUN_LOG_WARNING("Could not create screenshot \"" + path.string() + "\": " + text);
            listeners->send(DisplayScreenShotErrorMessage(*this, path.string()));
            return;
        }
        const std::optional<std::uint32_t> taken = screenShotNumber(name, screenShotPrefix);
        name = screenShotName(screenShotPrefix, taken ? *taken + 1 : 0);
    }

    Texture* texture = video.getRenderer().getDisplayTexture();
    FERUN_ASSERT(texture != nullptr);
    std::vector<std::uint8_t> rgb;
    try {
        texture->setPixelsFromImage();
        const std::vector<std::uint8_t>& rgba = texture->getPixels();
        // Each pixel's red, green and blue, its alpha left out; plain stores, since a vector's
        // insert per pixel costs several calls each in an unoptimised build.
        const std::size_t pixels = rgba.size() / 4;
        rgb.resize(pixels * 3);
        const std::uint8_t* from = rgba.data();
        std::uint8_t* to = rgb.data();
        for (std::size_t pixel = 0; pixel < pixels; ++pixel, from += 4, to += 3) {
            to[0] = from[0];
            to[1] = from[1];
            to[2] = from[2];
        }
    } catch (...) {
        texture->getPixels().clear();
        std::filesystem::remove(path, error);
        throw;
    }
    texture->getPixels().clear();
    texture->getPixels().shrink_to_fit();
    const bool written = format == ImageFormat::JPG ? JPEG::write(path, rgb, texture->getSize(), 24, 90)
                                                    : PNG::write(path, rgb, texture->getSize(), 24);
    if (written) {
        listeners->send(DisplayScreenShotCapturedMessage(*this, path.string()));
    } else {
        // Nothing half-written stays behind under a screenshot's name.
        std::filesystem::remove(path, error);
        listeners->send(DisplayScreenShotErrorMessage(*this, path.string()));
    }
}

} // namespace ferun::video
