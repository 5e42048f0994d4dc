#include "Brennix/GUI/Menu/CinematicScreen.h"

#include "Brennix/Application.h"
#include "Brennix/Data.h"
#include "Brennix/GUI/GUI.h"
#include "Brennix/GUI/Texts.h"
#include "Brennix/GUI/World/WorldHUD.h"
#include "Brennix/GUI/World/WorldScreen.h"
#include "Ferun/Audio/Audio.h"
#include "Ferun/Audio/Mixer.h"
#include "Ferun/Audio/StreamedSoundManager.h"
#include "Ferun/Audio/StreamedSource.h"
#include "Ferun/Cinematics/Cinematics.h"
#include "Ferun/Cinematics/ClipManager.h"
#include "Ferun/Core/BlueprintManager.h"
#include "Ferun/Core/Configuration.h"
#include "Ferun/Core/Core.h"
#include "Ferun/Core/Logger.h"
#include "Ferun/GUI/Cinematic.h"
#include "Ferun/Video/Display.h"
#include "Ferun/Video/Video.h"

#include <filesystem>

namespace brennix::gui::menu {

CinematicScreen::CinematicScreen(GUI& gui) : Screen(gui)
{
    gui.assignRegisteredComponent(*this, "cinematicScreen");
    registerComponent("cinematic", cinematic);
    registerComponent("logoCinematic", logoCinematic);
    setBlueprint(&gui.getBlueprintManager().get("Menu/CinematicScreen", true));
    setVisible(false, false, false);
}

CinematicScreen::~CinematicScreen() = default;

void CinematicScreen::onBlueprintBuilt()
{
    Screen::onBlueprintBuilt();
    if (ferun::audio::StreamedSource* source = cinematic->getSoundSource()) {
        source->setVolumeName("Cinematic");
    }
}

bool CinematicScreen::hasClip(const std::string& name)
{
    ferun::cinematics::Cinematics* cinematics = getGameGUI().getCinematics();
    if (cinematics != nullptr && !name.empty() && cinematics->getClipManager().find(name) != nullptr) {
        return true;
    }
    if (missingClips.insert(name).second) {
        FERUN_LOG_WARNING("The clip \"" + name + "\" is missing; it is skipped.");
    }
    return false;
}

void CinematicScreen::play(const std::string& clipName)
{
    GUI& gui = getGameGUI();
    getVideo().getDisplay().setCursorVisible(false);
    gui.clearMusicPlaylist();
    if (ferun::audio::Audio* audio = gui.getAudio()) {
        audio->getMixer().stopCachedSources(1.0);
        audio->getMixer().stopStreamedSources(1.0);
    }
    if (hasClip(clipName)) {
        cinematic->setVideo(clipName);
        // A clip may come without its sound track or its subtitles.
        ferun::audio::Audio* audio = gui.getAudio();
        cinematic->setSound(audio != nullptr && audio->getStreamedSoundManager().find(clipName) != nullptr ? clipName
                                                                                                     : std::string());
        const ferun::core::Configuration& configuration = getCore().getConfiguration();
        const std::string* language = configuration.find("General/Language");
        const std::filesystem::path subtitles = gui.getApplication().getData()->getBaseDirectory() / "Cinematics" /
                                                "Clips" / (clipName + "." + (language != nullptr ? *language : "") + ".srt");
        cinematic->setSubtitleFile(configuration.getBool("General/ShowSubtitles") && std::filesystem::exists(subtitles)
                                       ? subtitles
                                       : std::filesystem::path());
    } else {
        cinematic->setVideo({});
        cinematic->setSound({});
    }
    logoCinematic->play();
    logoCinematic->setVisible(true, true, true);
    applyTickrate(logoCinematic);
    setVisible(true, true, true);
    setProgressive(true);
}

void CinematicScreen::applyTickrate(const ferun::gui::Cinematic* source)
{
    GUI& gui = getGameGUI();
    pacingCinematic = source;
    // A clip still opening (or one that never opened) has no rate yet: the configured caps
    // hold until it tells one, which update then applies.
    const std::uint32_t rate = source != nullptr && source->getClip() != nullptr ? source->getFrameRate() : 0;
    appliedTickrate = rate;
    const ferun::core::Configuration& configuration = getCore().getConfiguration();
    gui.setMaxFocusedTickrate(rate != 0 ? rate : configuration.getUnsignedInt("Video/MaxFocusedTickrate"));
    gui.setMaxUnfocusedTickrate(rate != 0 ? rate : configuration.getUnsignedInt("Video/MaxUnfocusedTickrate"));
    gui.setMaxMinimizedTickrate(rate != 0 ? rate : configuration.getUnsignedInt("Video/MaxMinimizedTickrate"));
}

void CinematicScreen::skip()
{
    if (cinematic->isPlaying()) {
        cinematic->stop();
    }
    if (logoCinematic->isPlaying()) {
        logoCinematic->stop();
    }
}

bool CinematicScreen::processInput()
{
    if (isVisible() && isControlPressed(*this, "Controls/Cancel")) {
        skip();
        return true;
    }
    return Screen::processInput();
}

void CinematicScreen::update(double seconds)
{
    Screen::update(seconds);
    if (!isVisible()) {
        return;
    }
    if (logoCinematic->isVisible() && !logoCinematic->isPlaying()) {
        logoCinematic->setVisible(false, true, true);
        cinematic->play();
        cinematic->setVisible(true, true, true);
        applyTickrate(cinematic);
    }
    if (cinematic->isVisible() && !cinematic->isPlaying()) {
        endIntro();
        return;
    }
    if (pacingCinematic != nullptr && pacingCinematic->getClip() != nullptr &&
        pacingCinematic->getFrameRate() != appliedTickrate) {
        applyTickrate(pacingCinematic);
    }
}

void CinematicScreen::endIntro()
{
    GUI& gui = getGameGUI();
    if (world::WorldScreen* worldScreen = gui.getWorldScreen()) {
        worldScreen->setSceneReady(true);
        worldScreen->setVisible(true, true, true);
        worldScreen->getWorldHUD()->setVisible(true, true, true);
    }
    setVisible(false, true, true);
    cinematic->setVisible(false, true, true);
    getVideo().getDisplay().setCursorVisible(true);
    setProgressive(false);
    applyTickrate(nullptr);
}

} // namespace brennix::gui::menu
