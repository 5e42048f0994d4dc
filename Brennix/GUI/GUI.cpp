#include "Brennix/GUI/GUI.h"

#include "Brennix/Application.h"
#include "Brennix/Data.h"
#include "Ferun/Audio/Audio.h"
#include "Ferun/Core/Configuration.h"
#include "Ferun/Core/Core.h"
#include "Ferun/Core/Logger.h"
#include "Ferun/Video/Display.h"
#include "Ferun/Video/Video.h"

#include <algorithm>

namespace brennix::gui {

GUI::GUI(Application* application)
    : ferun::gui::GUI(*application->getCore(), *application->getVideo()), application(application)
{
    setAudio(application->getAudio());
    setCinematics(application->getCinematics());
    setDistribution(application->getDistribution());
    ferun::core::Configuration& configuration = application->getCore()->getConfiguration();
    setMaxFocusedTickrate(configuration.getUnsignedInt("Video/MaxFocusedTickrate"));
    setMaxMinimizedTickrate(configuration.getUnsignedInt("Video/MaxMinimizedTickrate"));
    setMaxUnfocusedTickrate(configuration.getUnsignedInt("Video/MaxUnfocusedTickrate"));
    // -1 picks a scale from the display's height once, and keeps it; a scale of 0 or below
    // would divide by zero, so it is picked the same way.
    double scale = configuration.getDouble("Video/GUIScale");
    if (scale <= 0) {
        const float height = application->getVideo()->getDisplay().getViewportSize().y;
        scale = std::max(1.0, static_cast<double>(height) / 1080.0);
        configuration.setDouble("Video/GUIScale", scale);
    }
    setScale(scale);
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
