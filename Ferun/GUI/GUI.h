#pragma once

#include "Ferun/Core/Box.h"
#include "Ferun/Core/Listenable.h"
#include "Ferun/Core/Matrix.h"
#include "Ferun/Core/TickrateLimiter.h"
#include "Ferun/Core/Timer.h"
#include "Ferun/GUI/Container.h"
#include "Ferun/GUI/GUIListener.h"
#include "Ferun/Video/DisplayListener.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace ferun::core {
class BlueprintManager;
}
namespace ferun::cinematics {
class Cinematics;
}
namespace ferun::video {
class Framebuffer;
class PrimaryCommandBuffer;
class RenderPass;
class Texture;
}

namespace ferun::gui {

class DrawingSurvey;
class Factory;
class HintContainer;
class Label;
class LabelStyleManager;

namespace effect {
class EffectManager;
}

// The root of the component tree, covering the whole window, and the owner of the main loop.
// It owns the services every component reaches through it (blueprints, label styles, effects,
// hints, the component factory) and points to the engine's other systems, of which audio,
// cinematics, network and distribution are optional.
//
// Everything runs on the main thread, except that components may be queued for deletion and
// made progressive from other threads.
class GUI : public Container, public ferun::core::Listenable<GUIListener>, public ferun::video::DisplayListener {
public:
    GUI(ferun::core::Core& core, ferun::video::Video& video);
    ~GUI() override;

    // Second construction step: creators, cursor, icon, default style, statistics label and
    // hint container.
    virtual void initialize();
    // The main loop. Returns after the frame in which quit was asked for, once the device is
    // idle.
    void run();
    // Draws one frame (skipped while the window is minimised). The picture "Display" keeps what
    // the last frame drew: when every component drawn can tell what it draws and the frame
    // before left the picture as this GUI drew it, only the rectangle around what changed is
    // drawn again (cleared, then every component scissored to it), and nothing at all when
    // nothing changed. The first frame, a frame after another drew the picture, a new size,
    // scale, swap chain or picture, and anything undescribed (an effect, a label, a drag) draw
    // the whole picture.
    virtual void render();
    enum class PictureUpdate : std::int32_t { Whole = 0, Part = 1, None = 2 };
    // How the last frame of render updated the picture, and in which pixels (left, top, right,
    // bottom) for a part.
    PictureUpdate getLastPictureUpdate() const { return lastPictureUpdate; }
    const std::array<std::int32_t, 4>& getLastRedrawnArea() const { return lastRedrawnArea; }
    // The next frame draws the whole picture.
    void redrawWhole() { pictureKept = false; }
    bool describeDrawing(DrawingSurvey& survey) const override;
    bool processInput() override;
    void setHintComponent(Component* component) override;
    void update(double seconds) override;
    void render(ferun::video::CommandBuffer& commandBuffer) override;

    using ferun::video::DisplayListener::onMessage;
    using Component::onMessage;
    void onMessage(const ferun::video::DisplayUnminimizedMessage& message) override;
    void onMessage(const ferun::video::DisplayUnfocusedMessage& message) override;
    void onMessage(const ferun::video::DisplayModeChangedMessage& message) override;
    void onMessage(const ferun::video::DisplayMinimizedMessage& message) override;
    void onMessage(const ferun::video::DisplayFocusedMessage& message) override;
    void onMessage(const ComponentResizedMessage& message) override;

    // May be called from any thread; true tells the GUI listeners.
    void setQuit(bool value);
    bool isQuit() const { return quit.load() || signalled.load(); }

    // Deletion waits until no effect runs on the component (a hide effect).
    void addToDeletionQueue(std::unique_ptr<Component> component);
    void clearDeletionQueue();
    std::size_t getDeletionQueueSize() const;
    void addProgressiveComponent(Component& component);
    void removeProgressiveComponent(Component& component);
    void setFocusedComponent(Component* component);
    Component* getFocusedComponent() const { return focusedComponent.load(); }
    // A component outside the tree that follows the cursor and is drawn last.
    void setDragComponent(std::unique_ptr<Component> component, const ferun::core::Vector& offset);
    Component* getDragComponent() const { return dragComponent.get(); }
    // Without a command buffer only the box for hit tests changes.
    void setClipBox(const ferun::core::Box& box, ferun::video::CommandBuffer* commandBuffer = nullptr);
    const ferun::core::Box& getClipBox() const { return clipBox; }
    // A texture a component could not draw because it is not on the GPU yet: uploads cannot be
    // recorded inside the render pass, so it is built before the next frame's pass begins.
    void requestBuild(const ferun::video::Texture& texture);
    // Builds what was requested; the frame calls it before its render pass.
    void buildRequested();
    // The orthographic projection of the clip box: GUI units to the viewport.
    const ferun::core::Matrix& getProjection() const { return projection; }
    const ferun::core::Box& getViewBox() const { return viewBox; }
    // The rectangle of GUI units the picture shows; an effect draws a component's picture with
    // its own for a while.
    void setViewBox(const ferun::core::Box& box) { viewBox = box; }
    void setScale(double value);
    double getScale() const { return scale; }
    void setStatisticsVisible(bool visible);
    Label* getStatisticsLabel() const { return statisticsLabel.get(); }
    void setMaxFocusedTickrate(std::uint32_t rate);
    void setMaxMinimizedTickrate(std::uint32_t rate);
    void setMaxUnfocusedTickrate(std::uint32_t rate);
    std::uint32_t getMaxFocusedTickrate() const { return maxFocusedTickrate; }
    std::uint32_t getMaxMinimizedTickrate() const { return maxMinimizedTickrate; }
    std::uint32_t getMaxUnfocusedTickrate() const { return maxUnfocusedTickrate; }
    // The pace the loop keeps now; 0 runs frames back to back.
    std::uint32_t getTickrate() const { return tickrate; }
    void setLayoutEnabled(bool value) { layoutEnabled = value; }
    bool isLayoutEnabled() const { return layoutEnabled; }
    bool isScrollPending() const { return scrollPending; }
    void setScrollPending(bool value) { scrollPending = value; }
    bool isMinimized() const;
    unsigned long long getFrameCount() const { return frameCount.load(); }
    unsigned long long getDrawnFrameCount() const { return drawnFrameCount; }

    ferun::audio::Audio* getAudio() const { return audio; }
    void setAudio(ferun::audio::Audio* value) { audio = value; }
    ferun::cinematics::Cinematics* getCinematics() const { return cinematics; }
    void setCinematics(ferun::cinematics::Cinematics* value) { cinematics = value; }
    ferun::distribution::Distribution* getDistribution() const { return distribution; }
    void setDistribution(ferun::distribution::Distribution* value) { distribution = value; }
    ferun::network::Network* getNetwork() const { return network; }
    void setNetwork(ferun::network::Network* value) { network = value; }
    ferun::core::Core& getCore() const { return core; }
    ferun::input::Input& getInput() const { return input; }
    ferun::video::Video& getVideo() const { return video; }
    ferun::core::BlueprintManager& getBlueprintManager() const { return *blueprintManager; }
    LabelStyleManager& getLabelStyleManager() const { return *labelStyleManager; }
    effect::EffectManager& getEffectManager() const { return *effectManager; }
    Factory& getFactory() const { return *factory; }
    void setFactory(std::unique_ptr<Factory> next);
    HintContainer* getHintContainer() const { return hintContainer.get(); }
    ferun::core::Listeners<GUIListener>& getGUIListeners() { return Listenable<GUIListener>::getListeners(); }
    using Listenable<ComponentListener>::getListeners;

    // SIGINT and SIGTERM end the main loop after the frame in progress, through the normal
    // shut-down.
    static void installQuitSignals();
    static void resetQuitSignal() { signalled = false; }
    // Whether SIGINT or SIGTERM came; start-up and loading look at it between their steps.
    static bool isQuitSignalled() { return signalled.load(); }

protected:
    // For a root that draws its frames its own way (under a 3-D scene).
    void countDrawnFrame() { ++drawnFrameCount; }
    // The drawing of render(CommandBuffer&), for the roots that draw as this one does.
    bool describeRootDrawing(DrawingSurvey& survey) const;

private:
    // What the kept picture was drawn for: a frame may draw on it only if all of it is equal.
    struct PictureState {
        double scale = 0;
        ferun::core::Box viewBox;
        ferun::core::Vector size;
        std::uint64_t swapChainGeneration = 0;
        std::vector<std::uint64_t> targets;
        std::uint32_t width = 0;
        std::uint32_t height = 0;
        bool operator==(const PictureState& other) const = default;
    };
    void frame();
    void drawPicture(ferun::video::PrimaryCommandBuffer& commandBuffer, ferun::video::RenderPass& pass,
                     ferun::video::Framebuffer& framebuffer);
    PictureState getPictureState(const ferun::video::Framebuffer& framebuffer) const;
    // The pixels of the picture to draw again, or false for the whole one; an empty area for
    // none.
    bool findRedrawnArea(const PictureState& state, std::array<std::int32_t, 4>& area) const;
    void updateTickrateLimit();
    void updateStatistics(double seconds);
    // The display's size in GUI units and the mouse's scale follow the GUI scale.
    void applyScale();
    void projectClipBox();

    ferun::audio::Audio* audio = nullptr;
    bool layoutEnabled = true;
    std::unique_ptr<ferun::core::BlueprintManager> blueprintManager;
    ferun::cinematics::Cinematics* cinematics = nullptr;
    ferun::core::Box clipBox;
    ferun::core::Core& core;
    mutable std::recursive_mutex deletionMutex;
    std::vector<std::unique_ptr<Component>> deletionQueue;
    ferun::distribution::Distribution* distribution = nullptr;
    ferun::core::Vector dragOffset{0, 0, 0, 1};
    std::unique_ptr<Component> dragComponent;
    std::unique_ptr<effect::EffectManager> effectManager;
    std::unique_ptr<Factory> factory;
    std::atomic<Component*> focusedComponent{nullptr};
    std::uint32_t statisticsFrameCount = 0;
    std::unique_ptr<HintContainer> hintContainer;
    ferun::input::Input& input;
    std::unique_ptr<LabelStyleManager> labelStyleManager;
    std::uint32_t maxFocusedTickrate = 0;
    std::uint32_t maxMinimizedTickrate = 8;
    std::uint32_t maxUnfocusedTickrate = 0;
    ferun::network::Network* network = nullptr;
    std::unique_ptr<Label> statisticsLabel;
    ferun::core::Timer statisticsTimer{1.0};
    ferun::core::Matrix projection;
    // Names, not pointers: a texture may leave its manager before the next frame.
    std::vector<std::string> requestedBuilds;
    std::atomic<bool> quit{false};
    double scale = 1.0;
    ferun::core::TickrateLimiter tickrateLimiter;
    std::uint32_t tickrate = 0;
    bool scrollPending = false;
    std::mutex progressiveMutex;
    std::vector<Component*> progressiveComponents;
    std::vector<Component*> progressiveWorkingCopy;
    ferun::core::Timer frameTimer{0.0};
    ferun::video::Video& video;
    ferun::core::Box viewBox;
    // The display's focus and minimising, as its messages told them.
    bool focused = true;
    bool minimized = false;
    std::atomic<unsigned long long> frameCount{0};
    unsigned long long drawnFrameCount = 0;
    // The survey of the picture kept in "Display", and the one being made.
    std::unique_ptr<DrawingSurvey> keptSurvey;
    std::unique_ptr<DrawingSurvey> nextSurvey;
    bool pictureKept = false;
    PictureState keptState;
    std::uint64_t keptFrame = 0;
    PictureUpdate lastPictureUpdate = PictureUpdate::Whole;
    std::array<std::int32_t, 4> lastRedrawnArea{};
    // While a part is drawn again: its pixels (left, top, right, bottom) bound every scissor.
    bool redrawingPart = false;
    std::array<std::int32_t, 4> redrawnArea{};
    static std::atomic<bool> signalled;
};

} // namespace ferun::gui
