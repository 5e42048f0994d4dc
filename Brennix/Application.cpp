#include "Brennix/Application.h"

#include "Brennix/Data.h"
#include "Brennix/GUI/GUI.h"
#include "Brennix/GUI/Menu/DirectConnectHUD.h"
#include "Brennix/GUI/Menu/MenuScreen.h"
#include "Brennix/JoinAddress.h"
#include "Brennix/Network/Network.h"
#include "Brennix/Network/Server.h"
#include "Brennix/Network/StatsReporter.h"
#include "Brennix/Scene/Scene.h"
#include "Brennix/TerminateWithDisableMods.h"
#include "Brennix/Version.h"
#include "Brennix/World/World.h"
#include "Ferun/Audio/Audio.h"
#include "Ferun/Audio/Mixer.h"
#include "Ferun/Cinematics/Cinematics.h"
#include "Ferun/Core/CPU.h"
#include "Ferun/Core/CommandLine.h"
#include "Ferun/Core/Configuration.h"
#include "Ferun/Core/Core.h"
#include "Ferun/Core/EnvironmentManager.h"
#include "Ferun/Core/ExceptionHandler.h"
#include "Ferun/Core/Executable.h"
#include "Ferun/Core/Language.h"
#include "Ferun/Core/Logger.h"
#include "Ferun/Distribution/InstalledMod.h"
#include "Ferun/Core/MachineIdentifier.h"
#include "Ferun/Core/Project.h"
#include "Ferun/Core/SecretMasker.h"
#include "Ferun/Core/StackTrace.h"
#include "Ferun/Core/System.h"
#include "Ferun/Core/Version.h"
#include "Ferun/Distribution/Distribution.h"
#include "Ferun/Distribution/EOS/EOS.h"
#include "Ferun/Distribution/Steam/Matchmaking.h"
#include "Ferun/Distribution/Steam/Steam.h"
#include "Ferun/GUI/Button.h"
#include "Ferun/GUI/ComponentMessage.h"
#include "Ferun/GUI/GUI.h"
#include "Ferun/GUI/TextBox.h"
#include "Ferun/Input/ControlManager.h"
#include "Ferun/Input/Input.h"
#include "Ferun/Network/ServerInfoMessage.h"
#include "Ferun/Video/Display.h"
#include "Ferun/Video/MemoryBudget.h"
#include "Ferun/Video/Renderer.h"
#include "Ferun/Video/TextureManager.h"
#include "Ferun/Video/Video.h"

#include <boost/locale/info.hpp>

#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <locale>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <system_error>

namespace brennix {

using ferun::core::logger;

Application::Application() = default;

// After a normal quit nothing is left; after a start-up that stopped half-way the members
// that exist go in reverse order of declaration.
Application::~Application() = default;

ferun::core::Language& Application::getLanguage() const { return core->getLanguage(); }

ferun::core::Configuration& Application::getConfiguration() const { return core->getConfiguration(); }

void Application::onWorldClearing()
{
    if (scene) {
        scene->stopBuild();
    }
}

std::function<void()> Application::getGameCrashTerminateFunction() const
{
    return TerminateWithDisableMods(distribution.get());
}

std::vector<std::string> Application::getModNames() const
{
    std::vector<std::string> names;
    if (data) {
        for (const ferun::distribution::InstalledMod* mod : data->getMods()) {
            names.push_back(Data::getModName(*mod));
        }
    }
    return names;
}

int Application::run(int argc, char** argv, char** envp)
{
    // Ctrl-C or a service stop ends the main loop and goes through the normal shut-down;
    // during start-up it ends the start-up at the next step.
    ferun::gui::GUI::installQuitSignals();
    initialize(argc, argv, envp);
    if (gui && !ferun::gui::GUI::isQuitSignalled()) {
        gui->run();
    }
    quit();
    return 0;
}

namespace {

// Start-up runs for seconds before the first frame; between its steps it looks whether the
// user asked to quit.
bool quitRequested()
{
    if (!ferun::gui::GUI::isQuitSignalled()) {
        return false;
    }
    logger.log("Quit requested during start-up.");
    return true;
}

} // namespace

void Application::initialize(int argc, char** argv, char** envp)
{
    initializeCore(argc, argv, envp);
    if (quitRequested()) {
        return;
    }
    initializeDistribution();
    if (quitRequested()) {
        return;
    }
    initializeConfiguration();
    if (quitRequested()) {
        return;
    }
    initializeData();
    if (quitRequested()) {
        return;
    }

    logger.log("Initializing world ...");
    world = std::make_unique<world::World>(*this);
    data->addWorldDirectories();

    logger.log("Initializing network ...");
    network = std::make_unique<network::Network>(*core, *world);
    // The network records name the platform lobbies the game is in, the game records the mods.
    network->getStatsReporter().setDistribution(distribution.get());
    network->getStatsReporter().setMods(&data->getMods());

    initializeInput();
    if (quitRequested()) {
        return;
    }
    initializeVideo();
    if (quitRequested()) {
        return;
    }
    initializeAudio();
    if (quitRequested()) {
        return;
    }
    // The video driver and the audio device have loaded their libraries, the last that start-up
    // loads: their symbols are read for crash traces now, while start-up goes on, so that a crash
    // later writes its trace without reading them first.
    ferun::core::StackTrace::readSymbolsInBackground();

    logger.log("Initializing cinematics ...");
    cinematics = std::make_unique<ferun::cinematics::Cinematics>();
    data->addCinematicsDirectories();

    logger.log("Initializing scene ...");
    scene = std::make_unique<scene::Scene>(*video, audio.get(), *world);
    data->addSceneDirectories();
    if (quitRequested()) {
        return;
    }

    // Both platforms have started (the online services with the video): a hosted game opens
    // its lobbies on those that run.
    network->getGameServer().setDistribution(distribution.get());

    logger.log("Initializing GUI ...");
    gui = std::make_unique<gui::GUI>(this);
    gui->setNetwork(network.get());
    startFromCommandLine();
    data->addGUIDirectories();
    data->createLoadScreen();
    gui->initialize();
    data->loadInBackground();
}

namespace {

// Outside text for a log line: at most 64 characters, each byte outside printable ASCII as '?',
// so that no argument writes a line of its own.
std::string printableExcerpt(const std::string& text)
{
    std::string excerpt = text.substr(0, 64);
    for (char& character : excerpt) {
        if (character < ' ' || character > '~') {
            character = '?';
        }
    }
    return excerpt;
}

gui::menu::DirectConnectHUD& showDirectConnect(gui::menu::MenuScreen& menu)
{
    menu.hideHUD();
    gui::menu::DirectConnectHUD& screen = *menu.getDirectConnectHUD();
    screen.setVisible(true, true, false);
    return screen;
}

void press(ferun::gui::Button& button) { button.getListeners().send(ferun::gui::ComponentClickedMessage(button)); }

} // namespace

void Application::startFromCommandLine()
{
    const ferun::core::CommandLine& commandLine = core->getCommandLine();
    gui->setPlayReported(commandLine.isSet("playReport"));
    if (commandLine.isSet("host")) {
        // As the direct-connect screen's host button does it, on the stored listen port.
        gui->setMenuReadyAction([this] {
            gui::menu::DirectConnectHUD& screen = showDirectConnect(*gui->getMenuScreen());
            press(*screen.getHostButton());
        });
    } else if (commandLine.isSet("join")) {
        // An address from outside the game: one that does not read joins nothing.
        const std::string text = commandLine.getValue("join");
        const std::optional<JoinAddress> address = JoinAddress::parse(text);
        if (!address) {
            FERUN_LOG_WARNING("\"" + printableExcerpt(text) +
                              "\" is no address to join (<host>:<port>, the port 1 to 65535).");
            return;
        }
        // Typed into the direct-connect screen and connected from there: the screen stays behind
        // the join's panels and stores the address, as a typed one.
        gui->setMenuReadyAction([this, address = *address] {
            gui::menu::DirectConnectHUD& screen = showDirectConnect(*gui->getMenuScreen());
            screen.getRemoteAddressTextBox()->setText(address.host);
            screen.getRemotePortTextBox()->setText(std::to_string(address.port));
            press(*screen.getConnectButton());
        });
    }
}

void Application::quit()
{
    logger.log("Quitting ...");
    ferun::core::ExceptionHandler::resetTerminateFunction();
    if (data) {
        logger.log("Quitting data ...");
        data->quit();
    }
    if (distribution) {
        logger.log("Quitting distribution ...");
        distribution->quit();
    }
    // Each member is cleared before its object goes, so nothing reaches a half-destroyed one.
    const auto destroy = [](auto& member, const char* line) {
        if (member) {
            logger.log(line);
            auto object = std::move(member);
            object.reset();
        }
    };
    destroy(gui, "Destroying GUI ...");
    destroy(scene, "Destroying scene ...");
    destroy(cinematics, "Destroying cinematics ...");
    destroy(audio, "Destroying audio ...");
    destroy(video, "Destroying video ...");
    destroy(input, "Destroying input ...");
    destroy(network, "Destroying network ...");
    destroy(world, "Destroying world ...");
    destroy(data, "Destroying data ...");
    destroy(distribution, "Destroying distribution ...");
    destroy(core, "Destroying core ...");
    logger.log("Quit.");
}

namespace {

void logHelp(const ferun::core::CommandLine& commandLine)
{
    std::ostringstream help;
    commandLine.printHelp(help);
    std::istringstream lines(help.str());
    for (std::string line; std::getline(lines, line);) {
        if (!line.empty()) {
            logger.log(line);
        }
    }
}

std::string getLocaleName(const char* name)
{
    try {
        const std::locale locale = name == nullptr ? std::locale() : std::locale(name);
        // A generated locale has no standard name; its own description carries it.
        if (locale.name() == "*" && std::has_facet<boost::locale::info>(locale)) {
            return std::use_facet<boost::locale::info>(locale).name();
        }
        return locale.name();
    } catch (const std::runtime_error& error) {
        return error.what();
    }
}

} // namespace

void Application::initializeCore(int argc, char** argv, char** envp)
{
    logger.log("Initializing core ...");
    ferun::core::CoreParameters parameters;
    parameters.argc = argc;
    parameters.argv = argv;
    parameters.envp = envp;
    parameters.executableName = "Brennix";
    parameters.companyName = "Ferunsoft";
    parameters.projectName = "Brennix";
    parameters.startCrashReporter = true;
    parameters.crashMessage = "\n\n$executableName has encountered a problem and needs to close. Please contact support "
                              "with log files and save games ($userDataPath).";
    core = std::make_unique<ferun::core::Core>(parameters);

    logger.setLogDirectory(core->getProject().getUserDataPath() / "Logs");
    logger.setLogFile(core->getExecutable().getName() + ".log");
    initializeVersion();

    ferun::core::CommandLine& commandLine = core->getCommandLine();
    // The platform's exchange code may stand among the arguments: it never reaches the log.
    // Masked argument by argument, so a code with a blank in it is masked whole.
    logger.log(core->getExecutable().getPath().string() + " " +
               ferun::core::SecretMasker::joinMaskedArguments(commandLine.getArguments()));
    const ferun::core::Version& version = ferun::core::Version::getRunning();
    logger.log(core->getExecutable().getName() + " " + version.getString() + " \"" + version.getName() + "\" (" +
               version.getBranch() + " r" + version.getRevision() + " " + version.getBuild() + ")");

    commandLine.addOption("help", "", "Display help and exit.", false);
    commandLine.addOption("simulateHighNetworkLatency", "", "Delay network processing to simulate high latency.", false);
    commandLine.addOption("version", "", "Display version information and exit.", false);
    // For scripted play (the tests that drive the program's window): hidden, so the help text
    // stays the players' own.
    commandLine.addOption("host", "", "Host a network game once the main menu shows.", true);
    commandLine.addOption("join", "<address>:<port>", "Join the network game there once the main menu shows.", true);
    commandLine.addOption("playReport", "", "Log screens, world checksums and click points for scripted play.", true);
    commandLine.parse();
    if (commandLine.isSet("version")) {
        std::exit(0);
    }
    if (commandLine.isSet("help")) {
        logHelp(commandLine);
        std::exit(0);
    }

    logger.log("Machine ID: " + ferun::crypto::getMachineID(ferun::crypto::getMachineIDKey()));
    logger.log("User-preferred locale: " + getLocaleName(""));
    logger.log("Current locale: " + getLocaleName(nullptr));
    logger.log("User data path: " + core->getProject().getUserDataPath().string());
    logger.log("Detected " + std::to_string(ferun::core::CPU::getHardwareConcurrency()) + " hardware threads.");
    core->getEnvironmentManager().log();
    core->getSystem().log();
}

void Application::initializeDistribution()
{
    logger.log("Initializing distribution ...");
    distribution = std::make_unique<ferun::distribution::Distribution>(core.get());
    if (steamSDK) {
        distribution->getSteam().setSDK(steamSDK);
    }
    distribution->initializeSteam();
    // Other players' lobbies are read as hosted-game records: data that is none drops the lobby.
    if (ferun::distribution::steam::Matchmaking* matchmaking = distribution->getSteam().getMatchmaking()) {
        matchmaking->setLobbyDataCheck(&ferun::network::ServerInfoMessage::checkLobbyData);
    }
    distribution->setModsFolder(core->getProject().getUserDataPath() / "Mods");
    ferun::core::ExceptionHandler::setTerminateFunction(TerminateWithDisableMods(distribution.get()));
}

void Application::initializeConfiguration()
{
    logger.log("Initializing configuration ...");
    ferun::core::Configuration& configuration = core->getConfiguration();
    configuration.setDirectory(core->getProject().getUserDataPath() / "Configuration");
    configuration.setFileName(core->getProject().getName() + ".xml");
    configuration.load();
    setConfigurationDefaults(configuration, *distribution, false);
    configuration.set("General/LastVersion", configuration.get("General/CurrentVersion"));
    configuration.set("General/CurrentVersion", ferun::core::Version::getRunning().getString());
    configuration.save();
    configuration.logEntries();
}

void Application::initializeData()
{
    logger.log("Initializing data ...");
    auto newData = std::make_unique<Data>(this);
    newData->setInstalledMods();
    newData->setEnabledMods();
    data = std::move(newData);
    data->addCoreDirectories();
}

void Application::initializeInput()
{
    logger.log("Initializing input ...");
    input = std::make_unique<ferun::input::Input>(*core);
    // The controls read their bindings from the configuration, which holds a default for
    // every one of them by now. The manager keeps this order; the settings screen lists it.
    ferun::input::ControlManager& controls = input->getControlManager();
    const auto add = [&controls](const std::string& name) { controls.addControl("Controls/" + name, false); };
    const auto addNumbered = [&add](const std::string& name, int last) {
        for (int number = 0; number <= last; ++number) {
            add(name + std::to_string(number));
        }
    };
    add("Cancel");
    addNumbered("Cargo", 9);
    for (const char* name : {"Chat", "ForceEndTurn", "MarkTile", "NextMusicTrack", "NextTask"}) {
        add(name);
    }
    // Confirming stays bound whatever else the player binds to the same keys.
    controls.addControl("Controls/OK", true);
    for (const char* name : {"OpenCompendiumScreen", "OpenQuestsScreen", "OpenResearchScreen"}) {
        add(name);
    }
    addNumbered("PlayerAction", 9);
    for (const char* name :
         {"QuickLoad", "QuickSave", "ReloadModifiedResources", "SaveJPGScreenShot", "SaveJPGScreenShotWithoutHUD",
          "SavePNGScreenShot", "SavePNGScreenShotWithoutHUD", "ScrollDown", "ScrollLeft", "ScrollRight", "ScrollUp",
          "SelectNext", "SelectPrevious", "ToggleDebugPanel", "ToggleDisplayMode", "ToggleFPSDisplay", "ToggleHUD",
          "ToggleLoadScreen", "ToggleMixerPanel", "ToggleSaveScreen", "ToggleSettingsScreen", "ToggleStatsPanel",
          "ToggleUnitOverlay", "ToggleYieldOverlay"}) {
        add(name);
    }
    addNumbered("UnitAction", 14);
    addNumbered("UnitItem", 9);
    // Every control is registered: components and labels look them up by name each frame
    // from here on, without the manager's lock.
    controls.publish();
}

namespace {

// The graphics driver's implicit layers that hook other programs' windows; switched off before
// the Vulkan instance exists.
const char* const disabledLayerVariables[] = {"DISABLE_LAYER_AMD_SWITCHABLE_GRAPHICS_1", "DISABLE_LAYER_NV_OPTIMUS_1",
                                              "DISABLE_TWITCH_VULKAN_OVERLAY",
                                              "DISABLE_VK_LAYER_VALVE_steam_fossilize_1"};

// A resolution setting, resolved against the desktop. A hand-edited value that is no
// resolution would otherwise stop every start: it warns and becomes the desktop size.
ferun::video::Display::Resolution readResolution(const ferun::core::Configuration& configuration,
                                                  const std::string& key, const ferun::video::Display& display)
{
    const std::string text = configuration.get(key);
    std::optional<ferun::video::Display::Resolution> resolution = ferun::video::Display::Resolution::parse(text);
    if (!resolution) {
        FERUN_LOG_WARNING("\"" + key + "\" is no resolution (\"" + text + "\"); using the desktop size.");
        resolution = ferun::video::Display::Resolution(0, 0);
    }
    return display.resolveResolution(*resolution);
}

// "Video/VideoMemory" in megabytes of 1,000,000 bytes; 0 (or empty) keeps the detected
// budget. Nothing when the text is no such number or its bytes do not fit 64 bits.
std::optional<std::uint64_t> readVideoMemoryBytes(const std::string& text)
{
    std::uint64_t megabytes = 0;
    if (!text.empty()) {
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), megabytes);
        if (error != std::errc() || end != text.data() + text.size()) {
            return std::nullopt;
        }
    }
    constexpr std::uint64_t megabyte = 1000000;
    if (megabytes > UINT64_MAX / megabyte) {
        return std::nullopt;
    }
    return megabytes * megabyte;
}

} // namespace

void Application::initializeVideo()
{
    logger.log("Initializing video ...");
    ferun::core::EnvironmentManager& environment = core->getEnvironmentManager();
    for (const char* variable : disabledLayerVariables) {
        environment.set(variable, "1");
    }
    video = std::make_unique<ferun::video::Video>(*core, *input);
    // The frames draw with the data's shaders and targets: without a data directory (already
    // warned about) the window opens without them and shows nothing.
    std::error_code error;
    video->getRenderer().setFrameCycle(data != nullptr && std::filesystem::is_directory(data->getBaseDirectory(), error));
    // Starts that only bring the window up have no data to register.
    if (data != nullptr) {
        data->addVideoDirectories();
    }
    ferun::video::Renderer& renderer = video->getRenderer();
    distribution->getEOS().initializeIfRequested(renderer.getAvailableLayers());

    ferun::core::Configuration& configuration = core->getConfiguration();
    ferun::video::Display& display = video->getDisplay();
    display.setMonitor(configuration.get("Video/Monitor"));
    configuration.set("Video/Monitor", display.getMonitorName());
    const ferun::video::Display::Resolution fullScreen =
        readResolution(configuration, "Video/FullScreenResolution", display);
    configuration.set("Video/FullScreenResolution", fullScreen.toString());
    const ferun::video::Display::Resolution windowed =
        readResolution(configuration, "Video/WindowedResolution", display);
    configuration.set("Video/WindowedResolution", windowed.toString());
    display.addResolution(fullScreen);
    display.addResolution(windowed);
    display.setTitle(core->getExecutable().getName());
    display.setScreenShotDirectory(core->getProject().getUserDataPath() / "ScreenShots");
    display.setScreenShotPrefix(core->getExecutable().getName());
    display.setBrightness(configuration.getFloat("Video/Brightness"));
    display.setContrast(configuration.getFloat("Video/Contrast"));
    display.setGamma(configuration.getFloat("Video/Gamma"));
    display.setRefreshRate(configuration.getUnsignedInt("Video/RefreshRate"));
    display.setVerticalSynchronization(configuration.getInt("Video/VerticalSynchronization"));

    renderer.setPreferredDeviceUuid(configuration.get("Video/Device"));
    if (configuration.getBool("Video/ValidationLayers")) {
        renderer.setValidationLayers({"VK_LAYER_KHRONOS_validation"});
    }

    video->getTextureManager().setMaxAnisotropy(configuration.getFloat("Video/AnisotropicFiltering"));

    const int mode = configuration.getInt("Video/DisplayMode");
    if (mode == ferun::video::Display::fullScreen) {
        display.setDisplayMode(mode, readResolution(configuration, "Video/FullScreenResolution", display));
    } else {
        display.setDisplayMode(mode, readResolution(configuration, "Video/WindowedResolution", display));
    }

    ferun::video::MemoryBudget& budget = video->getMemoryBudget();
    const std::string videoMemory = configuration.get("Video/VideoMemory");
    const std::optional<std::uint64_t> bytes = readVideoMemoryBytes(videoMemory);
    if (!bytes) {
        FERUN_LOG_WARNING("\"Video/VideoMemory\" is no number of megabytes (\"" + videoMemory +
                          "\"); keeping the detected budget.");
    } else if (*bytes != 0) {
        budget.setLimit(*bytes);
    }
    logger.log("Budgeting " + std::to_string(budget.getLimit() / 1000000) + " MB of video memory.");
    if (data != nullptr && renderer.getDevice() != nullptr) {
        data->loadDefaultResources();
    }
}

void Application::initializeAudio()
{
    logger.log("Initializing audio ...");
    audio = std::make_unique<ferun::audio::Audio>();
    // The mixer is not open yet: the settings are only stored, then the device opens with them.
    ferun::core::Configuration& configuration = getConfiguration();
    ferun::audio::Mixer& mixer = audio->getMixer();
    mixer.setHRTF(ferun::core::toBool(configuration.get("Audio/HRTF")));
    mixer.setMaxAuxiliarySends(ferun::core::toUnsignedInt(configuration.get("Audio/MaxAuxiliarySends")));
    mixer.setMaxCachedSources(ferun::core::toUnsignedInt(configuration.get("Audio/MaxCachedSources")));
    static constexpr std::pair<const char*, const char*> volumes[] = {
        {"Audio/MasterVolume", ""},           {"Audio/AmbientVolume", "Ambient"},
        {"Audio/CinematicVolume", "Cinematic"}, {"Audio/EffectVolume", "Effect"},
        {"Audio/InterfaceVolume", "Interface"}, {"Audio/MusicVolume", "Music"},
        {"Audio/VoiceVolume", "Voice"}};
    for (const auto& [key, name] : volumes) {
        mixer.setVolume(ferun::core::toFloat(configuration.get(key)), name);
    }
    mixer.setOutputDevice(configuration.get("Audio/OutputDevice"));
    mixer.initialize();
    configuration.set("Audio/OutputDevice", mixer.getOutputDevice());
    data->addAudioDirectories();
}

} // namespace brennix
