#include "Brennix/Data.h"

#include "Brennix/Application.h"
#include "Brennix/Constants.h"
#include "Brennix/GUI/GUI.h"
#include "Brennix/Scene/Scene.h"
#include "Brennix/World/World.h"
#include "Ferun/Audio/Audio.h"
#include "Ferun/Audio/CachedSoundManager.h"
#include "Ferun/Audio/EffectManager.h"
#include "Ferun/Audio/Mixer.h"
#include "Ferun/Audio/StreamedSoundManager.h"
#include "Ferun/Cinematics/Cinematics.h"
#include "Ferun/Cinematics/ClipManager.h"
#include "Ferun/Core/Blueprint.h"
#include "Ferun/Core/BlueprintManager.h"
#include "Ferun/Core/CPU.h"
#include "Ferun/Core/ColorManager.h"
#include "Ferun/Core/Configuration.h"
#include "Ferun/Core/Core.h"
#include "Ferun/Core/Exception.h"
#include "Ferun/Core/Executable.h"
#include "Ferun/Core/Language.h"
#include "Ferun/Core/LexicalCast.h"
#include "Ferun/Core/Logger.h"
#include "Ferun/Distribution/Distribution.h"
#include "Ferun/Distribution/InstalledMod.h"
#include "Ferun/GUI/Effect/EffectManager.h"
#include "Ferun/GUI/GUI.h"
#include "Ferun/GUI/LabelStyleManager.h"
#include "Ferun/Video/AnimationManager.h"
#include "Ferun/Video/FontManager.h"
#include "Ferun/Video/FramebufferManager.h"
#include "Ferun/Video/MaterialManager.h"
#include "Ferun/Video/MeshManager.h"
#include "Ferun/Video/PipelineManager.h"
#include "Ferun/Video/Renderer.h"
#include "Ferun/Video/RenderPassManager.h"
#include "Ferun/Video/ShaderManager.h"
#include "Ferun/Video/Texture.h"
#include "Ferun/Video/TextureManager.h"
#include "Ferun/Video/Video.h"

#include <boost/tokenizer.hpp>

#include <algorithm>
#include <regex>
#include <map>
#include <string_view>
#include <unordered_set>

namespace brennix {

using ferun::core::logger;
using ferun::distribution::InstalledMod;

namespace {

// Configures a manager or the mixer from its blueprint; a missing blueprint is a warning and
// the object keeps what it has.
void setManagerBlueprint(ferun::core::BlueprintManager& blueprints, ferun::core::Blueprintable& object,
                         const std::string& name)
{
    if (ferun::core::Blueprint* blueprint = blueprints.find(name)) {
        object.setBlueprint(blueprint);
    } else {
        FERUN_LOG_WARNING("Blueprint \"" + name + "\" not found.");
    }
}

// Loading in name order gives every machine the same order of log lines and failures.
template<class Manager>
void sortByName(Manager& manager)
{
    manager.sort([](const auto* a, const auto* b) { return a->getName() < b->getName(); });
}

} // namespace

namespace {

// Splits a configuration list: entries separated by commas, quoted when they hold one,
// quotes and backslashes escaped with a backslash. Throws on a malformed list.
std::vector<std::string> splitList(const std::string& text)
{
    std::vector<std::string> entries;
    if (text.empty()) {
        return entries;
    }
    const boost::tokenizer<boost::escaped_list_separator<char>> tokens(text);
    for (const std::string& entry : tokens) {
        entries.push_back(entry);
    }
    return entries;
}

// The elements of a path written with '/' or '\', a run of separators counting as one;
// the first element records whether the path starts at the root.
std::vector<std::string> splitPathElements(std::string text)
{
    std::replace(text.begin(), text.end(), '\\', '/');
    std::vector<std::string> elements;
    elements.emplace_back(!text.empty() && text.front() == '/' ? "/" : "");
    std::size_t begin = 0;
    while (begin <= text.size()) {
        std::size_t end = text.find('/', begin);
        if (end == std::string::npos) {
            end = text.size();
        }
        if (end > begin) {
            elements.push_back(text.substr(begin, end - begin));
        }
        begin = end + 1;
    }
    return elements;
}

bool isDirectory(const std::filesystem::path& path)
{
    // Absence is normal; any other failure of the query (no access) is a real error.
    return std::filesystem::is_directory(path);
}

} // namespace

Data::Data(Application* application)
    : application(application), baseDirectory(ferun::core::Executable::getRunningProgramDirectory() / dataDirectory)
{
}

Data::~Data()
{
    aborted = true;
    if (loadingThread.joinable()) {
        loadingThread.join();
    }
}

std::string Data::getModName(const InstalledMod& mod) { return mod.getKey(); }

bool Data::namesDirectory(const std::string& name, const std::filesystem::path& directory)
{
    return splitPathElements(name) == splitPathElements(directory.string());
}

namespace {

// The entries of "Mods/Disabled" as stored, for lookups of escaped names.
std::unordered_set<std::string> getDisabledEntries(const ferun::core::Configuration& configuration)
{
    std::unordered_set<std::string> disabled;
    if (const std::string* list = configuration.find("Mods/Disabled")) {
        const std::string text = *list;
        for (const std::string_view entry : ferun::core::Configuration::getListEntries(text)) {
            disabled.emplace(entry);
        }
    }
    return disabled;
}

} // namespace

void Data::setInstalledMods()
{
    ferun::core::Configuration& configuration = application->getCore()->getConfiguration();
    installedMods = application->getDistribution()->getInstalledMods();

    const std::string listed = configuration.get("Mods/Installed");
    std::vector<std::string> entries;
    try {
        entries = splitList(listed);
    } catch (const std::exception& error) {
        // A hand-edited list that cannot be read is rebuilt from the installed mods; the
        // disabled list stays, so no mod the user switched off comes back on.
        FERUN_LOG_WARNING("Could not read \"Mods/Installed\" (" + std::string(error.what()) +
                          "); rebuilding it from the installed mods.");
    }

    // Thousands of mods are fine: each listed name is looked up once by its path elements,
    // and the list text is built once at the end.
    std::vector<std::vector<std::string>> keys;
    keys.reserve(installedMods.size());
    std::map<std::vector<std::string>, std::size_t> positions;
    for (std::size_t index = 0; index < installedMods.size(); ++index) {
        keys.push_back(splitPathElements(installedMods[index]->directory.string()));
        positions.emplace(keys.back(), index);
    }
    std::vector<std::string> kept;
    std::unordered_set<std::string> keptTexts;
    std::size_t modPosition = 0;
    for (const std::string& entry : entries) {
        const auto found = positions.find(splitPathElements(entry));
        // A name of a mod that is gone is dropped; a name listed twice finds its mod already
        // placed: it stays there and the list keeps one entry for it.
        if (found == positions.end() || found->second < modPosition) {
            continue;
        }
        const std::size_t index = found->second;
        std::swap(installedMods[modPosition], installedMods[index]);
        std::swap(keys[modPosition], keys[index]);
        positions[keys[modPosition]] = modPosition;
        positions[keys[index]] = index;
        ++modPosition;
        kept.push_back(ferun::core::escapeQuotes(entry));
        keptTexts.insert(kept.back());
    }

    const std::unordered_set<std::string> disabled = getDisabledEntries(configuration);
    std::string list;
    for (const std::string& text : kept) {
        list += list.empty() ? "" : ",";
        list += text;
    }
    for (const auto& mod : installedMods) {
        const std::string name = getModName(*mod);
        const std::string escaped = ferun::core::escapeQuotes(name);
        logger.log(std::string("Mod ") + (disabled.count(escaped) != 0 ? "disabled" : "enabled") + ": " + name);
        if (keptTexts.insert(escaped).second) {
            list += list.empty() ? "" : ",";
            list += escaped;
        }
    }
    configuration.set("Mods/Installed", list);
    configuration.save();
}

std::vector<InstalledMod*> Data::getEnabledMods() const
{
    const std::unordered_set<std::string> disabled =
        getDisabledEntries(application->getCore()->getConfiguration());
    std::vector<InstalledMod*> enabled;
    for (const auto& mod : installedMods) {
        if (disabled.count(ferun::core::escapeQuotes(getModName(*mod))) == 0) {
            enabled.push_back(mod.get());
        }
    }
    return enabled;
}

void Data::setEnabledMods() { mods = getEnabledMods(); }

std::vector<std::filesystem::path> Data::getDataDirectories() const
{
    std::vector<std::filesystem::path> directories;
    for (const InstalledMod* mod : mods) {
        directories.push_back(mod->directory / "Data");
    }
    directories.push_back(baseDirectory);
    return directories;
}

std::set<std::string> Data::getLanguages() const
{
    std::set<std::string> languages;
    for (const std::filesystem::path& directory : getDataDirectories()) {
        const std::filesystem::path languagesDirectory = directory / "Core" / "Languages";
        if (!isDirectory(languagesDirectory)) {
            continue;
        }
        for (const std::filesystem::directory_entry& entry : std::filesystem::directory_iterator(languagesDirectory)) {
            if (entry.is_directory()) {
                languages.insert(entry.path().stem().string());
            }
        }
    }
    return languages;
}

void Data::addCoreDirectories()
{
    ferun::core::Configuration& configuration = application->getCore()->getConfiguration();
    if (!isDirectory(baseDirectory)) {
        FERUN_LOG_WARNING("Data directory \"" + baseDirectory.string() + "\" not found.");
    }
    const std::set<std::string> languages = getLanguages();
    if (languages.find(configuration.get("General/Language")) == languages.end()) {
        configuration.set("General/Language", "English");
    }
    for (const std::filesystem::path& directory : getDataDirectories()) {
        addCoreDirectory(directory);
    }
}

void Data::addCoreDirectory(const std::filesystem::path& path)
{
    ferun::core::Core& core = *application->getCore();
    core.getBlueprintManager().addDirectory(path / "Core" / "Blueprints");
    const std::filesystem::path colors = path / "Core" / "Colors";
    if (isDirectory(colors)) {
        logger.log("Loading colors ...");
        core.getColorManager().setFromDirectory(colors);
    }
    const std::filesystem::path languages = path / "Core" / "Languages";
    if (isDirectory(languages)) {
        logger.log("Loading language ...");
        ferun::core::Language& language = core.getLanguage();
        language.setFromFile(languages / "Languages.xml", false);
        const std::string selected = core.getConfiguration().get("General/Language");
        language.setFromDirectory(languages / selected);
        if (selected != "English") {
            language.setFromDirectory(languages / "English");
        }
    }
}

void Data::addWorldDirectories()
{
    for (const std::filesystem::path& directory : getDataDirectories()) {
        addWorldDirectory(directory);
    }
}

void Data::addWorldDirectory(const std::filesystem::path& path)
{
    if (world::World* world = application->getWorld()) {
        world->addDataDirectory(path / "World");
    }
}

// The audio, cinematics, scene and GUI managers take their directories here as each of them
// comes into being; until then their data is not registered.

void Data::addVideoDirectories()
{
    // The development tree's sources are compiled into the base data first, so the managers
    // below find what they just became; an installed game has no sources and skips this.
    if (ferun::video::Video* video = application->getVideo()) {
        video->getShaderManager().getConverter().convert("../../Resources/Data/Video/Shaders/",
                                                        baseDirectory / "Video" / "Shaders");
        video->getTextureManager().getConverter().convert("../../Resources/Data/Video/Textures/",
                                                         baseDirectory / "Video" / "Textures");
    }
    for (const std::filesystem::path& directory : getDataDirectories()) {
        addVideoDirectory(directory);
    }
    ferun::video::Video* video = application->getVideo();
    if (video == nullptr) {
        return;
    }
    // The interface is drawn every frame from the first one on: releasing its textures would
    // only have them uploaded again at once.
    static const std::regex interfaceTexture("(GUI|Icons|Images)/.*");
    for (ferun::video::Texture* texture : video->getTextureManager().getAll()) {
        if (std::regex_match(texture->getName(), interfaceTexture)) {
            texture->setEvictable(false);
        }
    }
    setTextureQuality(application->getCore()->getConfiguration().getUnsignedInt("Video/TextureQuality"), false);
}

void Data::setTextureQuality(unsigned int quality, bool reload)
{
    ferun::video::Video* video = application->getVideo();
    if (video == nullptr) {
        return;
    }
    const std::uint32_t skipped = 2 - std::min(quality, 2u);
    ferun::video::Renderer& renderer = video->getRenderer();
    if (reload && renderer.getDevice() != nullptr) {
        // No texture may be in use by the GPU when its image goes.
        if (renderer.hasFrameCycle() && renderer.hasSwapChain()) {
            renderer.submitFrame();
        }
        renderer.waitForDeviceToIdle();
    }
    // The interface, icons, pictures, overlays and terrain masks are shown at their size
    // whatever the setting; only the compressed textures of the world shrink.
    static const std::regex fixedResolution("(GUI|Icons|Images|Overlay)/.*|Terrain/.*Mask");
    for (ferun::video::Texture* texture : video->getTextureManager().getAll()) {
        if (texture->getExtension() != ".dds" || std::regex_match(texture->getName(), fixedResolution)) {
            continue;
        }
        if (reload) {
            texture->release();
        }
        texture->setSkippedMipLevels(skipped);
    }
}

void Data::addVideoDirectory(const std::filesystem::path& path)
{
    ferun::video::Video* video = application->getVideo();
    if (video == nullptr) {
        return;
    }
    const std::filesystem::path folder = path / "Video";
    video->getBlueprintManager().addDirectory(folder / "Blueprints");
    video->getFontManager().addDirectory(folder / "Fonts");
    video->getShaderManager().addDirectory(folder / "Shaders");
    video->getTextureManager().addDirectory(folder / "Textures");
    video->getMeshManager().addDirectory(folder / "Meshes");
    video->getAnimationManager().addDirectory(folder / "Animations");
    video->getMaterialManager().addDirectory(folder / "Materials");
    video->getRenderPassManager().addDirectory(folder / "RenderPasses");
    video->getFramebufferManager().addDirectory(folder / "Framebuffers");
    video->getPipelineManager().addDirectory(folder / "Pipelines");
}

void Data::addAudioDirectories()
{
    for (const std::filesystem::path& directory : getDataDirectories()) {
        addAudioDirectory(directory);
    }
}

void Data::addAudioDirectory(const std::filesystem::path& path)
{
    ferun::audio::Audio* audio = application->getAudio();
    if (audio == nullptr) {
        return;
    }
    audio->getBlueprintManager().addDirectory(path / "Audio" / "Blueprints");
    audio->getCachedSoundManager().addDirectory(path / "Audio" / "Sounds" / "Cached");
    audio->getStreamedSoundManager().addDirectory(path / "Audio" / "Sounds" / "Streamed");
    // Effects need the library's effects extension, which only an open device offers.
    if (audio->getMixer().isOpen()) {
        audio->getEffectManager().addDirectory(path / "Audio" / "Effects");
    }
}

void Data::addCinematicsDirectories()
{
    for (const std::filesystem::path& directory : getDataDirectories()) {
        addCinematicsDirectory(directory);
    }
}

void Data::addCinematicsDirectory(const std::filesystem::path& path)
{
    ferun::cinematics::Cinematics* cinematics = application->getCinematics();
    if (cinematics == nullptr) {
        return;
    }
    cinematics->getBlueprintManager().addDirectory(path / "Cinematics" / "Blueprints");
    cinematics->getClipManager().addDirectory(path / "Cinematics" / "Clips");
}

void Data::addSceneDirectories()
{
    for (const std::filesystem::path& directory : getDataDirectories()) {
        addSceneDirectory(directory);
    }
}

void Data::addSceneDirectory(const std::filesystem::path& directory)
{
    // The scene's own blueprints ("Scene"); its meshes, textures and pipelines are video data.
    application->getScene()->getBlueprintManager().addDirectory(directory / "Scene" / "Blueprints");
}

void Data::addGUIDirectories()
{
    for (const std::filesystem::path& directory : getDataDirectories()) {
        addGUIDirectory(directory);
    }
}

void Data::addGUIDirectory(const std::filesystem::path& path)
{
    gui::GUI* gui = application->getGUI();
    if (gui == nullptr) {
        return;
    }
    const std::filesystem::path folder = path / "GUI";
    gui->getBlueprintManager().addDirectory(folder / "Blueprints");
    gui->getEffectManager().addDirectory(folder / "Effects");
    // The language's own styles first: the first file of a name wins, so within one data
    // directory a language overrides only the styles it has.
    ferun::gui::LabelStyleManager& styles = gui->getLabelStyleManager();
    styles.addDirectory(folder / "LabelStyles" / application->getCore()->getConfiguration().get("General/Language"));
    styles.addDirectory(folder / "LabelStyles" / "Default");
}

void Data::loadDefaultResources()
{
    ferun::video::Video* video = application->getVideo();
    if (video == nullptr) {
        return;
    }
    // What the GUI draws with before the loading thread has loaded anything: its shaders,
    // pipelines, cursor, icon and load-screen pictures, the pass and the picture it draws into,
    // loaded and built now on the main thread. The managers have no fallback before the
    // loading thread gives them their blueprints, so what the data leaves out is skipped: the
    // GUI draws without it.
    const auto loadAndBuild = [](auto& manager, std::initializer_list<const char*> names) {
        for (const char* name : names) {
            if (auto* resource = manager.find(name)) {
                resource->load();
                resource->build();
            }
        }
    };
    loadAndBuild(video->getShaderManager(),
                 {"Vertex/GUI", "Vertex/GUIFontGlowing", "Fragment/GUI", "Fragment/GUIFont", "Fragment/GUIFontGlowing",
                  "Fragment/GUIGlowing", "Fragment/GUIPlanar", "Fragment/GUISurface"});
    loadAndBuild(video->getTextureManager(),
                 {"GUI/Cursor", "GUI/ShadowedSurface", "GUI/Spinner", "Images/LoadScreenBackground",
                  "Images/FerunsoftSplashLogo", "Images/QuillmoorSplashLogo", "Images/DravmarkSplashLogo", "Icon"});
    loadAndBuild(video->getRenderPassManager(), {"Default", "Continue"});
    loadAndBuild(video->getFramebufferManager(), {"Display", "DisplayContinue"});
    loadAndBuild(video->getPipelineManager(),
                 {"GUI", "GUIFont", "GUIFontGlowing", "GUIGlowing", "GUIPlanar", "GUISurface"});
    if (ferun::video::Font* font = video->getFontManager().find("PT_Serif-Web-Italic")) {
        font->load();
        font->build();
    }
}

void Data::createLoadScreen()
{
    gui::GUI* gui = application->getGUI();
    if (gui == nullptr) {
        return;
    }
    // The load screen shows before the loading thread runs: what it draws is loaded now. Data
    // without them (a broken installation) still starts, plainer, with a warning for each.
    for (const char* name : {"ContentContainer", "HUD", "HintContainer", "LoadScreen", "Surface"}) {
        if (ferun::core::Blueprint* blueprint = gui->getBlueprintManager().find(name)) {
            blueprint->load();
        } else {
            FERUN_LOG_WARNING(std::string("GUI blueprint \"") + name + "\" not found.");
        }
    }
    ferun::gui::LabelStyleManager& styles = gui->getLabelStyleManager();
    for (const char* name : {"Default", "Shadowed"}) {
        if (ferun::gui::LabelStyle* style = styles.find(name)) {
            style->load();
        } else {
            FERUN_LOG_WARNING(std::string("Label style \"") + name + "\" not found.");
        }
    }
    styles.setDefaultStyle(styles.find("Default"));
    // The load screen's text is measured with the fonts of these styles from its first frame:
    // they open now rather than with the other fonts on the loading thread.
    if (ferun::video::Video* video = application->getVideo()) {
        for (const char* name : {"Default", "Shadowed"}) {
            const ferun::gui::LabelStyle* style = styles.find(name);
            if (style == nullptr || !style->font) {
                continue;
            }
            ferun::video::Font* font = video->getFontManager().find(*style->font);
            if (font != nullptr && !font->isLoaded()) {
                font->load();
            }
        }
    }
    // The pass and the picture every frame of the GUI is drawn into.
    if (ferun::video::Video* video = application->getVideo()) {
        if (ferun::video::RenderPass* pass = video->getRenderPassManager().find("Default")) {
            pass->load();
        } else {
            FERUN_LOG_WARNING("Render pass \"Default\" not found.");
        }
        if (ferun::video::Framebuffer* framebuffer = video->getFramebufferManager().find("Display")) {
            framebuffer->load();
        } else {
            FERUN_LOG_WARNING("Framebuffer \"Display\" not found.");
        }
        // The pass that draws again only what changed, on the picture the last frame left.
        if (ferun::video::RenderPass* pass = video->getRenderPassManager().find("Continue")) {
            pass->load();
        }
        if (ferun::video::Framebuffer* framebuffer = video->getFramebufferManager().find("DisplayContinue")) {
            framebuffer->load();
        }
    }
}

void Data::loadInBackground()
{
    loadingThread = std::thread(&Data::load, this);
}

bool Data::shouldStop() const { return aborted || ferun::gui::GUI::isQuitSignalled(); }

unsigned int Data::getWorkerCount() const { return ferun::core::CPU::getHardwareConcurrency(); }

void Data::load()
{
    // The abort flag and Ctrl-C are tested between stages; a stage in progress runs to its end.
    using Stage = void (Data::*)();
    static constexpr Stage stages[] = {&Data::loadCore,       &Data::loadWorld, &Data::loadVideo, &Data::loadAudio,
                                       &Data::loadCinematics, &Data::loadScene, &Data::loadGUI};
    for (const Stage stage : stages) {
        if (shouldStop()) {
            return;
        }
        (this->*stage)();
    }
    if (!shouldStop()) {
        loaded = true;
    }
}

void Data::loadCore()
{
    ferun::core::Core& core = *application->getCore();
    logger.log("Loading core blueprints ...");
    core.getBlueprintManager().loadUnloaded(getWorkerCount());
    logger.log("Loading language ...");
    // Without its blueprint the language table has no fallback text; it still resolves.
    if (ferun::core::Blueprint* blueprint = core.getBlueprintManager().find("Language")) {
        core.getLanguage().setBlueprint(blueprint);
    } else {
        FERUN_LOG_WARNING("Blueprint \"Language\" not found.");
    }
    core.getLanguage().resolveReferences();
    // Texts and colours are complete now and only read from here on, by the GUI and by the
    // world's workers: their lookups by name take no lock.
    core.getLanguage().publish();
    core.getColorManager().publish();
}

void Data::loadWorld()
{
    logger.log("Loading world ...");
    if (world::World* world = application->getWorld()) {
        world->computeDataChecksum(getWorkerCount());
    }
}

namespace {

// A manager's blueprint names its fallback; a missing one leaves missing names failing.
void applyManagerBlueprint(ferun::core::BlueprintManager& blueprints, ferun::core::Blueprintable& manager,
                           const std::string& name)
{
    if (ferun::core::Blueprint* blueprint = blueprints.find(name)) {
        manager.setBlueprint(blueprint);
    } else {
        FERUN_LOG_WARNING("Blueprint \"" + name + "\" not found.");
    }
}

} // namespace

void Data::loadVideo()
{
    ferun::video::Video* video = application->getVideo();
    const unsigned int workers = getWorkerCount();
    logger.log("Loading video blueprints ...");
    if (video != nullptr) {
        video->getBlueprintManager().loadUnloaded(workers);
    }
    logger.log("Loading fonts ...");
    if (video != nullptr) {
        applyManagerBlueprint(video->getBlueprintManager(), video->getFontManager(), "FontManager");
        video->getFontManager().loadUnloaded(workers);
    }
    logger.log("Loading shaders ...");
    if (video != nullptr) {
        applyManagerBlueprint(video->getBlueprintManager(), video->getShaderManager(), "ShaderManager");
        video->getShaderManager().loadUnloaded(workers);
    }
    if (shouldStop()) {
        return;
    }
    logger.log("Loading textures ...");
    if (video != nullptr) {
        applyManagerBlueprint(video->getBlueprintManager(), video->getTextureManager(), "TextureManager");
        video->getTextureManager().loadUnloaded(workers);
    }
    if (shouldStop()) {
        return;
    }
    logger.log("Loading meshes ...");
    if (video != nullptr) {
        applyManagerBlueprint(video->getBlueprintManager(), video->getMeshManager(), "MeshManager");
        video->getMeshManager().loadUnloaded(workers);
    }
    if (shouldStop()) {
        return;
    }
    logger.log("Loading animations ...");
    if (video != nullptr) {
        applyManagerBlueprint(video->getBlueprintManager(), video->getAnimationManager(), "AnimationManager");
        video->getAnimationManager().loadUnloaded(workers);
    }
    if (shouldStop()) {
        return;
    }
    logger.log("Loading materials ...");
    if (video != nullptr) {
        applyManagerBlueprint(video->getBlueprintManager(), video->getMaterialManager(), "MaterialManager");
        video->getMaterialManager().loadUnloaded(workers);
    }
    logger.log("Loading render passes ...");
    if (video != nullptr) {
        video->getRenderPassManager().loadUnloaded(workers);
    }
    logger.log("Loading framebuffers ...");
    if (video != nullptr) {
        video->getFramebufferManager().loadUnloaded(workers);
    }
    logger.log("Loading pipelines ...");
    if (video != nullptr) {
        video->getPipelineManager().loadUnloaded(workers);
    }
}

void Data::loadAudio()
{
    ferun::audio::Audio* audio = application->getAudio();
    logger.log("Loading audio blueprints ...");
    if (audio != nullptr) {
        audio->getBlueprintManager().loadUnloaded(getWorkerCount());
    }
    if (shouldStop()) {
        return;
    }
    logger.log("Loading cached sounds ...");
    if (audio != nullptr) {
        setManagerBlueprint(audio->getBlueprintManager(), audio->getCachedSoundManager(), "CachedSoundManager");
        sortByName(audio->getCachedSoundManager());
        audio->getCachedSoundManager().loadUnloaded(getWorkerCount());
    }
    if (shouldStop()) {
        return;
    }
    logger.log("Loading streamed sounds ...");
    if (audio != nullptr) {
        setManagerBlueprint(audio->getBlueprintManager(), audio->getStreamedSoundManager(), "StreamedSoundManager");
        sortByName(audio->getStreamedSoundManager());
        audio->getStreamedSoundManager().loadUnloaded(getWorkerCount());
    }
    logger.log("Loading audio effects ...");
    if (audio != nullptr) {
        setManagerBlueprint(audio->getBlueprintManager(), audio->getEffectManager(), "EffectManager");
        audio->getEffectManager().loadUnloaded(getWorkerCount());
    }
    logger.log("Loading mixer configuration ...");
    if (audio != nullptr) {
        setManagerBlueprint(audio->getBlueprintManager(), audio->getMixer(), "Mixer");
    }
}

void Data::loadCinematics()
{
    ferun::cinematics::Cinematics* cinematics = application->getCinematics();
    logger.log("Loading cinematics blueprints ...");
    if (cinematics != nullptr) {
        cinematics->getBlueprintManager().loadUnloaded(getWorkerCount());
    }
    if (shouldStop()) {
        return;
    }
    logger.log("Loading clips ...");
    if (cinematics != nullptr) {
        setManagerBlueprint(cinematics->getBlueprintManager(), cinematics->getClipManager(), "ClipManager");
        sortByName(cinematics->getClipManager());
        cinematics->getClipManager().loadUnloaded(getWorkerCount());
    }
}

void Data::loadScene()
{
    scene::Scene* scene = application->getScene();
    logger.log("Loading scene blueprints ...");
    if (scene != nullptr) {
        scene->getBlueprintManager().loadUnloaded(getWorkerCount());
    }
}

void Data::loadGUI()
{
    gui::GUI* gui = application->getGUI();
    logger.log("Loading GUI effects ...");
    if (gui != nullptr) {
        gui->getEffectManager().loadUnloaded(getWorkerCount());
    }
    logger.log("Loading label styles ...");
    if (gui != nullptr) {
        gui->getLabelStyleManager().loadUnloaded(getWorkerCount());
    }
    logger.log("Loading GUI blueprints ...");
    if (gui != nullptr) {
        gui->getBlueprintManager().loadUnloaded(getWorkerCount());
    }
}

void Data::quit()
{
    aborted = true;
    if (loadingThread.joinable()) {
        loadingThread.join();
    }
}

} // namespace brennix
