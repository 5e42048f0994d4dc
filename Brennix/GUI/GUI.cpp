#include "Brennix/GUI/GUI.h"
#include "Brennix/GUI/Texts.h"

#include "Brennix/Application.h"
#include "Brennix/Data.h"
#include "Brennix/GUI/Factory.h"
#include "Brennix/GUI/LoadScreen.h"
#include "Brennix/GUI/Menu/CinematicScreen.h"
#include "Brennix/GUI/Menu/LobbyHUD.h"
#include "Brennix/GUI/Menu/MenuScreen.h"
#include "Brennix/GUI/PlayReport.h"
#include "Brennix/GUI/RichPresenceController.h"
#include "Brennix/GUI/StatusPanel.h"
#include "Brennix/GUI/UserStatsController.h"
#include "Brennix/GUI/World/TipPanel.h"
#include "Brennix/GUI/World/WorldHUD.h"
#include "Brennix/GUI/World/WorldScreen.h"
#include "Brennix/Scene/Scene.h"
#include "Brennix/World/World.h"
#include "Ferun/Audio/Audio.h"
#include "Ferun/Audio/SourceFactory.h"
#include "Ferun/Audio/StreamedSound.h"
#include "Ferun/Audio/StreamedSoundManager.h"
#include "Ferun/Audio/StreamedSource.h"
#include "Ferun/Core/Blueprint.h"
#include "Ferun/Core/BlueprintManager.h"
#include "Ferun/Core/Configuration.h"
#include "Ferun/Core/Process.h"
#include "Ferun/Core/Core.h"
#include "Ferun/Core/Exception.h"
#include "Ferun/Core/ExceptionHandler.h"
#include "Ferun/Core/Language.h"
#include "Ferun/Core/Logger.h"
#include "Ferun/Distribution/Distribution.h"
#include "Ferun/Distribution/Steam/Steam.h"
#include "Ferun/GUI/Cinematic.h"
#include "Ferun/Video/Display.h"
#include "Ferun/Video/PipelineManager.h"
#include "Ferun/Video/PrimaryCommandBuffer.h"
#include "Ferun/Video/RenderPassManager.h"
#include "Ferun/Video/RenderQueue.h"
#include "Ferun/Video/RenderQueueManager.h"
#include "Ferun/Video/Renderable.h"
#include "Ferun/Video/Renderer.h"
#include "Ferun/Video/ShaderManager.h"
#include "Ferun/Video/Texture.h"
#include "Ferun/Video/TextureManager.h"
#include "Ferun/Video/Video.h"

#include <algorithm>
#include <regex>
#include <typeinfo>

namespace brennix::gui {

class GUI::Drawing : public ferun::video::Renderable {
public:
    explicit Drawing(GUI& gui) : gui(gui) {}

    // The components bind what they draw with.
    void bind(ferun::video::CommandBuffer&) override {}
    void render(ferun::video::CommandBuffer& commandBuffer) override { gui.ferun::gui::GUI::render(commandBuffer); }

private:
    GUI& gui;
};

GUI::GUI(Application* application)
    : ferun::gui::GUI(*application->getCore(), *application->getVideo()), application(*application)
{
    if (ferun::audio::Audio* audio = application->getAudio()) {
        musicSource = audio->getSourceFactory().createStreamedSource("Music", nullptr);
    }
    setAudio(application->getAudio());
    setCinematics(application->getCinematics());
    setDistribution(application->getDistribution());
    setFactory(std::make_unique<Factory>(*this));
    drawing = std::make_unique<Drawing>(*this);
    ferun::core::Configuration& configuration = application->getCore()->getConfiguration();
    setMaxFocusedTickrate(configuration.getUnsignedInt("Video/MaxFocusedTickrate"));
    setMaxUnfocusedTickrate(configuration.getUnsignedInt("Video/MaxUnfocusedTickrate"));
    setMaxMinimizedTickrate(configuration.getUnsignedInt("Video/MaxMinimizedTickrate"));
    applyGUIScale();
}

// The load screen is ours and leaves the tree first, so that the base's destruction never
// reaches a freed child.
GUI::~GUI()
{
    // The report listens to the screens: it goes before them.
    playReport.reset();
    userStatsController.reset();
    richPresenceController.reset();
    // The screens go while this is still the game's GUI: they reach it as such on their way out.
    onBlueprintBuild();
    musicSource.reset();
    musicPlaylist.clear();
    if (loadScreen) {
        loadScreen->removeFromParent();
        loadScreen.reset();
    }
}

brennix::world::World& GUI::getWorld() const
{
    brennix::world::World* world = application.getWorld();
    FERUN_ASSERT(world);
    return *world;
}

void GUI::applyGUIScale()
{
    ferun::core::Configuration& configuration = application.getCore()->getConfiguration();
    double scale = configuration.getDouble("Video/GUIScale");
    // A scale of 0 or below would divide by zero, so it is picked from the display as -1 is.
    if (scale <= 0) {
        const float height = application.getVideo()->getDisplay().getViewportSize().y;
        scale = std::max(1.0, static_cast<double>(height) / 1080.0);
        configuration.setDouble("Video/GUIScale", scale);
    }
    setScale(scale);
}

void GUI::initialize()
{
    ferun::core::logger.log("Creating GUI ...");
    ferun::gui::GUI::initialize();
    auto next = std::make_unique<LoadScreen>(*this);
    if (loadScreen) {
        loadScreen->removeFromParent();
    }
    loadScreen = std::move(next);
    addChild(*loadScreen);
    loadScreen->setLogosVisible(true);
    // The engine's own visibility: the load screen's steps reach screens that do not exist yet.
    loadScreen->ferun::gui::Container::setVisible(true, false, false);
    addProgressiveComponent(*loadScreen);
}

void GUI::update(double frameTime)
{
    if (worldScreen != nullptr && worldScreen->isVisible()) {
        getWorld().update(frameTime);
        worldScreen->updateScene(frameTime);
        if (world::WorldHUD* hud = worldScreen->getWorldHUD()) {
            hud->updateOverlay(frameTime);
        }
    }
    if (playReport) {
        playReport->update();
    }
    ferun::gui::GUI::update(frameTime);
    if (loadingFinished && menuScreen != nullptr && isMenuReady()) {
        loadScreen->bringToFront();
        loadScreen->setVisible(false, true, true);
        loadScreen->setLogosVisible(false);
        menuScreen->setVisible(true, true, true);
        loadingFinished = false;
        ferun::core::logger.log("Complete.");
        showFirstRunMessages();
        if (menuReadyAction) {
            std::function<void()> action = std::move(menuReadyAction);
            menuReadyAction = nullptr;
            action();
        }
    }
    Data* data = application.getData();
    if (!screensCreated && loadScreen && loadScreen->isVisible() && data != nullptr && data->isLoaded()) {
        data->joinLoadingThread();
        createScreens();
    }
    if (musicSource && musicSource->getEffectiveGain() > 0 && !musicPlaylist.empty() && !musicSource->isPlaying()) {
        musicTrackIndex = static_cast<std::uint32_t>((musicTrackIndex + 1) % musicPlaylist.size());
        playTrack(0.0);
    }
}

bool GUI::isSceneShown() const
{
    const scene::Scene* scene = application.getScene();
    return scene != nullptr && guiRenderQueue != nullptr && worldScreen != nullptr && worldScreen->isVisible() &&
           worldScreen->isSceneReady() && scene->isBuilt() && !scene->isBuilding();
}

void GUI::render()
{
    if (!isSceneShown()) {
        ferun::gui::GUI::render();
        return;
    }
    ferun::video::Renderer& renderer = getVideo().getRenderer();
    ferun::video::PrimaryCommandBuffer* commandBuffer = renderer.getCurrentCommandBuffer();
    if (!renderer.hasFrameCycle() || !renderer.hasSwapChain() || commandBuffer == nullptr) {
        return;
    }
    countDrawnFrame();
    // Uploads cannot be recorded inside the queues' passes: what the GUI asked for goes first.
    buildRequested();
    drawing->markUsed();
    scene::Scene& scene = *application.getScene();
    if (portraitRenderRequested) {
        portraitRenderRequested = false;
        if (scene.getPortrait() != nullptr) {
            scene.renderPortrait(*commandBuffer);
        }
    }
    // The last queue draws the GUI over the finished map, into the same picture.
    guiRenderQueue->items.push_back(drawing.get());
    scene.render(*commandBuffer);
}

bool GUI::describeDrawing(ferun::gui::DrawingSurvey& survey) const
{
    return typeid(*this) == typeid(GUI) && describeRootDrawing(survey);
}

bool GUI::isMenuReady() const
{
    ferun::gui::Cinematic* cinematic = menuScreen->getCinematic();
    if (cinematic == nullptr || cinematic->getClip() == nullptr || cinematic->getQueuedFramesCount() != 0) {
        return true;
    }
    return std::chrono::steady_clock::now() - screensCreatedAt >= menuClipWait;
}

void GUI::createScreens()
{
    ferun::core::Configuration& configuration = application.getCore()->getConfiguration();
    setStatisticsVisible(configuration.getBool("General/ShowPerformance"));
    screensCreated = true;
    ferun::core::Blueprint* blueprint = getBlueprintManager().find("GUI");
    if (blueprint == nullptr) {
        // Data without the game's screens (a broken installation) stays on the load screen.
        FERUN_LOG_WARNING("GUI blueprint \"GUI\" not found.");
        return;
    }
    ferun::core::logger.log("Creating scene ...");
    if (scene::Scene* scene = application.getScene()) {
        scene->setup();
        guiRenderQueue = scene->getRenderQueueManager().find("GUI");
        if (guiRenderQueue == nullptr) {
            FERUN_LOG_WARNING("The scene has no render queue \"GUI\": the map is not drawn.");
        }
    }
    ferun::video::Video& video = *application.getVideo();
    if (video.getRenderer().getDevice() != nullptr) {
        video.getRenderer().waitForDeviceToIdle();
        video.getShaderManager().buildAll(1);
        video.getRenderPassManager().buildAll(1);
        video.getPipelineManager().buildAll(1);
        static const std::regex guiTextures("(GUI|Icons|Images)/.*");
        for (ferun::video::Texture* texture : video.getTextureManager().getAll()) {
            if (texture != nullptr && texture->isLoaded() && !texture->isBuilt() &&
                std::regex_match(texture->getName(), guiTextures)) {
                texture->build();
            }
        }
    }
    // The cached sounds get their buffers once loading is done and before any screen plays one.
    if (ferun::audio::Audio* audio = application.getAudio()) {
        audio->buildResources();
    }
    ferun::core::logger.log("Creating GUI ...");
    registerComponent("cinematicScreen", cinematicScreen);
    registerComponent("menuScreen", menuScreen);
    registerComponent("statusPanel", statusPanel);
    registerComponent("tipPanel", tipPanel);
    registerComponent("worldScreen", worldScreen);
    // A blueprint that lacks one of the five names stops the start here, with the engine's
    // message naming the blueprint, rather than in the middle of a game.
    // Built once and let go: a reload of the file must not rebuild the screens under a game.
    setBlueprint(blueprint);
    setBlueprint(nullptr);
    if (playReported) {
        playReport = std::make_unique<PlayReport>(*this);
    }
    // The platform's view of this player and the user's achievements follow the screens.
    if (ferun::distribution::Distribution* distribution = application.getDistribution()) {
        richPresenceController = std::make_unique<RichPresenceController>(
            getWorld(), *distribution, menuScreen, menuScreen != nullptr ? menuScreen->getLobbyHUD() : nullptr);
    }
    userStatsController = std::make_unique<UserStatsController>(getWorld(), application.getDistribution());
    loadingFinished = true;
    screensCreatedAt = std::chrono::steady_clock::now();
    // From here on a crash goes straight to the engine's report; the mods stay switched on.
    ferun::core::ExceptionHandler::resetTerminateFunction();
}

void GUI::showFirstRunMessages()
{
    ferun::core::Configuration& configuration = application.getCore()->getConfiguration();
    if (configuration.getBool("General/TerminatedWithDisableMods")) {
        statusPanel->showError(getText(*this, "Messages/Warning"),
                               getText(*this, "Messages/TerminatedWithDisableMods"));
        configuration.setBool("General/TerminatedWithDisableMods", false);
        configuration.save();
        return;
    }
    // A start that goes straight into a network game (the command line's host or join) keeps the
    // invitations for a start at the menu: over the lobby and the map they would stand in the way.
    if (configuration.get("General/LastVersion").empty() || menuReadyAction) {
        return;
    }
    ferun::distribution::Distribution* distribution = application.getDistribution();
    if (!configuration.getBool("General/ShownFollowOnSteam") && distribution != nullptr &&
        distribution->getSteam().isInitialized()) {
        StatusPanel::Parameters parameters;
        parameters.title = getText(*this, "Messages/Info");
        parameters.text = getText(*this, "Messages/FollowOnSteam");
        parameters.okCaption = getText(*this, "GUI/Steam");
        parameters.onOK = [] { ferun::core::Process::open(storePageAddress); };
        parameters.onCancel = [] {};
        statusPanel->show(parameters);
        configuration.setBool("General/ShownFollowOnSteam", true);
        configuration.save();
        return;
    }
    const std::string language = configuration.get("General/Language");
    if (!configuration.getBool("General/ShownJoinDiscord") &&
        (language == "English" || language == "French" || language == "German" || language == "Russian")) {
        StatusPanel::Parameters parameters;
        parameters.title = getText(*this, "Messages/Info");
        parameters.text = getText(*this, "Messages/JoinDiscord");
        parameters.okCaption = getText(*this, "GUI/JoinDiscord");
        parameters.onOK = [] { ferun::core::Process::open(communityChatAddress); };
        parameters.onCancel = [] {};
        statusPanel->show(parameters);
        configuration.setBool("General/ShownJoinDiscord", true);
        configuration.save();
    }
}

void GUI::playTrack(double fadeDuration)
{
    if (!musicSource || getAudio() == nullptr) {
        return;
    }
    const std::string& name = musicPlaylist[musicTrackIndex];
    ferun::audio::StreamedSound* sound = getAudio()->getStreamedSoundManager().find(name);
    if (sound == nullptr) {
        // The playlist tries again every frame: one warning per track is enough.
        if (missingTracks.insert(name).second) {
            FERUN_LOG_WARNING("Music \"" + name + "\" not found.");
        }
        return;
    }
    musicSource->setSound(sound);
    musicSource->play(fadeDuration);
}

void GUI::setMusic(const std::string& track)
{
    if (musicPlaylist.size() == 1 && musicPlaylist.front() == track) {
        return;
    }
    musicPlaylist = {track};
    musicTrackIndex = 0;
    playTrack(4.0);
}

void GUI::setMusicPlaylist(const std::vector<std::string>& tracks)
{
    if (&tracks != &musicPlaylist) {
        musicPlaylist = tracks;
    }
    musicTrackIndex = 0;
    if (musicPlaylist.empty()) {
        if (musicSource) {
            musicSource->stop(1.0);
        }
        return;
    }
    playTrack(4.0);
}

void GUI::nextMusicTrack()
{
    if (musicSource) {
        musicSource->stop();
    }
}

void GUI::clearMusicPlaylist() { musicPlaylist.clear(); }

} // namespace brennix::gui
