#include "Brennix/GUI/GUI.h"

#include "Brennix/Application.h"
#include "Brennix/Data.h"
#include "Ferun/Audio/Audio.h"
#include "Ferun/Core/Logger.h"

namespace brennix::gui {

GUI::GUI(Application* application)
    : ferun::gui::GUI(*application->getCore(), *application->getVideo()), application(application)
{
    setAudio(application->getAudio());
    setDistribution(application->getDistribution());
}

GUI::~GUI() = default;

void GUI::initialize()
{
    ferun::gui::GUI::initialize();
    ferun::core::logger.log("Creating GUI ...");
}

void GUI::update(double frameTime)
{
    // Until the loading thread is done, only the load screen's own resources are touched.
    Data* data = application->getData();
    if (!screensCreated && data != nullptr && data->isLoaded()) {
        data->joinLoadingThread();
        createScreens();
    }
    ferun::gui::GUI::update(frameTime);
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
