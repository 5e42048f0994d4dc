#pragma once

#include "Ferun/GUI/GUI.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace ferun::audio {
class StreamedSource;
}
namespace ferun::video {
class RenderQueue;
}

namespace brennix {
class Application;
}
namespace brennix::world {
class World;
}

namespace brennix::gui {

class LoadScreen;
class PlayReport;
class RichPresenceController;
class StatusPanel;
class UserStatsController;

namespace menu {
class CinematicScreen;
class MenuScreen;
} // namespace menu
namespace world {
class TipPanel;
class WorldScreen;
} // namespace world

// The game's GUI root: the load screen from the first frame, the game's screens from the
// blueprint "GUI" once the data has loaded, the per-frame advance of the world while a game is
// shown, and the music playlist. Every game component reaches the application and the screens
// through it. Main thread only.
class GUI : public ferun::gui::GUI {
public:
    // Without a decoded frame of the menu's background clip the load screen gives way after
    // this long anyway: a clip that is missing or never decodes does not hold the game.
    static constexpr std::chrono::seconds menuClipWait{5};

    explicit GUI(Application* application);
    ~GUI() override;

    // Creates the load screen and shows it with its logos.
    void initialize() override;
    void update(double frameTime) override;
    // Drawn as the engine's root is.
    bool describeDrawing(ferun::gui::DrawingSurvey& survey) const override;
    // While a game's world is shown, the scene is drawn and the GUI in its render queue "GUI" on
    // top of it; otherwise the GUI alone.
    void render() override;
    using ferun::gui::GUI::render;

    // -1 in "Video/GUIScale" picks the display height over 1080 (at least 1) and stores it.
    void applyGUIScale();
    // One track as a playlist of one; the track that already plays alone keeps playing.
    void setMusic(const std::string& track);
    // Plays the list from its first track; an empty list fades the music out.
    void setMusicPlaylist(const std::vector<std::string>& tracks);
    // Stops the track at once; the next update starts the following one.
    void nextMusicTrack();
    // The track that plays ends without a successor.
    void clearMusicPlaylist();
    // Runs once, on the frame the main menu first takes the load screen's place.
    void setMenuReadyAction(std::function<void()> action) { menuReadyAction = std::move(action); }
    // Whether the screens, once made, are followed by a PlayReport in the log.
    void setPlayReported(bool value) { playReported = value; }

    Application& getApplication() const { return application; }
    brennix::world::World& getWorld() const;
    menu::CinematicScreen* getCinematicScreen() const { return cinematicScreen; }
    LoadScreen* getLoadScreen() const { return loadScreen.get(); }
    menu::MenuScreen* getMenuScreen() const { return menuScreen; }
    StatusPanel* getStatusPanel() const { return statusPanel; }
    world::TipPanel* getTipPanel() const { return tipPanel; }
    world::WorldScreen* getWorldScreen() const { return worldScreen; }
    // Made with the screens: what the platform shows of this player, and the user's
    // statistics and achievements.
    RichPresenceController* getRichPresenceController() const { return richPresenceController.get(); }
    UserStatsController* getUserStatsController() const { return userStatsController.get(); }
    // The scene's queue the GUI draws itself through; null before the scene is set up.
    ferun::video::RenderQueue* getGUIRenderQueue() const { return guiRenderQueue; }
    // Whether this frame draws the scene under the GUI: the world screen is shown over a scene
    // whose build has been joined.
    bool isSceneShown() const;
    // The scene's portrait view is drawn once more with the next frame that shows the scene,
    // before the map (the selection panel asks as it appears, before the view joins every frame).
    void requestPortraitRender() { portraitRenderRequested = true; }
    bool isPortraitRenderRequested() const { return portraitRenderRequested; }
    // Whether the screens were made from the blueprint "GUI" (once the data had loaded).
    bool areScreensCreated() const { return screensCreated; }
    // World messages that the scene's build re-sends reach the GUI's listeners on the build
    // thread: they only act on the main thread.
    bool isMainThread() const { return std::this_thread::get_id() == mainThread; }
    const std::vector<std::string>& getMusicPlaylist() const { return musicPlaylist; }
    std::uint32_t getMusicTrackIndex() const { return musicTrackIndex; }
    ferun::audio::StreamedSource* getMusicSource() const { return musicSource.get(); }

    // The pages the first-run messages offer: the maker's page in the store and the invite to
    // its community chat.
    static constexpr const char* storePageAddress = "steam://url/DeveloperPage/ferunsoft";
    static constexpr const char* communityChatAddress = "https://ferunsoft.example/chat/invite";
    // At most one message a start, once the menu shows: the warning about the mods switched off
    // by the last crash, else (not on the first run) the store page, else the community chat.
    // A page opens only when the user presses the message's OK.
    void showFirstRunMessages();

private:
    // The GUI's tree as an item of the scene's queue "GUI".
    class Drawing;

    void createScreens();
    // The load screen gives way to the menu once the menu's clip shows its first frame.
    bool isMenuReady() const;
    void playTrack(double fadeDuration);

    menu::CinematicScreen* cinematicScreen = nullptr;
    Application& application;
    std::unique_ptr<LoadScreen> loadScreen;
    menu::MenuScreen* menuScreen = nullptr;
    std::function<void()> menuReadyAction;
    std::uint32_t musicTrackIndex = 0;
    std::vector<std::string> musicPlaylist;
    std::set<std::string> missingTracks;
    std::unique_ptr<ferun::audio::StreamedSource> musicSource;
    ferun::video::RenderQueue* guiRenderQueue = nullptr;
    std::unique_ptr<Drawing> drawing;
    bool loadingFinished = false;
    bool portraitRenderRequested = false;
    bool playReported = false;
    std::unique_ptr<PlayReport> playReport;
    bool screensCreated = false;
    std::thread::id mainThread = std::this_thread::get_id();
    std::chrono::steady_clock::time_point screensCreatedAt;
    StatusPanel* statusPanel = nullptr;
    std::unique_ptr<RichPresenceController> richPresenceController;
    std::unique_ptr<UserStatsController> userStatsController;
    world::TipPanel* tipPanel = nullptr;
    world::WorldScreen* worldScreen = nullptr;
};

} // namespace brennix::gui
