#include "Brennix/GUI/GUI.h"

#include "Brennix/Application.h"
#include "Brennix/Data.h"
#include "Ferun/Audio/Audio.h"
#include "Ferun/Audio/Mixer.h"
#include "Ferun/Core/Logger.h"
#include "Ferun/Distribution/Distribution.h"

namespace brennix::gui {

GUI::GUI(Application* application) : application(application) {}

GUI::~GUI() = default;

void GUI::initialize() { ferun::core::logger.log("Creating GUI ..."); }

void GUI::update(double frameTime)
{
    // The platforms' completions and notifications come first in a frame.
    if (ferun::distribution::Distribution* distribution = application->getDistribution()) {
        distribution->update();
    }
    // Until the loading thread is done, only the load screen's own resources are touched.
    Data* data = application->getData();
    if (!screensCreated && data != nullptr && data->isLoaded()) {
        data->joinLoadingThread();
        createScreens();
    }
    ferun::gui::GUI::update(frameTime);
    if (ferun::audio::Audio* audio = application->getAudio()) {
        audio->getMixer().update(frameTime);
    }
}

void GUI::createScreens()
{
    // The cached sounds get their OpenAL buffers once loading is done and before any screen
    // plays one.
    if (ferun::audio::Audio* audio = application->getAudio()) {
        audio->buildResources();
    }
    screensCreated = true;
}

} // namespace brennix::gui
