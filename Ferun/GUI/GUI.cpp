#include "Ferun/GUI/GUI.h"

#include "Ferun/Audio/Audio.h"
#include "Ferun/Audio/Mixer.h"
#include "Ferun/Core/BlueprintManager.h"
#include "Ferun/Core/Exception.h"
#include "Ferun/Core/Logger.h"
#include "Ferun/Core/ScopedTimer.h"
#include "Ferun/Distribution/Distribution.h"
#include "Ferun/GUI/AbsoluteLayout.h"
#include "Ferun/GUI/ComponentMessage.h"
#include "Ferun/GUI/DrawingSurvey.h"
#include "Ferun/GUI/Effect/EffectManager.h"
#include "Ferun/GUI/Effect/EffectModel.h"
#include "Ferun/GUI/Factory.h"
#include "Ferun/GUI/HintContainer.h"
#include "Ferun/GUI/Label.h"
#include "Ferun/GUI/LabelStyleManager.h"
#include "Ferun/Input/EventQueue.h"
#include "Ferun/Input/Input.h"
#include "Ferun/Input/Keyboard.h"
#include "Ferun/Input/Mouse.h"
#include "Ferun/Network/Network.h"
#include "Ferun/Network/TCP/ConnectionSummary.h"
#include "Ferun/Network/TCP/TCP.h"
#include "Ferun/Video/Display.h"
#include "Ferun/Video/DisplayMessage.h"
#include "Ferun/Video/FontManager.h"
#include "Ferun/Video/Framebuffer.h"
#include "Ferun/Video/FramebufferManager.h"
#include "Ferun/Video/PrimaryCommandBuffer.h"
#include "Ferun/Video/RenderPass.h"
#include "Ferun/Video/RenderPassManager.h"
#include "Ferun/Video/Renderer.h"
#include "Ferun/Video/Texture.h"
#include "Ferun/Video/TextureManager.h"
#include "Ferun/Video/Video.h"

#include <vulkan/vulkan_core.h>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <typeinfo>

namespace ferun::gui {

namespace {

using ferun::core::Vector;

constexpr std::int32_t keyF4 = 293;

const char* colorOfFrames(std::uint32_t frames)
{
    return frames >= 30 ? "GUI/Green" : frames >= 15 ? "GUI/Yellow" : "GUI/Red";
}

const char* colorOfSources(std::size_t used, std::size_t total)
{
    return used <= total / 2 ? "GUI/Green" : used + 1 <= total ? "GUI/Yellow" : "GUI/Red";
}

std::size_t countUsed(const std::vector<ferun::audio::Source*>& sources)
{
    return static_cast<std::size_t>(
        std::count_if(sources.begin(), sources.end(), [](const ferun::audio::Source* source) { return source; }));
}

} // namespace

std::atomic<bool> GUI::signalled{false};

GUI::GUI(ferun::core::Core& core, ferun::video::Video& video)
    : Container(*this), core(core), input(video.getInput()), video(video)
{
    root = true;
    blueprintManager = std::make_unique<ferun::core::BlueprintManager>();
    effectManager = std::make_unique<effect::EffectManager>(*this);
    factory = std::make_unique<Factory>(*this);
    labelStyleManager = std::make_unique<LabelStyleManager>(*this);
    setName("GUI");
    // Screens are placed where their blueprints or the code put them.
    setLayout(std::make_unique<AbsoluteLayout>());
    const Vector& displaySize = video.getDisplay().getViewportSize();
    setPreferredSize(Vector(displaySize.x, displaySize.y, 0, 1));
    Listenable<ComponentListener>::getListeners().add(*this);
    video.getDisplay().getListeners().add(*this);
}

GUI::~GUI()
{
    {
        std::lock_guard<std::mutex> lock(progressiveMutex);
        progressiveComponents.clear();
        progressiveWorkingCopy.clear();
    }
    {
        std::lock_guard<std::recursive_mutex> lock(deletionMutex);
        std::vector<std::unique_ptr<Component>> doomed = std::move(deletionQueue);
        deletionQueue.clear();
        doomed.clear();
    }
    onBlueprintBuild();
    dragComponent.reset();
    hintContainer.reset();
    statisticsLabel.reset();
    labelStyleManager.reset();
    factory.reset();
    effectManager.reset();
    blueprintManager.reset();
}

void GUI::initialize()
{
    factory->registerCreators();
    ferun::video::Display& display = video.getDisplay();
    ferun::video::TextureManager& textures = video.getTextureManager();
    // The window system takes the pictures' pixels: data registered but not loaded yet is
    // read now, before the loading thread starts.
    const auto loaded = [&textures](const char* name) {
        ferun::video::Texture* texture = textures.find(name);
        if (texture != nullptr && !texture->isLoaded()) {
            texture->load();
        }
        return texture;
    };
    if (ferun::video::Texture* cursor = loaded("GUI/Cursor")) {
        display.buildCursor(cursor->getName(), *cursor, Vector(0, 0, 0, 1));
        display.setCursor(cursor->getName());
    }
    display.setIcon(loaded("Icon"));
    // Styles arrive with the background loading; until then the manager looks the default
    // up when it is asked for.
    labelStyleManager->setDefaultStyle(labelStyleManager->find("Default"));

    statisticsLabel = std::make_unique<Label>(*this);
    statisticsLabel->setName("Statistics");
    statisticsLabel->setInteractive(false);
    statisticsLabel->setVisible(false, false, false);
    statisticsLabel->setStayOnTop(true);
    statisticsLabel->setRestrictRearrangeToSelf(true);
    statisticsLabel->setPreferredPosition(Vector(5, 35, 0, 1));
    statisticsLabel->updatePosition();
    if (LabelStyle* shadowed = labelStyleManager->find("Shadowed")) {
        statisticsLabel->setStyle(*shadowed);
    }
    addChild(*statisticsLabel);

    hintContainer = std::make_unique<HintContainer>(*this);
    addChild(*hintContainer);
    updateTickrateLimit();
}

void GUI::run()
{
    frameTimer.reset();
    while (!isQuit()) {
        frame();
    }
    ferun::video::Renderer& renderer = video.getRenderer();
    if (renderer.getDevice() != nullptr) {
        renderer.waitForDeviceToIdle();
    }
}

void GUI::frame()
{
    if (network != nullptr) {
        network->getBudgetTimer().reset();
        network->getTCP().update();
    }
    if (distribution != nullptr) {
        distribution->update();
    }
    ferun::video::Display& display = video.getDisplay();
    if (display.getWindow() != nullptr) {
        display.pollEvents();
    }
    ferun::input::EventQueue& events = input.getEventQueue();
    while (events.next()) {
        processInput();
    }
    frameTimer.updateFromClock();
    const double seconds = frameTimer.getElapsedTime();
    frameTimer.reset();
    static_cast<ferun::core::Updatable&>(*this).update(seconds);
    if (layoutEnabled) {
        rearrange();
    }
    clearDeletionQueue();
    if (network != nullptr) {
        network->getTCP().flush();
    }
    if (audio != nullptr) {
        audio->getMixer().update(seconds);
    }
    if (!isMinimized()) {
        // Atlases that gained glyphs are uploaded before the frame's render pass begins.
        video.getFontManager().buildAll(1);
        render();
        // Drawing and submission both stop while the window is iconified, so no image is
        // acquired from a surface of size zero.
        ferun::video::Renderer& renderer = video.getRenderer();
        if (renderer.hasFrameCycle() && renderer.hasSwapChain()) {
            renderer.submitFrame();
        }
    }
    ++frameCount;
    tickrateLimiter.wait();
}

void GUI::render()
{
    ferun::core::ScopedTimer timer("GUI::render", 0.1);
    ++drawnFrameCount;
    ferun::video::Renderer& renderer = video.getRenderer();
    ferun::video::PrimaryCommandBuffer* commandBuffer = renderer.getCurrentCommandBuffer();
    // Without a window's frames (a start that only brings the device up) there is nothing to
    // draw into.
    if (!renderer.hasFrameCycle() || !renderer.hasSwapChain() || commandBuffer == nullptr) {
        return;
    }
    // Both are loaded on the main thread before anything is drawn (the game does it with its
    // load screen); loading them here could race the loading thread, so until then nothing is
    // drawn.
    ferun::video::Framebuffer& framebuffer = video.getFramebufferManager().get("Display");
    ferun::video::RenderPass& pass = video.getRenderPassManager().get("Default");
    if (!framebuffer.isLoaded() || !pass.isLoaded()) {
        return;
    }
    buildRequested();
    if (!pass.isBuilt()) {
        pass.build();
    }
    if (!framebuffer.isBuilt()) {
        framebuffer.build();
    }
    drawPicture(*commandBuffer, pass, framebuffer);
}

GUI::PictureState GUI::getPictureState(const ferun::video::Framebuffer& framebuffer) const
{
    PictureState state;
    state.scale = scale;
    state.viewBox = viewBox;
    state.size = getSize();
    state.swapChainGeneration = video.getRenderer().getSwapChainGeneration();
    for (const ferun::video::Texture* target : framebuffer.getAttachments()) {
        state.targets.push_back(target != nullptr ? target->getContentStamp() : 0);
    }
    state.width = framebuffer.getWidth();
    state.height = framebuffer.getHeight();
    return state;
}

bool GUI::findRedrawnArea(const PictureState& state, std::array<std::int32_t, 4>& area) const
{
    // The picture must be the one the frame before drew, as it drew it.
    if (!pictureKept || !(state == keptState) || video.getRenderer().getFrameNumber() != keptFrame + 1) {
        return false;
    }
    ferun::core::Box changed;
    bool any = false;
    if (!nextSurvey->findChanges(*keptSurvey, changed, any)) {
        return false;
    }
    area = {0, 0, 0, 0};
    if (!any) {
        return true;
    }
    // GUI units to pixels as the root draws them: its box over the whole picture. A picture
    // of another size than the GUI's at its scale is drawn whole.
    const Vector& size = getSize();
    const double width = state.width;
    const double height = state.height;
    if (!(viewBox.getMin() == Vector(0, 0, 0, 1)) || size.x <= 0 || size.y <= 0 ||
        std::fabs(size.x * scale - width) > 0.5 || std::fabs(size.y * scale - height) > 0.5) {
        return false;
    }
    // A pixel more on every side than the box touches.
    const auto pixel = [](double value, double limit) {
        return static_cast<std::int32_t>(std::clamp(value, 0.0, limit));
    };
    area[0] = pixel(std::floor(changed.getMin().x * width / size.x) - 1, width);
    area[1] = pixel(std::floor(changed.getMin().y * height / size.y) - 1, height);
    area[2] = pixel(std::ceil(changed.getMax().x * width / size.x) + 1, width);
    area[3] = pixel(std::ceil(changed.getMax().y * height / size.y) + 1, height);
    if (area[2] <= area[0] || area[3] <= area[1]) {
        area = {0, 0, 0, 0};
        return true;
    }
    // Most of the picture is drawn as fast whole.
    const double redrawn = double(area[2] - area[0]) * double(area[3] - area[1]);
    return redrawn * 2 <= width * height;
}

void GUI::drawPicture(ferun::video::PrimaryCommandBuffer& commandBuffer, ferun::video::RenderPass& pass,
                      ferun::video::Framebuffer& framebuffer)
{
    if (!keptSurvey) {
        keptSurvey = std::make_unique<DrawingSurvey>();
        nextSurvey = std::make_unique<DrawingSurvey>();
    }
    nextSurvey->clear();
    const bool described = describeDrawing(*nextSurvey);
    const PictureState state = getPictureState(framebuffer);
    // The pass that draws on the kept picture, into the same targets.
    ferun::video::RenderPass* continuing = video.getRenderPassManager().find("Continue");
    ferun::video::Framebuffer* continued = video.getFramebufferManager().find("DisplayContinue");
    const bool continuable = continuing != nullptr && continued != nullptr && continuing->isLoaded() &&
                             continued->isLoaded() && continued->getAttachments() == framebuffer.getAttachments();
    std::array<std::int32_t, 4> area{};
    const bool part = described && continuable && findRedrawnArea(state, area);
    if (!part) {
        lastPictureUpdate = PictureUpdate::Whole;
        lastRedrawnArea = {0, 0, static_cast<std::int32_t>(state.width), static_cast<std::int32_t>(state.height)};
        pass.begin({{0, 0, 0, 1}, commandBuffer, 0, framebuffer});
        render(commandBuffer);
        pass.end(commandBuffer);
    } else if (area[2] == area[0]) {
        // Nothing changed: the kept picture is this frame's, and no pass runs.
        lastPictureUpdate = PictureUpdate::None;
        lastRedrawnArea = area;
    } else {
        lastPictureUpdate = PictureUpdate::Part;
        lastRedrawnArea = area;
        if (!continuing->isBuilt()) {
            continuing->build();
        }
        if (!continued->isBuilt()) {
            continued->build();
        }
        continuing->begin({{0, 0, 0, 1}, commandBuffer, 0, *continued});
        // The area starts as the whole pass starts it: black, at the farthest depth.
        VkRect2D rectangle{};
        rectangle.offset = {area[0], area[1]};
        rectangle.extent = {static_cast<std::uint32_t>(area[2] - area[0]), static_cast<std::uint32_t>(area[3] - area[1])};
        std::vector<VkClearAttachment> clears;
        std::uint32_t colors = 0;
        for (const ferun::video::Texture* target : continued->getAttachments()) {
            VkClearAttachment clear{};
            if (target->getFormat() == ferun::video::TextureFormat::D32Sfloat) {
                clear.aspectMask = VK_IMAGE_ASPECT_DEPTH_BIT;
                clear.clearValue.depthStencil = {0.0f, 0};
            } else {
                clear.aspectMask = VK_IMAGE_ASPECT_COLOR_BIT;
                clear.colorAttachment = colors++;
                clear.clearValue.color = {{0.0f, 0.0f, 0.0f, 1.0f}};
            }
            clears.push_back(clear);
        }
        VkClearRect clearRect{};
        clearRect.rect = rectangle;
        clearRect.baseArrayLayer = 0;
        clearRect.layerCount = 1;
        vkCmdClearAttachments(commandBuffer.getHandle(), static_cast<std::uint32_t>(clears.size()), clears.data(), 1,
                              &clearRect);
        vkCmdSetScissor(commandBuffer.getHandle(), 0, 1, &rectangle);
        redrawnArea = area;
        redrawingPart = true;
        try {
            render(commandBuffer);
        } catch (...) {
            redrawingPart = false;
            throw;
        }
        redrawingPart = false;
        continuing->end(commandBuffer);
    }
    pictureKept = described;
    if (described) {
        std::swap(keptSurvey, nextSurvey);
        keptState = state;
        keptFrame = video.getRenderer().getFrameNumber();
    }
}

void GUI::render(ferun::video::CommandBuffer& commandBuffer)
{
    clipBox = ferun::core::Box(Vector(0, 0, 0, 1), getSize());
    projectClipBox();
    Container::render(commandBuffer);
    if (dragComponent != nullptr && dragComponent->isVisible()) {
        dragComponent->render(commandBuffer);
    }
}

bool GUI::describeDrawing(DrawingSurvey& survey) const
{
    return typeid(*this) == typeid(GUI) && describeRootDrawing(survey);
}

bool GUI::describeRootDrawing(DrawingSurvey& survey) const
{
    // The clip render starts from; the projection follows it when drawn.
    gui.setClipBox(ferun::core::Box(Vector(0, 0, 0, 1), getSize()));
    if (dragComponent != nullptr && dragComponent->isVisible()) {
        return false;
    }
    return describeContainerDrawing(survey);
}

bool GUI::isMinimized() const { return minimized || video.getDisplay().isIconified(); }

bool GUI::processInput()
{
    scrollPending = false;
    ferun::input::Keyboard& keyboard = input.getKeyboard();
    if (input.getEventQueue().isClosed() || keyboard.isKeyPressed(keyF4, ferun::input::Keyboard::alt)) {
        setQuit(true);
        return true;
    }
    if (isMinimized()) {
        return true;
    }
    ferun::input::Mouse& mouse = input.getMouse();
    if (dragComponent != nullptr && !(mouse.getMovement() == Vector(0, 0, 0, 1))) {
        const Vector& cursor = mouse.getCursorPosition();
        dragComponent->setPreferredPosition(Vector(dragOffset.x + cursor.x, dragOffset.y + cursor.y,
                                                   dragOffset.z + cursor.z, cursor.w));
        dragComponent->updatePosition();
    }
    clipBox = ferun::core::Box(Vector(0, 0, 0, 1), getSize());
    if (Container::processInput()) {
        return true;
    }
    Component* lost = focusedComponent.load();
    if (mouse.isMouseEvent() && lost != nullptr) {
        lost->setHovered(false);
        setHintComponent(nullptr);
        focusedComponent = nullptr;
        lost->getListeners().send(ComponentUnfocusedMessage(*this));
    }
    return false;
}

void GUI::setFocusedComponent(Component* component)
{
    Component* old = focusedComponent.load();
    if (old == component) {
        return;
    }
    if (old != nullptr) {
        old->setHovered(false);
    }
    if (component != nullptr) {
        component->setHovered(true);
    }
    setHintComponent(component != nullptr ? component->getHintComponent() : nullptr);
    focusedComponent = component;
    if (old != nullptr) {
        old->getListeners().send(ComponentUnfocusedMessage(*this));
    }
    if (component != nullptr) {
        component->getListeners().send(ComponentFocusedMessage(*this));
    }
}

void GUI::setHintComponent(Component* component)
{
    if (hintContainer != nullptr) {
        hintContainer->setHintComponent(component);
    }
}

void GUI::update(double seconds)
{
    ferun::core::ScopedTimer timer("GUI::update", 0.1);
    updateStatistics(seconds);
    if (dragComponent != nullptr) {
        dragComponent->update(seconds);
    }
    {
        std::lock_guard<std::mutex> lock(progressiveMutex);
        progressiveWorkingCopy = progressiveComponents;
    }
    for (std::size_t index = 0;; ++index) {
        Component* component = nullptr;
        {
            // A component may leave from another thread while the others update.
            std::lock_guard<std::mutex> lock(progressiveMutex);
            if (index >= progressiveWorkingCopy.size()) {
                break;
            }
            component = progressiveWorkingCopy[index];
        }
        if (component != nullptr) {
            component->update(seconds);
        }
    }
    effectManager->update(seconds);
}

void GUI::updateStatistics(double seconds)
{
    if (statisticsLabel == nullptr || !statisticsLabel->isVisible()) {
        return;
    }
    ++statisticsFrameCount;
    statisticsTimer.update(seconds);
    if (!statisticsTimer.isTriggered()) {
        return;
    }
    std::string text = std::string("FPS: <style color='") + colorOfFrames(statisticsFrameCount) + "'/>" +
                       std::to_string(statisticsFrameCount) + "<style color='Default' size='11'/>";
    if (audio != nullptr) {
        ferun::audio::Mixer& mixer = audio->getMixer();
        const std::size_t used = countUsed(mixer.getCachedSources()) + countUsed(mixer.getStreamedSources());
        const std::size_t total = mixer.getCachedPoolSize() + mixer.getStreamedPoolSize();
        text += std::string("<br/>Audio sources: <style color='") + colorOfSources(used, total) + "'/>" +
                std::to_string(used) + "<style color='Default'/>";
    }
    if (network != nullptr) {
        for (const ferun::network::tcp::ConnectionSummary& connection : network->getTCP().listConnections()) {
            text += "<br/>Connection " + std::to_string(connection.connectionID) + ": " + connection.address + ":" +
                    std::to_string(connection.port) + " \u00b7 " + (connection.relayed ? "relayed \u00b7 " : "") +
                    std::to_string(std::llround(connection.ping * 1000.0)) + " ms";
        }
    }
    statisticsLabel->setCaption(ferun::core::UTF32String(text));
    statisticsTimer.reset();
    statisticsFrameCount = 0;
}

void GUI::setStatisticsVisible(bool visible)
{
    if (visible && !statisticsTimer.isRunning()) {
        statisticsTimer.start();
    } else if (!visible && statisticsTimer.isRunning()) {
        statisticsTimer.stop();
        statisticsTimer.reset();
    }
    if (statisticsLabel != nullptr) {
        statisticsLabel->setVisible(visible, true, true);
    }
}

void GUI::setQuit(bool value)
{
    quit = value;
    if (value) {
        getGUIListeners().send(GUIQuitMessage(*this));
    }
}

void GUI::updateTickrateLimit()
{
    std::uint32_t cap = focused ? maxFocusedTickrate : isMinimized() ? maxMinimizedTickrate : maxUnfocusedTickrate;
    const ferun::video::Display& display = video.getDisplay();
    if (cap == 0 && display.getVerticalSynchronization() != 0) {
        std::uint32_t refresh = display.getRefreshRate();
        if (refresh == 0) {
            refresh = static_cast<std::uint32_t>(std::max(0, display.getDesktopMode().refreshRate));
        }
        cap = static_cast<std::uint32_t>(refresh * 1.1);
    }
    tickrate = cap;
    tickrateLimiter.setTickrate(cap);
}

void GUI::setMaxFocusedTickrate(std::uint32_t rate)
{
    maxFocusedTickrate = rate;
    updateTickrateLimit();
}

void GUI::setMaxMinimizedTickrate(std::uint32_t rate)
{
    maxMinimizedTickrate = rate;
    updateTickrateLimit();
}

void GUI::setMaxUnfocusedTickrate(std::uint32_t rate)
{
    maxUnfocusedTickrate = rate;
    updateTickrateLimit();
}

void GUI::onMessage(const ferun::video::DisplayFocusedMessage&)
{
    focused = true;
    updateTickrateLimit();
}

void GUI::onMessage(const ferun::video::DisplayUnfocusedMessage&)
{
    focused = false;
    updateTickrateLimit();
}

void GUI::onMessage(const ferun::video::DisplayMinimizedMessage&)
{
    minimized = true;
    updateTickrateLimit();
}

void GUI::onMessage(const ferun::video::DisplayUnminimizedMessage&)
{
    minimized = false;
    updateTickrateLimit();
}

void GUI::onMessage(const ferun::video::DisplayModeChangedMessage&)
{
    const Vector& displaySize = video.getDisplay().getViewportSize();
    projection = ferun::video::Renderer::getOrthographicProjection(0, displaySize.x, displaySize.y, 0, -1, 1);
    applyScale();
}

void GUI::setScale(double value)
{
    scale = value;
    applyScale();
}

void GUI::applyScale()
{
    const Vector& displaySize = video.getDisplay().getViewportSize();
    const float factor = static_cast<float>(scale);
    setPreferredSize(Vector(displaySize.x / factor, displaySize.y / factor, displaySize.z / factor, getPreferredSize().w));
    for (const std::unique_ptr<effect::EffectModel>& model : effectManager->getModels()) {
        model->refresh();
    }
    input.getMouse().setScale(Vector(1.0f / factor, 1.0f / factor, 0, 1));
    updateTickrateLimit();
}

void GUI::onMessage(const ComponentResizedMessage& message)
{
    if (&message.component != this) {
        return;
    }
    clipBox.setMax(clipBox.getMin() + getSize());
    viewBox.setMax(viewBox.getMin() + getSize());
}

void GUI::requestBuild(const ferun::video::Texture& texture)
{
    const std::string& name = texture.getName();
    if (std::find(requestedBuilds.begin(), requestedBuilds.end(), name) == requestedBuilds.end()) {
        requestedBuilds.push_back(name);
    }
}

void GUI::buildRequested()
{
    ferun::video::TextureManager& textures = video.getTextureManager();
    for (const std::string& name : requestedBuilds) {
        ferun::video::Texture* texture = textures.find(name);
        // A texture of a file is built once the loading thread has read it; one made from
        // pixels in code has no file to wait for.
        if (texture != nullptr && !texture->isBuilt() && (texture->isLoaded() || texture->getPath().empty())) {
            texture->build();
        }
    }
    requestedBuilds.clear();
}

void GUI::projectClipBox()
{
    const Vector& min = clipBox.getMin();
    const Vector& max = clipBox.getMax();
    projection = ferun::video::Renderer::getOrthographicProjection(min.x, max.x, max.y, min.y, -1, 1);
}

void GUI::setClipBox(const ferun::core::Box& box, ferun::video::CommandBuffer* commandBuffer)
{
    clipBox = box;
    if (commandBuffer == nullptr) {
        return;
    }
    // The box in pixels of the picture: drawing outside it is cut off.
    const Vector& origin = viewBox.getMin();
    const float factor = static_cast<float>(scale);
    const float left = (box.getMin().x - origin.x) * factor;
    const float top = (box.getMin().y - origin.y) * factor;
    const float width = std::max(0.0f, (box.getMax().x - box.getMin().x) * factor);
    const float height = std::max(0.0f, (box.getMax().y - box.getMin().y) * factor);
    // A viewport is never empty; an empty box draws nothing through its scissor instead.
    VkViewport viewport{left, top, std::max(width, 1.0f), std::max(height, 1.0f), 0.0f, 1.0f};
    const float scissorLeft = std::max(0.0f, std::floor(left));
    const float scissorTop = std::max(0.0f, std::floor(top));
    VkRect2D scissor{};
    scissor.offset = {static_cast<std::int32_t>(scissorLeft), static_cast<std::int32_t>(scissorTop)};
    scissor.extent = {static_cast<std::uint32_t>(std::max(0.0f, std::ceil(left + width) - scissorLeft)),
                      static_cast<std::uint32_t>(std::max(0.0f, std::ceil(top + height) - scissorTop))};
    if (redrawingPart) {
        // Only the area drawn again: the rest of the kept picture stays as it is.
        const std::int64_t low[2] = {std::max<std::int64_t>(scissor.offset.x, redrawnArea[0]),
                                     std::max<std::int64_t>(scissor.offset.y, redrawnArea[1])};
        const std::int64_t high[2] = {
            std::min<std::int64_t>(std::int64_t(scissor.offset.x) + scissor.extent.width, redrawnArea[2]),
            std::min<std::int64_t>(std::int64_t(scissor.offset.y) + scissor.extent.height, redrawnArea[3])};
        scissor.offset = {static_cast<std::int32_t>(low[0]), static_cast<std::int32_t>(low[1])};
        scissor.extent = {static_cast<std::uint32_t>(std::max<std::int64_t>(0, high[0] - low[0])),
                          static_cast<std::uint32_t>(std::max<std::int64_t>(0, high[1] - low[1]))};
    }
    vkCmdSetViewport(commandBuffer->getHandle(), 0, 1, &viewport);
    vkCmdSetScissor(commandBuffer->getHandle(), 0, 1, &scissor);
    projectClipBox();
}

void GUI::addToDeletionQueue(std::unique_ptr<Component> component)
{
    FERUN_ASSERT(component);
    std::lock_guard<std::recursive_mutex> lock(deletionMutex);
    deletionQueue.push_back(std::move(component));
}

std::size_t GUI::getDeletionQueueSize() const
{
    std::lock_guard<std::recursive_mutex> lock(deletionMutex);
    return deletionQueue.size();
}

void GUI::clearDeletionQueue()
{
    ferun::core::ScopedTimer timer("clearDeletionQueue", 0.05);
    std::lock_guard<std::recursive_mutex> lock(deletionMutex);
    std::size_t index = 0;
    while (index < deletionQueue.size()) {
        if (deletionQueue[index]->getEffectModel() != nullptr) {
            ++index;
            continue;
        }
        // The last one takes the place and is looked at next; destroying may queue more.
        std::unique_ptr<Component> doomed = std::move(deletionQueue[index]);
        if (index + 1 < deletionQueue.size()) {
            deletionQueue[index] = std::move(deletionQueue.back());
        }
        deletionQueue.pop_back();
        doomed.reset();
    }
}

void GUI::addProgressiveComponent(Component& component)
{
    std::lock_guard<std::mutex> lock(progressiveMutex);
    if (std::find(progressiveComponents.begin(), progressiveComponents.end(), &component) ==
        progressiveComponents.end()) {
        progressiveComponents.push_back(&component);
    }
}

void GUI::removeProgressiveComponent(Component& component)
{
    std::lock_guard<std::mutex> lock(progressiveMutex);
    const auto entry = std::find(progressiveComponents.begin(), progressiveComponents.end(), &component);
    if (entry != progressiveComponents.end()) {
        *entry = progressiveComponents.back();
        progressiveComponents.pop_back();
    }
    // A component that goes while the others update is not updated after it has gone.
    std::replace(progressiveWorkingCopy.begin(), progressiveWorkingCopy.end(), &component,
                 static_cast<Component*>(nullptr));
}

void GUI::setDragComponent(std::unique_ptr<Component> component, const Vector& offset)
{
    if (dragComponent != nullptr) {
        addToDeletionQueue(std::move(dragComponent));
    }
    dragComponent = std::move(component);
    if (dragComponent == nullptr) {
        return;
    }
    dragComponent->setRearrangeRequired(true);
    dragComponent->rearrange();
    dragOffset = offset;
    const Vector& cursor = input.getMouse().getCursorPosition();
    dragComponent->setPreferredPosition(
        Vector(offset.x + cursor.x, offset.y + cursor.y, offset.z + cursor.z, cursor.w));
    dragComponent->updatePosition();
}

void GUI::setFactory(std::unique_ptr<Factory> next)
{
    FERUN_ASSERT(next);
    factory = std::move(next);
}

void GUI::installQuitSignals()
{
    struct sigaction action = {};
    action.sa_handler = [](int) { signalled.store(true); };
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

} // namespace ferun::gui
